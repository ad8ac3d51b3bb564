#pragma once
// The MQTT ticket publisher: one batch of messages to one topic over a
// connection of its own. Connects, waits for the CONNACK, enqueues the
// messages in order with a pause after each, waits for their
// acknowledgements at QoS 1 and 2, disconnects, and ends with success or one
// text that gathers every failure of the batch.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/decode.hpp"
#include "commands/mqtt/console.hpp"
#include "commands/mqtt/timing.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::mqtt {

struct Batch {
  std::string broker_url;
  std::string topic;
  std::shared_ptr<const std::vector<std::string>> messages;
  std::uint8_t qos = 0;  // 0 and 2 as they are, any other value is 1
  bool retain = false;
  std::optional<app::Auth> auth;  // sent only when both fields are present
  std::optional<std::uint64_t> delay_ms;
};

// The largest packet the publisher sends.
inline constexpr std::size_t kMaxPacketSize = 262144;

Result<void> publish_batch(const Batch& batch, const Timings& timings, std::shared_ptr<Console> console);

}  // namespace quorvane::commands::mqtt
