#pragma once
// Every line and failure text of the MQTT publisher. A value named in a
// comment follows the text directly, with nothing added in between.
#include <string_view>

namespace quorvane::commands::mqtt::text {

// Standard output.
inline constexpr std::string_view kConnected = "MQTT: Connected (ConnAck)";
inline constexpr std::string_view kEnqueued = "MQTT: Enqueued message ";  // + i + kOf + n
inline constexpr std::string_view kOf = "/";
inline constexpr std::string_view kAllPublished = "MQTT: Successfully published all ";  // + n + kMessages
inline constexpr std::string_view kMessages = " messages";

// Standard error.
inline constexpr std::string_view kFailurePrefix = "MQTT: ";                       // + failure entry
inline constexpr std::string_view kEventLoopError = "MQTT EventLoop error: ";      // + the client's text
inline constexpr std::string_view kDisconnectFailed = "MQTT: Failed to send Disconnect: ";  // + the client's text

// Failures that end a batch.
inline constexpr std::string_view kInvalidUrl = "Invalid broker URL: ";  // + the parser's text
inline constexpr std::string_view kNoHost = "Broker URL must include host";
inline constexpr std::string_view kConnAckTimeout = "Timed out waiting for ConnAck from broker";
inline constexpr std::string_view kTaskEndedBeforeConnAck = "Connection task finished before ConnAck";
inline constexpr std::string_view kFailedToPublish = "Failed to publish ";  // + entries + kMessagesColon + joined
inline constexpr std::string_view kMessagesColon = " message(s): ";
inline constexpr std::string_view kEntrySeparator = "; ";
inline constexpr std::string_view kClientSetupFailed = "Failed to set up the MQTT client: ";  // + the client's text
inline constexpr std::string_view kNulInCredentials = "MQTT credentials must not contain U+0000";

// Entries of the failure list.
inline constexpr std::string_view kMessage = "Message ";               // + i + kEnqueueFailed + cause
inline constexpr std::string_view kEnqueueFailed = " enqueue failed: ";
inline constexpr std::string_view kEventLoopFailed = "EventLoop failed during publishing";
inline constexpr std::string_view kAcksTimeout = "Timed out waiting for MQTT acknowledgements";
// + pending + kPendingSuffix
inline constexpr std::string_view kFailedBeforeAcks = "EventLoop failed before all acknowledgements arrived (";
inline constexpr std::string_view kPendingSuffix = " pending)";

// Causes of a refused enqueue.
inline constexpr std::string_view kQueueRefused = "Failed to send mqtt requests to eventloop";
inline constexpr std::string_view kEmptyTopic = "topic names must not be empty";
inline constexpr std::string_view kNulInTopic = "topic names must not contain U+0000";
inline constexpr std::string_view kTopicNotUtf8 = "topic names must be valid UTF-8 without control characters";
inline constexpr std::string_view kTopicTooLong = "topic names must not be longer than 65535 bytes";
inline constexpr std::string_view kPacketTooLarge = "packet of ";  // + size + kExceedsMaximum + maximum + kBytes
inline constexpr std::string_view kExceedsMaximum = " bytes exceeds the maximum packet size of ";
inline constexpr std::string_view kBytes = " bytes";

// Errors of the connection task that do not come from the client.
inline constexpr std::string_view kQueueClosed = "the request queue was closed";

}  // namespace quorvane::commands::mqtt::text

namespace quorvane::commands::mqtt::url_text {
inline constexpr std::string_view kEmptyHost = "empty host";
inline constexpr std::string_view kIdna = "invalid international domain name";
inline constexpr std::string_view kInvalidPort = "invalid port number";
inline constexpr std::string_view kInvalidIpv4 = "invalid IPv4 address";
inline constexpr std::string_view kInvalidIpv6 = "invalid IPv6 address";
inline constexpr std::string_view kInvalidDomainCharacter = "invalid domain character";
inline constexpr std::string_view kRelativeWithoutBase = "relative URL without a base";
inline constexpr std::string_view kOverflow = "URLs more than 4 GB are not supported";
}  // namespace quorvane::commands::mqtt::url_text
