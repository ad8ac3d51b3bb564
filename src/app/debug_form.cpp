#include "app/debug_form.hpp"

#include <glib.h>

namespace quorvane::app {

std::string quoted_form(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const char* valid_end = nullptr;
    g_utf8_validate_len(p, end - p, &valid_end);
    for (; p < valid_end; ++p) {
      if (*p == '"' || *p == '\\') out += '\\';
      out += *p;
    }
    if (p < end) {
      static constexpr char kHex[] = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(*p++);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  out += '"';
  return out;
}

std::string debug_form(const std::optional<std::string>& value) {
  return value ? "Some(" + quoted_form(*value) + ")" : "None";
}

std::string debug_error(std::string_view error_text) { return quoted_form(error_text); }

}  // namespace quorvane::app
