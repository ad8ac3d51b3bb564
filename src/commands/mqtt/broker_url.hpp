#pragma once
// The part of the WHATWG URL parser that a broker address needs: the scheme,
// the host and the port of an absolute URL, with the parser's failure texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace quorvane::commands::mqtt {

struct ParsedUrl {
  std::string scheme;               // lower-case
  std::optional<std::string> host;  // as the URL serialises it; IPv6 keeps its brackets
  std::optional<std::uint16_t> port;  // absent when none is written or it is the scheme's default
};

// The error is one of the parser's texts (url_text).
Result<ParsedUrl> parse_url(std::string_view input);

}  // namespace quorvane::commands::mqtt
