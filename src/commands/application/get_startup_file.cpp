/*
 * Hands the pending document path to the interface once. Taking it empties the slot in the same
 * locked step, so a repeated call yields JSON null until another path has been stored.
 */
#include "commands/application/get_startup_file.hpp"

#include "app/debug_form.hpp"
#include "commands/application/texts.hpp"
#include "shell/log.hpp"

namespace quorvane::commands::application {

Json get_startup_file(app::AppState& state) {
  namespace log = shell::log;
  log::debug(texts::kTarget, texts::kRetrievingStartupFile);
  const auto path = state.take();
  log::debug(texts::kTarget, texts::startup_file_found(app::debug_form(path)));
  if (!path) {
    log::debug(texts::kTarget, texts::kNoStartupFile);
    return nullptr;
  }
  log::debug(texts::kTarget, texts::kStartupFileRemoved);
  log::info(texts::kTarget, texts::kStartupFileProcessed);
  return *path;
}

}  // namespace quorvane::commands::application
