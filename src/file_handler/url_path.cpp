#include "file_handler/url_path.hpp"

#include <glib.h>

#include <memory>

namespace quorvane::file_handler {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX escapes; a '%' not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::optional<std::string> url_to_path(std::string_view url) {
  const std::string text(url);
  // Relaxed parsing accepts what file managers send (spaces, stray '%') and
  // removes dot segments; ENCODED keeps the escapes for our own decoding.
  const auto flags = static_cast<GUriFlags>(G_URI_FLAGS_PARSE_RELAXED | G_URI_FLAGS_ENCODED | G_URI_FLAGS_NON_DNS);
  std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(g_uri_parse(text.c_str(), flags, nullptr), &g_uri_unref);
  if (!uri) return std::nullopt;
  const char* host = g_uri_get_host(uri.get());
  if (host && *host && g_ascii_strcasecmp(host, "localhost") != 0) return std::nullopt;
  const std::string_view path = g_uri_get_path(uri.get());
  if (!path.starts_with('/')) return std::nullopt;
  std::string decoded = percent_decode(path);
  if (decoded.find('\0') != std::string::npos) return std::nullopt;
  return decoded;
}

}  // namespace quorvane::file_handler
