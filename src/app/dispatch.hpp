#pragma once
// The program's own command table.
#include <optional>
#include <string>
#include <vector>

#include "shell/application.hpp"

namespace quorvane::app {

enum class Answered { AtOnce, Task };

// Answers every call of a command in the table and returns true; false for any
// other name (the shell then answers "Command <name> not found").
bool dispatch_command(shell::Application& app, const shell::CallPtr& call);

// What a call of the named command with these arguments would hand its body:
// the decoded arguments as a JSON array in table order (null for an absent
// optional), or the text the call is refused with. Runs no body; nothing for a
// name not in the table.
std::optional<Result<Json>> decoded_arguments(const std::string& name, const Json& args);

// The queue that atomic_write calls for this target run on, one at a time.
std::string atomic_write_queue(const std::string& file_path);

// The names in table order, with how each is answered.
std::vector<std::pair<std::string, Answered>> command_names();

}  // namespace quorvane::app
