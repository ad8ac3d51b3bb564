#pragma once
// The program's own command table.
#include <string>
#include <vector>

#include "shell/application.hpp"

namespace quorvane::app {

enum class Answered { AtOnce, Task };

// Answers every call of a command in the table and returns true; false for any
// other name (the shell then answers "Command <name> not found").
bool dispatch_command(shell::Application& app, const shell::CallPtr& call);

// The queue that atomic_write calls for this target run on, one at a time.
std::string atomic_write_queue(const std::string& file_path);

// The names in table order, with how each is answered.
std::vector<std::pair<std::string, Answered>> command_names();

}  // namespace quorvane::app
