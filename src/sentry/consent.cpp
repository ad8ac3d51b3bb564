/*
 * Decides whether an event may be sent by reading the stored consent within a time limit.
 * `read_within` runs the read on its own thread, and `consent_filter` lets the event through only
 * if a value arrives in time and `consents` accepts it. An error, a timeout or an absent value all
 * mean no.
 */
#include "sentry/consent.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sentry/texts.hpp"
#include "shell/log.hpp"

namespace quorvane::sentry {
namespace log = shell::log;

bool consents(const std::optional<Json>& stored) {
  if (!stored) return false;
  if (stored->is_boolean()) return stored->get<bool>();
  if (!stored->is_object()) return false;
  auto it = stored->find("value");
  // The types are strict: {"value": true} passes, while {"value": 1} and {"value": "true"} do not.
  return it != stored->end() && it->is_boolean() && it->get<bool>();
}

Result<std::optional<Json>> read_within(ConsentRead read, std::chrono::milliseconds bound) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result<std::optional<Json>>> result;
  };
  // Shared ownership, because after a timeout the detached thread may still write its result when
  // this call has long returned.
  auto shared = std::make_shared<Shared>();
  try {
    std::thread([shared, read = std::move(read)] {
      // Only a starting value; the outcome of the read replaces it.
      Result<std::optional<Json>> result = fail(std::string(text::kStoreTimedOut));
      try {
        result = read();
      } catch (const std::exception& error) {
        result = fail(error.what());
      }
      std::lock_guard lock(shared->mutex);
      shared->result = std::move(result);
      shared->done.notify_all();
    }).detach();
  } catch (const std::exception& error) {
    return fail(error.what());
  }
  std::unique_lock lock(shared->mutex);
  // The predicate covers a result that came before the wait began, as well as spurious wake-ups.
  if (!shared->done.wait_for(lock, bound, [&] { return shared->result.has_value(); }))
    return fail(std::string(text::kStoreTimedOut));
  return std::move(*shared->result);
}

bool consent_filter(const ConsentRead& read, std::chrono::milliseconds bound) {
  log::debug(text::kTarget, text::kChecking);
  Result<std::optional<Json>> stored = read_within(read, bound);
  if (!stored) {
    log::warn(text::kTarget, std::string(text::kCheckFailed) + std::string(text::kStoreUnreachable) + stored.error());
    log::debug(text::kTarget, text::kForSafety);
    return false;
  }
  if (consents(stored.value())) {
    log::debug(text::kTarget, text::kConsented);
    return true;
  }
  log::debug(text::kTarget, text::kNotConsented);
  return false;
}

}  // namespace quorvane::sentry
