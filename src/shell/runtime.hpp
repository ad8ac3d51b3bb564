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
#include <thread>
#include <vector>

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
  struct BlockingThreads;
  static void blocking_loop(const std::shared_ptr<BlockingThreads>& threads);

  void worker_loop();
  void run_serial(const std::string& key);

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  std::map<std::string, std::deque<std::function<void()>>> serial_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
  // Shared with its threads, which may outlive the runtime.
  std::shared_ptr<BlockingThreads> blocking_;
};

// Runs fn on the main thread's loop (at once when called there).
void post_main(std::function<void()> fn);
bool on_main_thread();

}  // namespace quorvane::shell
