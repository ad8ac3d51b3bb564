#pragma once
// Bounds of every wait for the CUPS scheduler: the printing commands run on
// the main thread and hold the window while they wait.
#include <chrono>

namespace quorvane::commands::printing::timing {

// Connecting to the scheduler (a local socket answers at once).
inline constexpr std::chrono::milliseconds connect_timeout{3000};

// One wait for the scheduler's reply or for room to send more of a job; the
// request is abandoned when it runs out.
inline constexpr std::chrono::milliseconds reply_timeout{10000};

}  // namespace quorvane::commands::printing::timing
