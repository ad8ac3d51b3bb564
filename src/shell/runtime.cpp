/*
 * Runs tasks on detached threads that share one State by shared_ptr, so the state lives on while a
 * thread still uses it after the Runtime is gone. Workers drain a common queue; a serial key
 * enters that queue as one job that drains the key's own tasks; blocking work gets separate
 * threads, reused while idle. One mutex guards all the queues and is released while a task runs.
 * Two free functions deal with the GLib main loop.
 */
#include "shell/runtime.hpp"

#include <glib.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "shell/timing.hpp"

namespace quorvane::shell {

struct Runtime::State {
  std::mutex mutex;
  bool stopping = false;
  // The workers.
  std::condition_variable ready;
  std::deque<std::function<void()>> queue;
  // An entry is erased when its last task has finished, so quiet keys take no room.
  std::map<std::string, std::deque<std::function<void()>>> serial;
  // The threads for blocking work, and how many of them wait for a task.
  std::condition_variable blocking_ready;
  std::deque<std::function<void()>> blocking;
  std::size_t idle = 0;
};

Runtime::Runtime(unsigned workers) : state_(std::make_shared<State>()) {
  if (workers == 0) workers = 1;
  for (unsigned i = 0; i < workers; ++i) std::thread([state = state_] { worker_loop(state); }).detach();
}

Runtime::~Runtime() {
  {
    std::lock_guard lock(state_->mutex);
    // Set under the mutex, so that a thread between testing its condition and going to sleep
    // cannot miss the wake-up.
    state_->stopping = true;
    state_->queue.clear();
    state_->blocking.clear();
  }
  state_->ready.notify_all();
  state_->blocking_ready.notify_all();
}

void Runtime::spawn(std::function<void()> task) { spawn(state_, std::move(task)); }

void Runtime::spawn(const std::shared_ptr<State>& state, std::function<void()> task) {
  {
    std::lock_guard lock(state->mutex);
    state->queue.push_back(std::move(task));
  }
  state->ready.notify_one();
}

void Runtime::spawn_serial(const std::string& key, std::function<void()> task) {
  bool start = false;
  {
    std::lock_guard lock(state_->mutex);
    auto& q = state_->serial[key];
    start = q.empty();
    q.push_back(std::move(task));
  }
  if (start) spawn([state = state_, key] { run_serial(state, key); });
}

void Runtime::spawn_blocking(std::function<void()> task) {
  bool start = false;
  {
    std::lock_guard lock(state_->mutex);
    state_->blocking.push_back(std::move(task));
    // An idle thread is still counted until it wakes, so the queue length is compared with the
    // count. With one idle thread, the first task gives 1 > 1 and wakes it; a second task queued
    // before it wakes gives 2 > 1 and starts a new thread.
    start = state_->blocking.size() > state_->idle;
  }
  if (start) std::thread([state = state_] { blocking_loop(state); }).detach();
  else state_->blocking_ready.notify_one();
}

void Runtime::blocking_loop(const std::shared_ptr<State>& state) {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(state->mutex);
      // A newly started thread counts itself too, but with a task waiting the condition holds at
      // once and it does not sleep.
      ++state->idle;
      state->blocking_ready.wait_for(lock, timing::blocking_thread_idle,
                                     [&] { return state->stopping || !state->blocking.empty(); });
      --state->idle;
      // An empty queue here means that the idle time ran out, and the thread ends.
      if (state->stopping || state->blocking.empty()) return;
      task = std::move(state->blocking.front());
      state->blocking.pop_front();
    }
    task();
  }
}

void Runtime::run_serial(const std::shared_ptr<State>& state, const std::string& key) {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(state->mutex);
      auto it = state->serial.find(key);
      if (it == state->serial.end() || it->second.empty()) return;
      // The task stays at the front while it runs, because an empty queue is what tells
      // spawn_serial to start a drain. Popping it here would let a task spawned meanwhile start a
      // second drain and run beside this one.
      task = it->second.front();
    }
    task();
    std::lock_guard lock(state->mutex);
    auto it = state->serial.find(key);
    it->second.pop_front();
    if (it->second.empty()) {
      state->serial.erase(it);
      return;
    }
  }
}

void Runtime::worker_loop(const std::shared_ptr<State>& state) {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(state->mutex);
      state->ready.wait(lock, [&] { return state->stopping || !state->queue.empty(); });
      if (state->stopping) return;
      task = std::move(state->queue.front());
      state->queue.pop_front();
    }
    // An exception that leaves a task would end the process, as nothing on this thread catches it.
    task();
  }
}

namespace {
gboolean run_posted(gpointer data) {
  auto* fn = static_cast<std::function<void()>*>(data);
  (*fn)();
  // Makes GLib run the function once; free_posted then deletes it.
  return G_SOURCE_REMOVE;
}
void free_posted(gpointer data) { delete static_cast<std::function<void()>*>(data); }
}  // namespace

void post_main(std::function<void()> fn) {
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(fn)),
                             free_posted);
}

// Tests who owns the default context rather than a stored thread id, so it is false even on the
// main thread while no loop there has acquired it.
bool on_main_thread() { return g_main_context_is_owner(g_main_context_default()); }

}  // namespace quorvane::shell
