#pragma once
// The update commands: check_for_update keeps a found release in
// PendingUpdate; download_and_install_update takes it, reports the download
// through "update-download-event" and installs it. Neither restarts.
#include <optional>
#include <string>

#include "commands/updater/config.hpp"
#include "shell/app_handle.hpp"
#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::updater {
Result<Json> check_for_update(shell::AppHandle& app, const UpdaterConfig& config,
                              const std::optional<std::string>& target);
Result<Json> download_and_install_update(shell::AppHandle& app, const UpdaterConfig& config);
}  // namespace quorvane::commands::updater
