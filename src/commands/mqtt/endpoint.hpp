#pragma once
// Where a broker URL points: the host to connect to, the port and whether
// the connection uses TLS.
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace quorvane::commands::mqtt {

struct Endpoint {
  std::string host;  // an IPv6 address without its brackets
  std::uint16_t port = 1883;
  bool tls = false;
};

// Fails with "Invalid broker URL: …" or "Broker URL must include host".
Result<Endpoint> broker_endpoint(std::string_view url);

}  // namespace quorvane::commands::mqtt
