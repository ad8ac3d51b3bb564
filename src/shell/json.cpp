/*
 * Measures bracket nesting in one linear scan before any parsing, so text that nests too deep is
 * refused without building a value. Text that passes goes to the parser with exceptions off, so
 * both failures reach the caller as a discarded value.
 */
#include "shell/json.hpp"

namespace quorvane {

std::size_t json_nesting_depth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    switch (c) {
      case '"': in_string = true; break;
      case '[':
      case '{':
        // With limit 2, the text [[[ returns 3 at its third bracket: a result above limit means
        // only "too deep", not the full depth.
        if (++depth > deepest && (deepest = depth) > limit) return deepest;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return deepest;
}

Json parse_json(std::string_view text, std::size_t max_depth) {
  if (json_nesting_depth(text, max_depth) > max_depth) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace quorvane
