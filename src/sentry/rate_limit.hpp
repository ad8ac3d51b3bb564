#pragma once
// How long the service asks us to stay quiet, from its answer's headers.
#include <chrono>
#include <optional>
#include <string_view>

namespace quorvane::sentry {

// "X-Sentry-Rate-Limits: 60:error;default:organization, 2700:transaction": the
// longest limit that applies to error events (no categories, "error" or
// "default"); nothing when none applies or the header is malformed.
std::optional<std::chrono::seconds> error_rate_limit(std::string_view header);

// "Retry-After": seconds, or an HTTP date (the time left from now, at least 0).
std::optional<std::chrono::seconds> retry_after(std::string_view header, std::chrono::system_clock::time_point now);

// The quiet time after an answer: its rate-limit header when that names error
// events, else for a 429 its Retry-After or the default; nothing otherwise.
std::optional<std::chrono::seconds> quiet_time(long status, std::string_view rate_limits, std::string_view retry,
                                               std::chrono::system_clock::time_point now);

}  // namespace quorvane::sentry
