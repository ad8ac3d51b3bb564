#pragma once
// Documents handed over from outside: the operating system's open request
// (URLs) and the command line (paths). The first document path of a hand-over
// is stored in AppState for get_startup_file and announced as "file-opened".
#include <string>
#include <vector>

#include "shell/app_handle.hpp"
#include "shell/result.hpp"

namespace quorvane::file_handler {

void handle_opened_urls(shell::AppHandle& app, const std::vector<std::string>& urls);

void handle_file_associations(shell::AppHandle& app, const std::vector<std::string>& paths);

// Emits "file-opened" with the path as a JSON string.
Result<void> emit_file_opened(shell::AppHandle& app, const std::string& path);

}  // namespace quorvane::file_handler
