#pragma once
// 128-bit UUIDs, compared as their 16 bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::commands::bluetooth {

using Uuid = std::array<std::uint8_t, 16>;

namespace detail {
constexpr int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace detail

// The standard form: 8-4-4-4-12 hexadecimal digits of either case joined by hyphens.
constexpr std::optional<Uuid> parse_uuid(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Uuid uuid{};
  std::size_t byte = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    const int high = detail::hex_digit(text[i]);
    const int low = detail::hex_digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    uuid[byte++] = static_cast<std::uint8_t>(high * 16 + low);
    i += 2;
  }
  return uuid;
}

// A UUID of the program's own tables, checked while compiling.
consteval Uuid uuid(std::string_view text) { return parse_uuid(text).value(); }

}  // namespace quorvane::commands::bluetooth
