#pragma once
#include "shell/app_handle.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::application {
// Makes the calling page's window visible and gives it the keyboard focus.
Result<void> show_window(shell::WindowHandle& window);
}  // namespace quorvane::commands::application
