#pragma once
// Per-user folders of the application, after the XDG base directory rules.
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::shell {
std::filesystem::path data_folder(const std::string& identifier);  // $XDG_DATA_HOME/<id>
std::filesystem::path log_folder(const std::string& identifier);   // $XDG_STATE_HOME/<id>/logs
// The user's home folders ($HOME and the password database's), longest first,
// as error reports must not name them.
std::vector<std::string> home_folders();
}  // namespace quorvane::shell
