#pragma once
// The host's consent filter: every event reads `userAcceptedErrorReporting`
// from the settings store again, with a bounded wait.
#include <chrono>
#include <functional>
#include <optional>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::sentry {

inline constexpr const char* kConsentKey = "userAcceptedErrorReporting";

// Consent is JSON true, or an object whose member "value" is JSON true.
bool consents(const std::optional<Json>& stored);

// Reads the stored consent: the value, nothing when absent, or the store's error text.
using ConsentRead = std::function<Result<std::optional<Json>>()>;

// Runs read on a thread of its own and waits at most bound for it, so a store
// whose lock is held (by a thread that is ending the program, say) cannot hang
// the caller.
Result<std::optional<Json>> read_within(ConsentRead read, std::chrono::milliseconds bound);

// Whether the event may be sent, with the filter's log lines.
bool consent_filter(const ConsentRead& read, std::chrono::milliseconds bound);

}  // namespace quorvane::sentry
