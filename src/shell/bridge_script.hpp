#pragma once
#include <map>
#include <string>
#include <vector>

namespace quorvane::shell {
// The script injected at document start into the top frame of every page:
// event delivery, the published platform, error-reporting endpoint, build
// settings and home folders, and the link handler.
std::string bridge_script(const std::string& platform, bool automation, const std::string& error_endpoint,
                          const std::map<std::string, std::string>& settings = {},
                          const std::vector<std::string>& home_folders = {});
}  // namespace quorvane::shell
