#pragma once
// Crash reports of fatal signals. The handler writes the report into a file
// with async-signal-safe calls only; the next start reads it, sends it
// through the consent filter, and deletes it.
#include <filesystem>
#include <optional>
#include <vector>

#include "sentry/event.hpp"

namespace quorvane::sentry {

// SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT write "crash-<pid>.report" in
// folder, then take their usual course. Call once, from the main thread.
void install_signal_spool(const std::filesystem::path& folder);
// The ending was already reported another way: the signal writes nothing.
void mark_ending_reported();

// The reports in folder, oldest first.
std::vector<std::filesystem::path> spooled_reports(const std::filesystem::path& folder);
// One report as an event's failure; nothing when the file is not a report.
std::optional<Failure> read_spooled_report(const std::filesystem::path& file);

}  // namespace quorvane::sentry
