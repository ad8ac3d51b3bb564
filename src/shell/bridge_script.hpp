#pragma once
#include <string>

namespace quorvane::shell {
// The script injected at document start into the top frame of every page:
// event delivery, the published platform and error-reporting endpoint, and
// the link handler.
std::string bridge_script(const std::string& platform, bool automation, const std::string& error_endpoint);
}  // namespace quorvane::shell
