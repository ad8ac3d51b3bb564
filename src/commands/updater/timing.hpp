#pragma once
// The bounds of every request to the update server: how long a connection
// may take, how slow a transfer may get, and how large an answer may be.
#include <cstdint>

namespace quorvane::commands::updater {

struct Limits {
  long connect_seconds = 30;            // TCP and TLS, until the request is sent
  long low_speed_bytes = 1000;          // a transfer slower than this per second ...
  long low_speed_seconds = 30;          // ... for this long is abandoned
  std::uint64_t manifest_bytes = 1u << 20;
  std::uint64_t package_bytes = 512u << 20;
  long max_redirects = 5;
};

}  // namespace quorvane::commands::updater
