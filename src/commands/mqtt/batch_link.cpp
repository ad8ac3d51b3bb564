/*
 * Connects the sender of a batch to its connection task. Requests pass through a bounded queue
 * whose eventfd lets the task poll for work; acknowledgements, failure and the task's end travel
 * back through state that the two timed waits test.
 */
#include "commands/mqtt/batch_link.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace quorvane::commands::mqtt {

BatchLink::BatchLink(std::size_t capacity)
    : capacity_(capacity), wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

BatchLink::~BatchLink() {
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

void BatchLink::signal_wake() {
  const std::uint64_t one = 1;
  if (wake_fd_ >= 0) (void)!::write(wake_fd_, &one, sizeof one);
}

bool BatchLink::push(Request request) {
  {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return closed_ || requests_.size() < capacity_; });
    // Closing also wakes a push that waits for room, and its request is then dropped.
    if (closed_) return false;
    requests_.push_back(request);
  }
  signal_wake();
  return true;
}

std::deque<Request> BatchLink::take() {
  std::uint64_t count = 0;
  // The signal is cleared before the queue is emptied. In the other order, a push between the two
  // steps would lose its signal and its request would lie unnoticed.
  if (wake_fd_ >= 0) (void)!::read(wake_fd_, &count, sizeof count);
  std::deque<Request> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(requests_);
  }
  room_.notify_all();
  return taken;
}

void BatchLink::close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
  }
  room_.notify_all();
  signal_wake();
}

bool BatchLink::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

void BatchLink::count_pending() { pending_.fetch_add(1); }

void BatchLink::acknowledge() {
  std::size_t current = pending_.load();
  while (current > 0 && !pending_.compare_exchange_weak(current, current - 1)) {
  }
  // After a successful exchange current still holds the old count, at least 1, so 0 here means
  // there was nothing to take.
  if (current == 0) return;
  // Taking the lock orders this wake-up after a waiter's test of the counter.
  { std::lock_guard lock(mutex_); }
  changed_.notify_all();
}

void BatchLink::raise_failure() {
  failed_.store(true);
  { std::lock_guard lock(mutex_); }
  changed_.notify_all();
}

void BatchLink::end_task() {
  // Closing comes first, so that a push blocked on a full queue returns false once the task stops
  // taking.
  close();
  {
    std::lock_guard lock(mutex_);
    task_ended_ = true;
  }
  changed_.notify_all();
}

bool BatchLink::wait_for_acknowledgements(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // A raised failure also gives true, so the caller must ask failed() to tell it from a complete
  // batch.
  return changed_.wait_until(lock, deadline, [&] { return pending_.load() == 0 || failed_.load(); });
}

bool BatchLink::wait_for_task_end(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return changed_.wait_until(lock, deadline, [&] { return task_ended_; });
}

}  // namespace quorvane::commands::mqtt
