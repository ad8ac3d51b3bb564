/*
 * Reduces a broker URL to host, port and TLS flag: the scheme decides on TLS, and a missing port
 * falls back to 8883 with TLS or 1883 without.
 */
#include "commands/mqtt/endpoint.hpp"

#include <array>

#include "commands/mqtt/broker_url.hpp"
#include "commands/mqtt/texts.hpp"

namespace quorvane::commands::mqtt {
namespace {

constexpr std::array<std::string_view, 3> kTlsSchemes{"mqtts", "ssl", "tls"};
constexpr std::uint16_t kPlainPort = 1883;
constexpr std::uint16_t kTlsPort = 8883;

bool tls_scheme(std::string_view scheme) {
  for (std::string_view s : kTlsSchemes)
    if (s == scheme) return true;
  return false;
}

}  // namespace

Result<Endpoint> broker_endpoint(std::string_view url) {
  auto parsed = parse_url(url);
  if (!parsed) return fail(std::string(text::kInvalidUrl) + parsed.error());
  const ParsedUrl& u = parsed.value();
  if (!u.host || u.host->empty()) return fail(std::string(text::kNoHost));
  Endpoint endpoint;
  endpoint.tls = tls_scheme(u.scheme);
  endpoint.port = u.port.value_or(endpoint.tls ? kTlsPort : kPlainPort);
  endpoint.host = *u.host;
  // The connection needs "::1", not the URL form "[::1]".
  if (endpoint.host.front() == '[') endpoint.host = endpoint.host.substr(1, endpoint.host.size() - 2);
  return endpoint;
}

}  // namespace quorvane::commands::mqtt
