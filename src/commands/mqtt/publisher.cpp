/*
 * Publishes a list of messages over one broker connection and reports on each one it tries.
 * publish_batch checks the input, starts the connection task, waits for the CONNACK, queues the
 * messages one by one with a pause after each, waits for acknowledgements when QoS is above 0,
 * then asks for the DISCONNECT. The two threads meet in the BatchLink, which carries the requests,
 * the pending count and the failure mark. A message that can't be queued does not stop the batch;
 * its error joins a list that decides the result at the end.
 */
#include "commands/mqtt/publisher.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "commands/mqtt/batch_link.hpp"
#include "commands/mqtt/connection.hpp"
#include "commands/mqtt/endpoint.hpp"
#include "commands/mqtt/texts.hpp"

namespace quorvane::commands::mqtt {
namespace {

using namespace std::chrono;
using Clock = BatchLink::Clock;

// Longer pauses cannot be expressed in the clock's nanoseconds.
constexpr std::uint64_t kLongestDelayMs = 9'223'372'036'854;

// Process number plus milliseconds since the epoch; a clock set before 1970 counts as 0 rather
// than adding a minus sign.
std::string client_id() {
  const auto since_epoch = system_clock::now().time_since_epoch();
  const auto ms = since_epoch.count() < 0 ? 0 : duration_cast<milliseconds>(since_epoch).count();
  return "quorvane-" + std::to_string(static_cast<std::uint32_t>(::getpid())) + "-" + std::to_string(ms);
}

int mapped_qos(std::uint8_t qos) { return qos == 0 || qos == 2 ? qos : 1; }

std::size_t clamp_count(std::size_t n, std::size_t low, std::size_t high) { return std::clamp(n, low, high); }

std::optional<std::pair<std::string, std::string>> credentials(const std::optional<app::Auth>& auth) {
  if (!auth || !auth->username || !auth->password) return std::nullopt;
  return std::make_pair(*auth->username, *auth->password);
}

// MQTT writes the remaining length in base 128, seven bits to a byte: 127 takes one byte, 128
// takes two.
std::size_t remaining_length_bytes(std::size_t remaining) {
  std::size_t bytes = 1;
  while (remaining >= 128) {
    remaining /= 128;
    ++bytes;
  }
  return bytes;
}

std::size_t publish_packet_size(std::size_t topic, std::size_t payload, int qos) {
  // Two bytes for the topic's length and, above QoS 0, two for the packet id. Topic 10, payload
  // 200 and QoS 1 make 214 remaining, which needs 2 length bytes, so 217 in all.
  const std::size_t remaining = 2 + topic + (qos > 0 ? 2 : 0) + payload;
  return 1 + remaining_length_bytes(remaining) + remaining;
}

std::string join(const std::vector<std::string>& entries) {
  std::string out;
  for (const std::string& entry : entries) {
    if (!out.empty()) out += text::kEntrySeparator;
    out += entry;
  }
  return out;
}

// Closes the request queue whichever way the batch ends, and lets the
// connection task finish (bounded) before the batch returns.
struct ClientHandle {
  std::shared_ptr<BatchLink> link;
  milliseconds join;
  ~ClientHandle() {
    // Closed first, so that a task still waiting for a CONNACK or for requests stops and the wait
    // below can end early.
    link->close();
    link->wait_for_task_end(Clock::now() + join);
  }
};

}  // namespace

Result<void> publish_batch(const Batch& batch, const Timings& timings, std::shared_ptr<Console> console) {
  const std::vector<std::string>& messages = *batch.messages;
  if (messages.empty()) return {};

  auto endpoint = broker_endpoint(batch.broker_url);
  if (!endpoint) return fail(endpoint.error());
  auto login = credentials(batch.auth);
  if (login && (login->first.find('\0') != std::string::npos || login->second.find('\0') != std::string::npos))
    return fail(std::string(text::kNulInCredentials));

  const std::size_t total = messages.size();
  const int qos = mapped_qos(batch.qos);
  ConnectionSettings settings;
  settings.client_id = client_id();
  settings.host = endpoint.value().host;
  settings.port = endpoint.value().port;
  settings.tls = endpoint.value().tls;
  settings.inflight = unsigned(clamp_count(total, 20, 50));
  settings.credentials = std::move(login);
  settings.topic = batch.topic;
  settings.qos = qos;
  settings.retain = batch.retain;
  settings.messages = batch.messages;

  auto link = std::make_shared<BatchLink>(clamp_count(total, 50, 200));
  auto started = start_connection(std::move(settings), link, console);
  if (!started) return fail(started.error());
  // From here on each return closes the link and waits for the task.
  ClientHandle client{link, timings.join};

  std::future<void>& connack = started.value();
  // A broken promise also makes the future ready, so a timeout means the task is still trying.
  if (connack.wait_for(timings.connack) != std::future_status::ready)
    return fail(std::string(text::kConnAckTimeout));
  try {
    connack.get();
  } catch (const std::future_error&) {
    return fail(std::string(text::kTaskEndedBeforeConnAck));
  }

  // The cap applies before the conversion, so a huge delay can't overflow the clock.
  const milliseconds delay =
      batch.delay_ms ? milliseconds(std::min(*batch.delay_ms, kLongestDelayMs)) : timings.default_delay;
  const milliseconds pause = qos == 0 ? std::min(delay, timings.qos0_pause_cap) : delay;
  const std::optional<std::string_view> refused_topic = topic_refusal(batch.topic);

  std::vector<std::string> failures;
  bool stopped_by_failure = false;
  for (std::size_t i = 0; i < total; ++i) {
    const std::string number = std::to_string(i + 1);
    // Counted before the push, since the acknowledgement can arrive before push returns.
    if (qos > 0) link->count_pending();
    std::string cause;
    const std::size_t size = publish_packet_size(batch.topic.size(), messages[i].size(), qos);
    if (refused_topic) cause = *refused_topic;
    else if (size > kMaxPacketSize)
      cause = std::string(text::kPacketTooLarge) + std::to_string(size) + std::string(text::kExceedsMaximum) +
              std::to_string(kMaxPacketSize) + std::string(text::kBytes);
    else if (!link->push(Request{i})) cause = text::kQueueRefused;

    if (cause.empty()) {
      console->out(std::string(text::kEnqueued) + number + std::string(text::kOf) + std::to_string(total));
    } else {
      // Takes back the count of a message that was never queued; otherwise the wait for
      // acknowledgements would run to its timeout.
      if (qos > 0) link->acknowledge();
      std::string entry = std::string(text::kMessage) + number + std::string(text::kEnqueueFailed) + cause;
      console->err(std::string(text::kFailurePrefix) + entry);
      failures.push_back(std::move(entry));
    }
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    if (link->failed()) {
      failures.emplace_back(text::kEventLoopFailed);
      stopped_by_failure = true;
      break;
    }
  }

  if (qos > 0) {
    // The wait can also succeed with messages still pending, when the link has failed, so the
    // count is checked again.
    if (!link->wait_for_acknowledgements(Clock::now() + timings.acknowledgements)) {
      failures.emplace_back(text::kAcksTimeout);
    } else if (link->pending() > 0 && !stopped_by_failure) {
      // The link broke before every message was confirmed: not a success.
      failures.push_back(std::string(text::kFailedBeforeAcks) + std::to_string(link->pending()) +
                         std::string(text::kPendingSuffix));
    }
  }

  // A refused DISCONNECT is only reported; the result depends on the failures collected so far.
  if (!link->push(Request{std::nullopt}))
    console->err(std::string(text::kDisconnectFailed) + std::string(text::kQueueRefused));
  // Gives the task time to work off its queue before success is reported, which matters most for
  // QoS 0, where no acknowledgement is awaited.
  link->wait_for_task_end(Clock::now() + timings.join);

  if (!failures.empty())
    return fail(std::string(text::kFailedToPublish) + std::to_string(failures.size()) +
                std::string(text::kMessagesColon) + join(failures));
  console->out(std::string(text::kAllPublished) + std::to_string(total) + std::string(text::kMessages));
  return {};
}

}  // namespace quorvane::commands::mqtt
