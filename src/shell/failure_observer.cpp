#include "shell/failure_observer.hpp"

#include <atomic>

namespace quorvane::shell {
namespace {
std::atomic<FailureObserver> g_observer{nullptr};
}  // namespace

void set_failure_observer(FailureObserver observer) { g_observer.store(observer); }

void observe_failure(std::exception_ptr error) noexcept {
  if (FailureObserver observer = g_observer.load()) observer(error);
}
}  // namespace quorvane::shell
