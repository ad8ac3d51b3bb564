#pragma once
// How paths, lists and optional values are written into log lines.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app {

// The text in double quotes with `"`, `\` and control characters escaped
// (\n, \r, \t, \0, else \u{NN}); bytes that are not valid UTF-8 are written
// as \xNN, so the line stays text.
std::string quoted_form(std::string_view text);

// ["a", "b"]: each text in its quoted form, separated by a comma and a space.
std::string debug_list(const std::vector<std::string>& texts);

// Some("...") or None.
std::string debug_form(const std::optional<std::string>& value);

// An error text in the debug form of log lines: quoted.
std::string debug_error(std::string_view error_text);

}  // namespace quorvane::app
