/*
 * Shows a window and then focuses it, stopping at the first step that fails. The failure text is
 * logged and also returned, so the caller sees the same cause as the log.
 */
#include "commands/application/show_window.hpp"

#include "shell/log.hpp"

namespace quorvane::commands::application {
namespace {
namespace log = shell::log;
constexpr const char* target = "quorvan_lib::commands::application";
}  // namespace

Result<void> show_window(shell::WindowHandle& window) {
  log::debug(target, "🪟 APPLICATION - Showing and focusing window");
  if (auto shown = window.show(); !shown) {
    std::string text = "Failed to show window: " + shown.error();
    log::error(target, "❌ APPLICATION - " + text);
    log::error(target, "❌ APPLICATION - Window might be in an invalid state or already destroyed");
    return fail(text);
  }
  log::info(target, "✅ APPLICATION - Window made visible");
  // Focus is asked for only once the window is shown, as a hidden window cannot hold it. A failure
  // here still leaves the window visible.
  if (auto focused = window.set_focus(); !focused) {
    std::string text = "Failed to focus window: " + focused.error();
    log::error(target, "❌ APPLICATION - " + text);
    log::error(target, "❌ APPLICATION - Window manager might be blocking automatic focus");
    return fail(text);
  }
  log::info(target, "✅ APPLICATION - Focus set on window");
  log::info(target, "🎯 APPLICATION - Window shown and focused successfully");
  return {};
}
}  // namespace quorvane::commands::application
