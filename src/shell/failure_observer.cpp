/*
 * Turns exceptions from command work into error results, and passes them to one replaceable
 * observer held in an atomic pointer.
 */
#include "shell/failure_observer.hpp"

#include <atomic>

#include "shell/log.hpp"

namespace quorvane::shell {
namespace {
std::atomic<FailureObserver> g_observer{nullptr};
}  // namespace

void set_failure_observer(FailureObserver observer) { g_observer.store(observer); }

void observe_failure(std::exception_ptr error) noexcept {
  // Loaded once, so the null test and the call use the same pointer even if another thread
  // replaces it in between.
  if (FailureObserver observer = g_observer.load()) observer(error);
}

std::string failed_text(std::string_view command, std::exception_ptr error) {
  std::string what = "unknown exception";
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // A null pointer or a thrown non-std::exception keeps "unknown exception".
    what = e.what();
  } catch (...) {
  }
  return "Command " + std::string(command) + " failed: " + what;
}

Result<Json> guarded(std::string_view command, const std::function<Result<Json>()>& work) {
  try {
    return work();
  } catch (...) {
    const std::string text = failed_text(command, std::current_exception());
    log::error("quorvan_lib::shell", text);
    observe_failure(std::current_exception());
    return fail(text);
  }
}

}  // namespace quorvane::shell
