#pragma once
#include <string_view>

namespace quorvane::app {

// Well-formed UTF-8 without NUL bytes.
bool is_valid_utf8(std::string_view text);

}  // namespace quorvane::app
