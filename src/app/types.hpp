#pragma once
// Shared states of the host, each put under management once at start-up.
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "commands/updater/pending_update.hpp"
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

// The update check's answer and its slot for the installation.
using commands::updater::PendingUpdate;
using commands::updater::UpdateInfo;

}  // namespace quorvane::app
