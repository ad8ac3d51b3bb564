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

namespace {

// What the main window's page last reported, and whether the page is being
// loaded again with it.
struct ShownDocument {
  std::optional<std::string> path;
  bool reopening = false;
};

}  // namespace

void install_page_recovery(shell::Application& app) {
  // Both hooks run on the main thread.
  auto shown = std::make_shared<ShownDocument>();
  app.on_page_event(current_document_event, [shown](shell::Application&, const std::string& label, const Json& payload) {
    if (label != context::main_window) return;
    shown->path = payload.is_string() ? std::optional(payload.get<std::string>()) : std::nullopt;
    shown->reopening = false;
  });
  app.on_page_process_ended([shown](shell::Application& app, const std::string& label, std::function<void()> reload) {
    if (label != context::main_window || !shown->path) return reload();
    const std::string path = *shown->path;
    if (shown->reopening) {
      // Ended again before the document was back: the document may be what ends it.
      shown->path.reset();
      shown->reopening = false;
      shell::log::warn(texts::target, texts::not_reopening_again(path));
      return reload();
    }
    shown->reopening = true;
    shell::log::warn(texts::target, texts::reopening_after_page_ended(path));
    app.state<AppState>().replace(path);
    // A save of the document still being written ends first, so that the
    // reloaded page reads all that the page had saved.
    app.runtime().spawn_serial(atomic_write_queue(path), [reload = std::move(reload)] { shell::post_main(reload); });
  });
}

}  // namespace quorvane::app
