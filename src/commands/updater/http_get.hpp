#pragma once
// One bounded HTTPS GET with libcurl: redirects followed (https only), a
// status outside 200 to 299 refused before any chunk, connect and low-speed
// timeouts, and a size bound on the body, which is kept in memory.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/updater/timing.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::updater {

struct HttpRequest {
  std::string url;
  std::string accept;
  std::uint64_t max_bytes = 0;
  Limits limits;
  std::optional<std::string> ca_file;  // in place of the system's roots
  bool allow_http = false;
};

// Called for each chunk of the body, in order, with the chunk's length and the
// Content-Length of the answer (digits with an optional "+"; else none).
using OnChunk = std::function<void(std::size_t length, std::optional<std::uint64_t> content_length)>;

Result<std::vector<unsigned char>> http_get(const HttpRequest& request, const OnChunk& on_chunk = {});

// The Content-Length rule, for a header value with its spaces trimmed.
std::optional<std::uint64_t> parse_content_length(std::string_view value);

}  // namespace quorvane::commands::updater
