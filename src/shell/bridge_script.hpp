#pragma once
#include <map>
#include <string>

namespace quorvane::shell {
// The script injected at document start into the top frame of every page:
// event delivery, the published platform, error-reporting endpoint and build
// settings, and the link handler.
std::string bridge_script(const std::string& platform, bool automation, const std::string& error_endpoint,
                          const std::map<std::string, std::string>& settings = {});
}  // namespace quorvane::shell
