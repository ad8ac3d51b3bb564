#include "commands/mqtt/mqtt.hpp"

#include "commands/not_built.hpp"

namespace quorvane::commands::mqtt {
Result<Json> send_mqtt_message(const Publish&, const std::string&) { return not_built("MQTT printing"); }
Result<Json> send_mqtt_messages_batch(const Publish&, const std::vector<std::string>&, std::optional<std::uint64_t>) {
  return not_built("MQTT printing");
}
}  // namespace quorvane::commands::mqtt
