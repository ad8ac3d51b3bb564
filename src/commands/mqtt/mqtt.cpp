/*
 * Maps both publishing commands onto one batch run: a single message becomes a list of one with a
 * fixed pause, a list passes through with the caller's delay, and either way the result is JSON
 * null or the publisher's error text.
 */
#include "commands/mqtt/mqtt.hpp"

#include <memory>

#include "commands/mqtt/publisher.hpp"

namespace quorvane::commands::mqtt {
namespace {

// send_mqtt_message always pauses this long after its one message.
constexpr std::uint64_t kSingleMessageDelayMs = 100;

Result<Json> run_batch(const Publish& publish, std::vector<std::string> messages,
                       std::optional<std::uint64_t> delay_ms) {
  // The payloads move into shared ownership because the connection task reads them on its own
  // thread and can outlive this call when the wait for its end runs out.
  Batch batch{publish.broker_url,
              publish.topic,
              std::make_shared<const std::vector<std::string>>(std::move(messages)),
              publish.qos,
              publish.retain,
              publish.auth,
              delay_ms};
  auto published = publish_batch(batch, Timings{}, standard_console());
  if (!published) return fail(published.error());
  return Json(nullptr);
}

}  // namespace

Result<Json> send_mqtt_message(const Publish& publish, std::string message) {
  std::vector<std::string> messages;
  messages.push_back(std::move(message));
  return run_batch(publish, std::move(messages), kSingleMessageDelayMs);
}

Result<Json> send_mqtt_messages_batch(const Publish& publish, std::vector<std::string> messages,
                                      std::optional<std::uint64_t> delay_ms) {
  return run_batch(publish, std::move(messages), delay_ms);
}

}  // namespace quorvane::commands::mqtt
