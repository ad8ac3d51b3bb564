/*
 * Decides whether a window may run a named command, and answers any refusal with one text that
 * doesn't tell the reason. Window label and command id are tested first, then the URL argument if
 * the command's scope restricts it. Splitting a name is separate from permission: a granted name
 * can still have a shape that doesn't split.
 */
#include "shell/acl.hpp"

#include <glib.h>

#include <algorithm>

namespace quorvane::shell {

std::optional<ServiceCommandName> parse_service_command(std::string_view name) {
  constexpr std::string_view prefix = "plugin:";
  if (!name.starts_with(prefix)) return std::nullopt;
  auto rest = name.substr(prefix.size());
  // The first bar splits: "plugin:a|b|c" gives "a" and "b|c". "plugin:|b" and "plugin:a|" give
  // nothing, as neither half may be empty.
  auto bar = rest.find('|');
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size()) return std::nullopt;
  return ServiceCommandName{std::string(rest.substr(0, bar)), std::string(rest.substr(bar + 1))};
}

bool url_in_https_origins(std::string_view url, const std::vector<std::string>& hosts) {
  // The parser reads a C string: a URL holding U+0000 would be judged by its first part.
  if (url.find('\0') != std::string_view::npos) return false;
  GError* error = nullptr;
  GUri* uri = g_uri_parse(std::string(url).c_str(), G_URI_FLAGS_NONE, &error);
  if (!uri) {
    g_clear_error(&error);
    return false;
  }
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  // Port -1 means the URL names none. Hosts are compared whole, so a subdomain of a listed host
  // doesn't match.
  bool ok = scheme && g_ascii_strcasecmp(scheme, "https") == 0 && host && !g_uri_get_userinfo(uri) &&
            (g_uri_get_port(uri) == -1 || g_uri_get_port(uri) == 443) &&
            std::any_of(hosts.begin(), hosts.end(),
                        [&](const std::string& h) { return g_ascii_strcasecmp(h.c_str(), host) == 0; });
  g_uri_unref(uri);
  return ok;
}

Result<void> check_permission(const Grant& grant, std::string_view window_label, std::string_view name,
                              const Json& args) {
  const std::string refused = "Command " + std::string(name) + " not allowed by ACL";
  if (window_label != grant.window || !grant.commands.contains(std::string(name))) return fail(refused);
  auto scope = grant.scopes.find(std::string(name));
  if (scope == grant.scopes.end()) return {};
  const Scope& s = scope->second;
  if (s.kind != Scope::Kind::HttpsOrigins) return {};
  // Arguments that are no object, a missing key and a non-string value are all refused.
  auto it = args.is_object() ? args.find(s.argument) : args.end();
  if (it == args.end() || !it->is_string() || !url_in_https_origins(it->get<std::string>(), s.hosts))
    return fail(refused);
  return {};
}

}  // namespace quorvane::shell
