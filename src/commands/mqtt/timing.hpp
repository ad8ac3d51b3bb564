#pragma once
// The publisher's waits and pauses.
#include <chrono>

namespace quorvane::commands::mqtt {

struct Timings {
  std::chrono::milliseconds connack{5000};       // the first CONNACK
  std::chrono::milliseconds acknowledgements{10000};  // every PUBACK or PUBCOMP of the batch
  std::chrono::milliseconds join{3000};           // the connection task's end after DISCONNECT
  std::chrono::milliseconds default_delay{100};   // the pause after each message
  std::chrono::milliseconds qos0_pause_cap{50};   // the longest pause at QoS 0
};

namespace timing {
// How long the connection task waits on the network before it looks at its
// requests and keep-alive again.
inline constexpr std::chrono::milliseconds poll_interval{1000};
// The same before the CONNACK, while the connection is being made.
inline constexpr std::chrono::milliseconds connect_poll_interval{50};
}  // namespace timing

}  // namespace quorvane::commands::mqtt
