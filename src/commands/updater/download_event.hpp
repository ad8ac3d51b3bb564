#pragma once
// The payloads of "update-download-event" and the rule that thins the
// per-chunk debug line.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/json.hpp"

namespace quorvane::commands::updater {

inline constexpr const char* kDownloadEvent = "update-download-event";

inline Json started_event(std::optional<std::uint64_t> content_length) {
  Json data = Json::object();
  data["content_length"] = content_length ? Json(*content_length) : Json(nullptr);
  Json event = Json::object();
  event["event"] = "Started";
  event["data"] = std::move(data);
  return event;
}

inline Json progress_event(std::uint64_t chunk_length) {
  Json data = Json::object();
  data["chunk_length"] = chunk_length;
  Json event = Json::object();
  event["event"] = "Progress";
  event["data"] = std::move(data);
  return event;
}

inline Json finished_event() {
  Json event = Json::object();
  event["event"] = "Finished";
  return event;
}

// A chunk gets its debug line when its own length modulo 10000 is below 1000.
inline bool progress_logged(std::uint64_t chunk_length) { return chunk_length % 10000 < 1000; }

inline std::string debug_length(std::optional<std::uint64_t> length) {
  return length ? "Some(" + std::to_string(*length) + ")" : "None";
}

}  // namespace quorvane::commands::updater
