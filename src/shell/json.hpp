#pragma once
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvane {
// Keys keep their insertion order: records are written in field order.
using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects accepted from outside the program.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Parses text from outside: a discarded value when it is not JSON or nests deeper than max_depth
// (the parser and the value's destructor would otherwise exhaust the stack).
Json parse_json(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

// Deepest nesting of arrays and objects in a JSON text, strings skipped; stops counting past limit.
std::size_t json_nesting_depth(std::string_view text, std::size_t limit);
}  // namespace quorvane
