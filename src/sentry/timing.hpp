#pragma once
// Bounds of the host's error reporting.
#include <chrono>
#include <cstddef>

namespace quorvane::sentry::timing {
using std::chrono::milliseconds;

// The longest wait for the settings store when an event is checked.
inline constexpr milliseconds consent_read{200};
// How long a dying program (uncaught exception) waits for its report.
inline constexpr milliseconds fatal_send{1500};
// How long the exit clean-up waits for queued events; then they are dropped.
inline constexpr milliseconds exit_flush{1000};
// How long the sender's thread may take to end once its work is abandoned.
inline constexpr milliseconds sender_stop{200};
// Network bounds of one request.
inline constexpr milliseconds connect{5000};
inline constexpr milliseconds request{15000};
// A 429 without a usable Retry-After.
inline constexpr std::chrono::seconds default_retry_after{60};
// Events waiting to be sent; later ones are dropped.
inline constexpr std::size_t queue_limit = 30;
}  // namespace quorvane::sentry::timing
