#pragma once
// What the host reports by itself: exceptions that end the program
// (std::terminate), failures the shell caught in a command body or task, and
// fatal signals (spooled for the next start).
#include <exception>
#include <filesystem>

namespace quorvane::sentry {

// std::terminate reports through the current client (waiting a bound for the
// post), then ends as before.
void install_terminate_capture();

// Reports a failure that was caught and answered; any thread, never throws.
void capture_caught(std::exception_ptr error) noexcept;

// Sends each report of folder through the current client's filter, and
// deletes it, sent or not.
void send_spooled_reports(const std::filesystem::path& folder);

}  // namespace quorvane::sentry
