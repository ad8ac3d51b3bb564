#pragma once
#include "shell/app_handle.hpp"

namespace quorvane::sentry {
// Starts the host's error reporting; reports no failure to its caller.
void init_sentry(shell::AppHandle& app);
// Exit clean-up: waits a short bound for queued events, then drops the rest.
void shutdown_sentry();
}  // namespace quorvane::sentry
