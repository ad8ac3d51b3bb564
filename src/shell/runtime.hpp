#pragma once
// Worker threads for task commands, serial queues by key, and hand-off to the
// main (GTK) thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace quorvane::shell {

class Runtime {
 public:
  explicit Runtime(unsigned workers);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs the task on a worker; detached, never cancelled.
  void spawn(std::function<void()> task);
  // Tasks of one key run one at a time, in the order they were spawned.
  void spawn_serial(const std::string& key, std::function<void()> task);
  // Runs the task at once on a thread outside the workers (an idle one, or a
  // new one): file work that may never return, such as a read from a stalled
  // mount, then holds only its own thread, never a worker or a queue.
  void spawn_blocking(std::function<void()> task);

 private:
  // The queues, shared with the threads: a thread may still be in a task when
  // the runtime goes, and ends with the process.
  struct State;
  static void worker_loop(const std::shared_ptr<State>& state);
  static void run_serial(const std::shared_ptr<State>& state, const std::string& key);
  static void blocking_loop(const std::shared_ptr<State>& state);
  static void spawn(const std::shared_ptr<State>& state, std::function<void()> task);

  std::shared_ptr<State> state_;
};

// Runs fn on the main thread's loop (at once when called there).
void post_main(std::function<void()> fn);
bool on_main_thread();

}  // namespace quorvane::shell
