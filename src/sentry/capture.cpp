/*
 * Feeds failures to the current client from three sides: the terminate handler, caught exceptions
 * and reports spooled in a folder. Without a client, nothing is sent.
 */
#include "sentry/capture.hpp"

#include <atomic>

#include "sentry/client.hpp"
#include "sentry/spool.hpp"
#include "sentry/texts.hpp"
#include "sentry/timing.hpp"
#include "shell/log.hpp"

namespace quorvane::sentry {
namespace {

std::terminate_handler g_previous_terminate = nullptr;
std::atomic<bool> g_terminating{false};

[[noreturn]] void on_terminate() {
  // Only the first entry reports. A second thread, or a terminate raised while reporting, goes
  // straight on to the ending below.
  if (!g_terminating.exchange(true)) {
    try {
      // Waits for the post, because a report that is merely queued would be lost with the process.
      if (Client* client = current_client())
        client->capture_and_wait(failure_of(std::current_exception(), true), timing::fatal_send);
    } catch (...) {
    }
  }
  mark_ending_reported();
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

}  // namespace

void install_terminate_capture() {
  std::terminate_handler previous = std::set_terminate(on_terminate);
  // On a second install the previous handler is `on_terminate` itself; keeping it would make the
  // handler call itself without end.
  if (previous != on_terminate) g_previous_terminate = previous;
}

void capture_caught(std::exception_ptr error) noexcept {
  try {
    if (Client* client = current_client()) client->capture(failure_of(error, false));
  } catch (...) {
  }
}

void send_spooled_reports(const std::filesystem::path& folder) {
  for (const auto& file : spooled_reports(folder)) {
    std::error_code ec;
    std::optional<Failure> failure = read_spooled_report(file);
    if (!failure) {
      shell::log::warn(text::kTarget, std::string(text::kSpoolUnreadable) + file.filename().string());
    } else {
      shell::log::info(text::kTarget, text::kSpoolFound);
      if (Client* client = current_client()) client->capture(*failure);
    }
    // The error-code overload does not throw on failure, so the loop goes on to the next report.
    std::filesystem::remove(file, ec);
  }
}

}  // namespace quorvane::sentry
