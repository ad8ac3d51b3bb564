#include "commands/updater/updater.hpp"

#include "commands/not_built.hpp"

namespace quorvane::commands::updater {
Result<Json> check_for_update(shell::AppHandle&, const std::optional<std::string>&) { return not_built("Updating"); }
Result<Json> download_and_install_update(shell::AppHandle&) { return not_built("Updating"); }
}  // namespace quorvane::commands::updater
