#include "app/page_recovery.hpp"

#include <memory>
#include <optional>
#include <string>

#include "app/dispatch.hpp"
#include "app/texts.hpp"
#include "app/types.hpp"
#include "context/context.hpp"
#include "shell/log.hpp"
#include "shell/runtime.hpp"

namespace quorvane::app {

void install_page_recovery(shell::Application& app) {
  // Both hooks run on the main thread.
  auto shown = std::make_shared<std::optional<std::string>>();
  app.on_page_event(current_document_event, [shown](shell::Application&, const std::string& label, const Json& payload) {
    if (label != context::main_window) return;
    if (payload.is_string()) *shown = payload.get<std::string>();
    else *shown = std::nullopt;
  });
  app.on_page_process_ended([shown](shell::Application& app, const std::string& label, std::function<void()> reload) {
    if (label != context::main_window || !*shown) return reload();
    const std::string path = **shown;
    shell::log::warn(texts::target, texts::reopening_after_page_ended(path));
    app.state<AppState>().replace(path);
    // A save of the document still being written ends first, so that the
    // reloaded page reads all that the page had saved.
    app.runtime().spawn_serial(atomic_write_queue(path), [reload = std::move(reload)] { shell::post_main(reload); });
  });
}

}  // namespace quorvane::app
