#pragma once
// One thread that runs jobs one at a time in the order they were posted: the
// lock of the Bluetooth state, whose waiters are served in arrival order.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quorvane::commands::bluetooth {

class SerialWorker {
 public:
  SerialWorker() = default;
  // Runs the jobs still waiting, then ends the thread.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // The thread starts with the first job.
  void post(std::function<void()> job);

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace quorvane::commands::bluetooth
