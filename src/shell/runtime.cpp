#include "shell/runtime.hpp"

#include <glib.h>

#include "shell/timing.hpp"

namespace quorvane::shell {

struct Runtime::BlockingThreads {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::function<void()>> tasks;
  std::size_t idle = 0;
  bool stopping = false;
};

Runtime::Runtime(unsigned workers) : blocking_(std::make_shared<BlockingThreads>()) {
  if (workers == 0) workers = 1;
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { worker_loop(); });
}

Runtime::~Runtime() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  ready_.notify_all();
  {
    std::lock_guard lock(blocking_->mutex);
    blocking_->stopping = true;
    blocking_->tasks.clear();
  }
  blocking_->ready.notify_all();
  // Workers may be blocked in a task; they are left to end with the process.
  for (auto& t : threads_) t.detach();
}

void Runtime::spawn(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void Runtime::spawn_serial(const std::string& key, std::function<void()> task) {
  bool start = false;
  {
    std::lock_guard lock(mutex_);
    auto& q = serial_[key];
    start = q.empty();
    q.push_back(std::move(task));
  }
  if (start) spawn([this, key] { run_serial(key); });
}

void Runtime::spawn_blocking(std::function<void()> task) {
  bool start = false;
  {
    std::lock_guard lock(blocking_->mutex);
    blocking_->tasks.push_back(std::move(task));
    start = blocking_->tasks.size() > blocking_->idle;
  }
  if (start) std::thread([threads = blocking_] { blocking_loop(threads); }).detach();
  else blocking_->ready.notify_one();
}

void Runtime::blocking_loop(const std::shared_ptr<BlockingThreads>& threads) {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(threads->mutex);
      ++threads->idle;
      threads->ready.wait_for(lock, timing::blocking_thread_idle,
                              [&] { return threads->stopping || !threads->tasks.empty(); });
      --threads->idle;
      if (threads->stopping || threads->tasks.empty()) return;
      task = std::move(threads->tasks.front());
      threads->tasks.pop_front();
    }
    task();
  }
}

void Runtime::run_serial(const std::string& key) {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      auto it = serial_.find(key);
      if (it == serial_.end() || it->second.empty()) return;
      task = it->second.front();
    }
    task();
    std::lock_guard lock(mutex_);
    auto it = serial_.find(key);
    it->second.pop_front();
    if (it->second.empty()) {
      serial_.erase(it);
      return;
    }
  }
}

void Runtime::worker_loop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

namespace {
gboolean run_posted(gpointer data) {
  auto* fn = static_cast<std::function<void()>*>(data);
  (*fn)();
  return G_SOURCE_REMOVE;
}
void free_posted(gpointer data) { delete static_cast<std::function<void()>*>(data); }
}  // namespace

void post_main(std::function<void()> fn) {
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(fn)),
                             free_posted);
}

bool on_main_thread() { return g_main_context_is_owner(g_main_context_default()); }

}  // namespace quorvane::shell
