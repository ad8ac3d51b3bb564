/*
 * Delays calls with GLib timeouts, one per key, and passes blocking tasks to the runtime. The map
 * holds the source id of each pending timeout; an entry goes when its timeout fires or is
 * cancelled, so the ids in it belong to live sources.
 */
#include "shell/store/save_scheduler.hpp"

#include <glib.h>

#include <map>

#include "shell/runtime.hpp"

namespace quorvane::shell::store {
namespace {

class MainLoopScheduler final : public SaveScheduler {
 public:
  explicit MainLoopScheduler(Runtime& runtime) : runtime_(runtime) {}
  ~MainLoopScheduler() override { cancel_all(); }

  void debounce(const std::string& key, std::chrono::milliseconds delay, std::function<void()> fn) override {
    cancel(key);
    auto* pending = new Pending{this, key, std::move(fn)};
    // GLib owns pending from here on and deletes it through the last argument, whether the timeout
    // fires or is removed.
    sources_[key] = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), fire, pending,
                                       [](gpointer p) { delete static_cast<Pending*>(p); });
  }

  void cancel_all() override {
    for (const auto& [key, source] : sources_) g_source_remove(source);
    sources_.clear();
  }

  void background(const std::string& key, std::function<void()> task) override {
    runtime_.spawn_serial(key, std::move(task));
  }

 private:
  struct Pending {
    MainLoopScheduler* self;
    std::string key;
    std::function<void()> fn;
  };

  static gboolean fire(gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    // The entry is erased before fn runs, because fn may debounce the same key again; erasing
    // afterwards would lose the new source's id.
    pending->self->sources_.erase(pending->key);
    pending->fn();
    return G_SOURCE_REMOVE;
  }

  void cancel(const std::string& key) {
    auto it = sources_.find(key);
    if (it == sources_.end()) return;
    g_source_remove(it->second);
    sources_.erase(it);
  }

  Runtime& runtime_;
  std::map<std::string, guint> sources_;
};

}  // namespace

std::unique_ptr<SaveScheduler> main_loop_scheduler(Runtime& runtime) {
  return std::make_unique<MainLoopScheduler>(runtime);
}

}  // namespace quorvane::shell::store
