#pragma once
// The shell's timing constants.
#include <chrono>

namespace quorvane::shell::timing {

// A changed settings store is written this long after its last change.
inline constexpr std::chrono::milliseconds store_save_delay{100};

// How long a close waits for the pages to answer "close-ready".
inline constexpr std::chrono::milliseconds close_ready_bound{3000};

// How long the file manager may take to answer a request to show a file.
inline constexpr std::chrono::milliseconds reveal_call_timeout{5000};

// How often the web process measures its own memory footprint. Each measurement reads the
// whole of /proc/self/smaps (tens of milliseconds for a large page), and only a footprint of
// a third of the memory limit (at least a gigabyte) makes it release memory; the system's
// memory pressure still reaches it at once.
inline constexpr std::chrono::seconds web_memory_poll{600};

}  // namespace quorvane::shell::timing
