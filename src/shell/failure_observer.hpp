#pragma once
// One program-wide observer of the failures the shell catches and answers (a
// command body or a task that threw), so that the program can report them.
#include <exception>

namespace quorvane::shell {
using FailureObserver = void (*)(std::exception_ptr error) noexcept;
// Replaces the observer (null: none).
void set_failure_observer(FailureObserver observer);
// Hands a caught failure to the observer; any thread.
void observe_failure(std::exception_ptr error) noexcept;
}  // namespace quorvane::shell
