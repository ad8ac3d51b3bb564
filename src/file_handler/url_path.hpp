#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::file_handler {

// The local path a URL names: it has a path and names no host, or the host
// "localhost" (the scheme is not looked at). The path is "/" followed by the
// percent-decoded segments joined by "/", as raw bytes. A URL that would give
// a NUL byte names no path.
std::optional<std::string> url_to_path(std::string_view url);

}  // namespace quorvane::file_handler
