#pragma once
// Every log line of the host's error reporting. A value named in a comment
// follows the text directly.
#include <string_view>

namespace quorvane::sentry::text {

inline constexpr std::string_view kTarget = "quorvan_lib::sentry";

// Start.
inline constexpr std::string_view kInitializing = "📊 SENTRY - Initializing error reporting system";
inline constexpr std::string_view kInitialized = "✅ SENTRY - System initialized with preference checking";
inline constexpr std::string_view kNoEndpoint = "⚠️ SENTRY - No error-reporting endpoint configured: nothing will be sent";
inline constexpr std::string_view kBadEndpoint = "⚠️ SENTRY - Invalid error-reporting endpoint, nothing will be sent: ";  // + cause

// The consent filter.
inline constexpr std::string_view kChecking = "🔍 SENTRY - Checking user preferences for event sending";
inline constexpr std::string_view kCheckFailed = "⚠️ SENTRY - Error checking preferences: ";  // + kStoreUnreachable + cause
inline constexpr std::string_view kStoreUnreachable = "Impossible d'accéder au store: ";
inline constexpr std::string_view kForSafety = "🔒 SENTRY - For safety, ignoring event";
inline constexpr std::string_view kConsented = "✅ SENTRY - User has consented: sending event";
inline constexpr std::string_view kNotConsented = "🔒 SENTRY - User has not consented: ignoring event";
// The cause when the store does not answer in time.
inline constexpr std::string_view kStoreTimedOut = "the settings store did not answer in time";

// Transport.
inline constexpr std::string_view kQueueFull = "⚠️ SENTRY - Report queue full, dropping event";
inline constexpr std::string_view kRateLimited = "⚠️ SENTRY - Rate limited by the service, dropping events for ";  // + s + kSeconds
inline constexpr std::string_view kSeconds = " s";
inline constexpr std::string_view kSendFailed = "⚠️ SENTRY - Failed to send event: ";  // + cause
inline constexpr std::string_view kHttpStatus = "HTTP status ";  // + status
inline constexpr std::string_view kUnsentAtExit = "⚠️ SENTRY - Events still unsent at exit: ";  // + count

// Crash reports from an earlier run.
inline constexpr std::string_view kSpoolFound = "📦 SENTRY - Crash report from an earlier run found";
inline constexpr std::string_view kSpoolUnreadable = "⚠️ SENTRY - Unreadable crash report removed: ";  // + file

// Report texts.
inline constexpr std::string_view kUnknownException = "unknown exception";
inline constexpr std::string_view kNoMessage = "";

}  // namespace quorvane::sentry::text
