#pragma once
// Update checks and installation.
#include <optional>
#include <string>

#include "shell/app_handle.hpp"
#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::updater {
Result<Json> check_for_update(shell::AppHandle& app, const std::optional<std::string>& target);
Result<Json> download_and_install_update(shell::AppHandle& app);
}  // namespace quorvane::commands::updater
