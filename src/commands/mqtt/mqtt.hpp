#pragma once
// MQTT publishing of tickets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/decode.hpp"
#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::mqtt {

struct Publish {
  std::string broker_url;
  std::string topic;
  std::uint8_t qos = 0;
  bool retain = false;
  std::optional<app::Auth> auth;
};

Result<Json> send_mqtt_message(const Publish& publish, const std::string& message);
Result<Json> send_mqtt_messages_batch(const Publish& publish, const std::vector<std::string>& messages,
                                      std::optional<std::uint64_t> delay_ms);

}  // namespace quorvane::commands::mqtt
