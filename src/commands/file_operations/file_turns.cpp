/*
 * Keeps a ticket queue per file under one mutex: take draws a number and sleeps until it is
 * served, and the Turn's destructor serves the next.
 */
#include "commands/file_operations/file_turns.hpp"

namespace quorvane::commands::file_operations {

FileTurns::Turn::~Turn() {
  if (turns_) turns_->end(file_);
}

FileTurns::Turn FileTurns::take(FileIdentity file) {
  std::unique_lock lock(mutex_);
  Queue& queue = queues_[file];
  const std::uint64_t ticket = queue.next_ticket++;
  // The map's nodes stay put while others are added or removed.
  turn_ended_.wait(lock, [&] { return queue.serving == ticket; });
  return Turn(this, std::move(file));
}

void FileTurns::end(const FileIdentity& file) {
  {
    std::lock_guard lock(mutex_);
    auto it = queues_.find(file);
    // Equal counters mean that no waiter still refers to this queue, so its node can go.
    if (++it->second.serving == it->second.next_ticket) queues_.erase(it);
  }
  turn_ended_.notify_all();
}

}  // namespace quorvane::commands::file_operations
