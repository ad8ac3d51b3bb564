#pragma once
// The broker connection of one batch: a libmosquitto client driven by a
// thread of its own (the connection task), which never reconnects. It opens
// the connection, signals the first CONNACK, turns queued requests into
// PUBLISH and DISCONNECT packets, counts acknowledgements, and ends at the
// first error of the client, at its own DISCONNECT, or when the queue closes.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/mqtt/batch_link.hpp"
#include "commands/mqtt/console.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::mqtt {

struct ConnectionSettings {
  std::string client_id;
  std::string host;
  int port = 1883;
  bool tls = false;
  int keep_alive_seconds = 30;
  unsigned inflight = 20;
  std::optional<std::pair<std::string, std::string>> credentials;  // user name, password
  std::string topic;
  int qos = 0;  // 0, 1 or 2
  bool retain = false;
  std::shared_ptr<const std::vector<std::string>> messages;  // the payloads requests name by index
};

// Why the client refuses to publish to this topic, or nothing when it accepts it.
std::optional<std::string_view> topic_refusal(std::string_view topic);

// Makes the client and starts its connection task. The future is ready at the
// first CONNACK and broken when the task ends before one.
Result<std::future<void>> start_connection(ConnectionSettings settings, std::shared_ptr<BatchLink> link,
                                           std::shared_ptr<Console> console);

}  // namespace quorvane::commands::mqtt
