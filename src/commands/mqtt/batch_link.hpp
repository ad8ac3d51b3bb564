#pragma once
// What one batch shares with its connection task: the request queue, the
// count of unacknowledged messages, the failure flag and the task's end.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace quorvane::commands::mqtt {

// A request for the connection: the index of a message to publish, or none
// for DISCONNECT.
struct Request {
  std::optional<std::size_t> message;
};

class BatchLink {
 public:
  using Clock = std::chrono::steady_clock;

  // capacity: how many requests may wait at once.
  explicit BatchLink(std::size_t capacity);
  ~BatchLink();
  BatchLink(const BatchLink&) = delete;
  BatchLink& operator=(const BatchLink&) = delete;

  // Queues a request, waiting while the queue is full; false once it is closed.
  bool push(Request request);
  // Every waiting request, in order; does not wait.
  std::deque<Request> take();
  // Closes the queue: later pushes fail. Requests already queued stay takeable.
  void close();
  bool closed() const;
  // Readable while requests or the closing wait to be noticed; cleared by take.
  int wake_fd() const { return wake_fd_; }

  // The pending counter: QoS 1 and 2 messages queued and not yet acknowledged.
  void count_pending();
  // Takes one from the counter, never below 0, and wakes the waiters when it did.
  void acknowledge();
  std::size_t pending() const { return pending_.load(); }

  void raise_failure();
  bool failed() const { return failed_.load(); }

  // Called by the connection task as it ends; closes the queue.
  void end_task();

  // Until the counter is 0 or the flag is raised; false when the deadline came first.
  bool wait_for_acknowledgements(Clock::time_point deadline);
  // Until the connection task has ended; false when the deadline came first.
  bool wait_for_task_end(Clock::time_point deadline);

 private:
  void signal_wake();

  const std::size_t capacity_;
  const int wake_fd_;
  mutable std::mutex mutex_;
  std::condition_variable room_;     // a full queue got room, or closed
  std::condition_variable changed_;  // acknowledgement, failure, task end
  std::deque<Request> requests_;
  bool closed_ = false;
  bool task_ended_ = false;
  std::atomic<std::size_t> pending_{0};
  std::atomic<bool> failed_{false};
};

}  // namespace quorvane::commands::mqtt
