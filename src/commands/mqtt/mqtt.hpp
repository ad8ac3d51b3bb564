#pragma once
// The MQTT printing commands: publish messages to a broker topic over one
// connection per call.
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

// Null on success, else the publisher's failure text. They log nothing.
Result<Json> send_mqtt_message(const Publish& publish, std::string message);
Result<Json> send_mqtt_messages_batch(const Publish& publish, std::vector<std::string> messages,
                                      std::optional<std::uint64_t> delay_ms);

}  // namespace quorvane::commands::mqtt
