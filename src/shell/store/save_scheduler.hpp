#pragma once
// Delayed and background work of the settings stores: the delayed write after
// a change runs as a timeout on the main loop, the write itself off it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace quorvane::shell {
class Runtime;
}

namespace quorvane::shell::store {

class SaveScheduler {
 public:
  virtual ~SaveScheduler() = default;
  // Calls fn once, delay from now, on the main loop; a pending call of the same
  // key is dropped. Main thread only.
  virtual void debounce(const std::string& key, std::chrono::milliseconds delay, std::function<void()> fn) = 0;
  // Drops every pending call. Main thread only.
  virtual void cancel_all() = 0;
  // Runs a blocking task off the main loop; tasks of one key run in order.
  virtual void background(const std::string& key, std::function<void()> task) = 0;
};

// GLib timeouts on the default main context; background tasks on the runtime.
std::unique_ptr<SaveScheduler> main_loop_scheduler(Runtime& runtime);

}  // namespace quorvane::shell::store
