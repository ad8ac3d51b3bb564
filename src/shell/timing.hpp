#pragma once
// The shell's timing constants.
#include <chrono>

namespace quorvane::shell::timing {

// A changed settings store is written this long after its last change.
inline constexpr std::chrono::milliseconds store_save_delay{100};

// How long a close waits for the pages to answer "close-ready".
inline constexpr std::chrono::milliseconds close_ready_bound{3000};

// How long the running instance waits for one later launch's hand-over line,
// and how long a later launch waits for the answer (longer, so that a refusal
// for being too slow still reaches it).
inline constexpr std::chrono::milliseconds hand_over_deadline{5000};
inline constexpr std::chrono::milliseconds hand_over_answer_bound{10000};

// How long the file manager may take to answer a request to show a file.
inline constexpr std::chrono::milliseconds reveal_call_timeout{5000};

// How often the web process measures its own memory footprint. Each measurement reads the
// whole of /proc/self/smaps (tens of milliseconds for a large page), and only a footprint of
// a third of the memory limit (at least a gigabyte) makes it release memory; the system's
// memory pressure still reaches it at once.
inline constexpr std::chrono::seconds web_memory_poll{600};

// A thread for blocking file work ends after waiting this long for another task.
inline constexpr std::chrono::seconds blocking_thread_idle{10};

// For this long after a dialog chose a document, its recent-files entry is put right again
// whenever the list changes: the chooser records an opened file with the type it guesses
// only once it has read the file, after the dialog has answered.
inline constexpr std::chrono::seconds recent_fix_window{10};

}  // namespace quorvane::shell::timing
