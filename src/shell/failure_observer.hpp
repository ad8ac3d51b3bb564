#pragma once
// One program-wide observer of the failures the shell catches and answers (a
// command body or a task that threw), so that the program can report them.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::shell {
using FailureObserver = void (*)(std::exception_ptr error) noexcept;
// Replaces the observer (null: none).
void set_failure_observer(FailureObserver observer);
// Hands a caught failure to the observer; any thread.
void observe_failure(std::exception_ptr error) noexcept;
// "Command <name> failed: <what()>", the answer of a call whose body threw.
std::string failed_text(std::string_view command, std::exception_ptr error);
// Runs a command's work. Work that throws is logged, handed to the observer
// and answered with failed_text, instead of ending its thread and the program.
Result<Json> guarded(std::string_view command, const std::function<Result<Json>()>& work);
}  // namespace quorvane::shell
