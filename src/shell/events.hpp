#pragma once
// Names of the events the shell itself sends to pages or waits for.
namespace quorvane::shell::events {

// Sent to a page that listens to it before its window closes or the program
// restarts; the page answers with close_ready once it has written what is pending.
inline constexpr const char* close_requested = "close-requested";
inline constexpr const char* close_ready = "close-ready";
// The page asks its user before it answers: the close waits for it without a
// bound. Then it answers close_ready, or close_cancelled to keep the window.
inline constexpr const char* close_held = "close-held";
inline constexpr const char* close_cancelled = "close-cancelled";

// Sent to a window's page when the window moved; payload {x, y}, physical pixels
// of the frame's top-left corner.
inline constexpr const char* window_moved = "quorvane://window-moved";

}  // namespace quorvane::shell::events
