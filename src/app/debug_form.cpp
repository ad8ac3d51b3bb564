#include "app/debug_form.hpp"

#include <glib.h>

#include "shell/log.hpp"

namespace quorvane::app {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// One byte of valid UTF-8 text: quotes, backslashes and control characters
// are escaped, everything else is kept.
void append_escaped(std::string& out, unsigned char c) {
  if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (!shell::log::append_control_escape(out, c)) {
    out += static_cast<char>(c);
  }
}

}  // namespace

std::string quoted_form(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const char* valid_end = nullptr;
    g_utf8_validate_len(p, end - p, &valid_end);
    for (; p < valid_end; ++p) append_escaped(out, static_cast<unsigned char>(*p));
    // The validator stops at a NUL, which is text all the same.
    if (p < end && *p == '\0') {
      append_escaped(out, '\0');
      ++p;
    } else if (p < end) {
      const auto byte = static_cast<unsigned char>(*p++);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  out += '"';
  return out;
}

std::string debug_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ", ";
    out += quoted_form(texts[i]);
  }
  return out + "]";
}

std::string debug_form(const std::optional<std::string>& value) {
  return value ? "Some(" + quoted_form(*value) + ")" : "None";
}

std::string debug_error(std::string_view error_text) { return quoted_form(error_text); }

}  // namespace quorvane::app
