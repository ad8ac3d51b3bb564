#pragma once
// One program-wide observer of the failures the shell catches and answers (a
// command body or a task that threw), so that the program can report them.
#include <exception>
#include <string>
#include <string_view>

namespace quorvane::shell {
using FailureObserver = void (*)(std::exception_ptr error) noexcept;
// Replaces the observer (null: none).
void set_failure_observer(FailureObserver observer);
// Hands a caught failure to the observer; any thread.
void observe_failure(std::exception_ptr error) noexcept;
// "Command <name> failed: <what()>", the answer of a call whose body threw.
std::string failed_text(std::string_view command, std::exception_ptr error);
}  // namespace quorvane::shell
