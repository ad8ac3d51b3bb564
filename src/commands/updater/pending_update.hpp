#pragma once
// What a check found and the installation takes: one offered release, the
// answer of the check, and the slot that carries the release between them.
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "commands/updater/release_date.hpp"
#include "shell/json.hpp"

namespace quorvane::commands::updater {

// One offered release for one target.
struct UpdateRecord {
  std::string version;  // without a leading "v"
  std::optional<ReleaseDate> date;
  std::optional<std::string> notes;
  std::string url;
  std::string signature;
  std::string target;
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

// The release found by the last check that found one, kept for the installation.
class PendingUpdate {
 public:
  void replace(UpdateRecord update) {
    std::lock_guard lock(mutex_);
    update_ = std::move(update);
  }

  std::optional<UpdateRecord> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(update_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<UpdateRecord> update_;
};

}  // namespace quorvane::commands::updater
