#pragma once
// Shared states of the host, each put under management once at start-up.
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "shell/json.hpp"

namespace quorvane::app {

// The document path handed over by the operating system or the command line
// and not yet collected by the interface.
class AppState {
 public:
  // Replaces a path still pending.
  void replace(std::string path) {
    std::lock_guard lock(mutex_);
    startup_file_ = std::move(path);
  }

  // Reads and empties the slot in one locked step.
  std::optional<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(startup_file_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<std::string> startup_file_;
};

struct UpdateInfo {
  std::string version;
  std::optional<std::string> date;
  std::optional<std::string> body;
  bool available = false;
};

inline void to_json(Json& json, const UpdateInfo& info) {
  json = Json::object();
  json["version"] = info.version;
  json["date"] = info.date ? Json(*info.date) : Json(nullptr);
  json["body"] = info.body ? Json(*info.body) : Json(nullptr);
  json["available"] = info.available;
}

// The update found by the last check that found one, kept for the installation.
class PendingUpdate {
 public:
  void replace(UpdateInfo update) {
    std::lock_guard lock(mutex_);
    update_ = std::move(update);
  }

  std::optional<UpdateInfo> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(update_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<UpdateInfo> update_;
};

}  // namespace quorvane::app
