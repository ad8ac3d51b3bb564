/*
 * Returns the built-in addresses of the stack service and its viewer. With test hooks on, the
 * service address may come from the environment instead, but only once `loopback_base_url` accepts
 * it; a refused value is logged and the built-in address is used.
 */
#include "context/stack_addresses.hpp"

#include <glib.h>

#include <cstdlib>

#include "context/build_config.hpp"
#include "shell/log.hpp"

namespace quorvane::context {

std::optional<std::string> loopback_base_url(std::string_view url) {
  std::string text(url);
  if (text.ends_with('/')) text.pop_back();
  GError* error = nullptr;
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, &error);
  if (!uri) {
    g_clear_error(&error);
    return std::nullopt;
  }
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  const std::string_view h = host ? host : "";
  // `h` points into `uri`, so the whole test has to be finished before the unref. Any port is
  // accepted.
  const bool ok = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
                  (h == "127.0.0.1" || h == "::1" || h == "localhost") && !g_uri_get_userinfo(uri) &&
                  *g_uri_get_path(uri) == '\0' && !g_uri_get_query(uri) && !g_uri_get_fragment(uri);
  g_uri_unref(uri);
  if (!ok) return std::nullopt;
  return text;
}

std::string stack_service_base_url() {
  if constexpr (build::test_hooks) {
    const char* given = std::getenv(kTestStackServiceVariable);
    if (given && *given) {
      if (auto url = loopback_base_url(given)) return *url;
      shell::log::warn("quorvan_lib::context", std::string("🧪 STACK - ") + kTestStackServiceVariable + " is not a loopback address: ignored");
    }
  }
  return build::stack_service_url;
}

std::string stack_viewer_base_url() { return build::stack_viewer_url; }

}  // namespace quorvane::context
