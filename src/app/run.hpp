/*
 * Declares the host's entry point and the handlers for set-up, run events and a second launch,
 * which all receive the shell::Application.
 */
#pragma once
#include <string>
#include <vector>

#include "shell/application.hpp"

namespace quorvane::app {
// Starts the host; never returns.
[[noreturn]] void run(int argc, char** argv);

Result<void> on_setup(shell::Application& app);
void on_run_event(shell::Application& app, const shell::RunEvent& event);
void on_second_instance(shell::Application& app, const std::vector<std::string>& args, const std::string& cwd);
}  // namespace quorvane::app
