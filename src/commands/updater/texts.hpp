/*
 * Holds the wording of the updater's log lines and errors, so that the code that reports them
 * carries no literals. Fixed texts are constants, and texts with a value in them are functions
 * that build a new string. Complete log lines carry an emoji and the "UPDATER - " marker, while
 * failure texts are plain because they also go back to the caller. A failure is put together from
 * the inside out: a cause, then a prefix naming the step, then failure_line for the log.
 */
#pragma once
// Log lines and failure texts of the update check, the download and the
// installation.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::commands::updater::texts {

// The log target that updater.cpp passes with its log calls; filters that select on it depend on
// this exact spelling.
inline constexpr std::string_view kTarget = "quorvan_lib::commands::updater";
inline constexpr std::string_view kStoreFile = "configuration.json";
// kCheckingStore and kNoChannel spell this key out again, so a new name has to be changed there
// too.
inline constexpr std::string_view kChannelKey = "updateChannel";
inline constexpr std::string_view kStableManifest = "darwin-universal.json";
inline constexpr std::string_view kBetaManifest = "beta.darwin-universal.json";

// The manifest address.
inline constexpr std::string_view kCheckingStore = "🔍 UPDATER - Checking store for updateChannel...";
// The argument is text already rendered for debugging; it is inserted as it stands, without quotes
// or escaping.
inline std::string raw_store_value(std::string_view debug) { return "🔍 UPDATER - Raw store value: " + std::string(debug); }
inline constexpr std::string_view kNoChannel = "🔍 UPDATER - No updateChannel found in store, using default: stable";
inline std::string converting(std::string_view debug) {
  return "🔍 UPDATER - Converting value to string: " + std::string(debug);
}
// The single quotes make an empty channel or stray spaces visible in the log.
inline std::string direct_string(std::string_view channel) {
  return "🔍 UPDATER - Found direct string value: '" + std::string(channel) + "'";
}
inline constexpr std::string_view kFoundObject = "🔍 UPDATER - Found object, looking for 'value' field";
// Differs from direct_string in naming the place of the text: inside an object's 'value' field
// rather than the stored value itself.
inline std::string value_field(std::string_view channel) {
  return "🔍 UPDATER - Found string in 'value' field: '" + std::string(channel) + "'";
}
inline constexpr std::string_view kNoValueField =
    "🔍 UPDATER - No valid 'value' field found in object, using default: stable";
inline constexpr std::string_view kNeitherStringNorObject =
    "🔍 UPDATER - Value is neither string nor object, using default: stable";
inline std::string final_channel(std::string_view channel) {
  return "🔍 UPDATER - Final channel: '" + std::string(channel) + "'";
}
// The channel is quoted as it was read; "stable/linux" is fixed wording and does not follow the
// choice made by the code.
inline std::string unknown_channel(std::string_view channel) {
  return "⚠️ UPDATER - Unknown channel '" + std::string(channel) + "', defaulting to stable/linux";
}
// Just the address and the channel vary. The platform part is a literal, so it does not show what
// the program detected.
inline std::string using_endpoint(std::string_view url, std::string_view channel) {
  return "🌐 UPDATER - Using endpoint: " + std::string(url) + " (channel: " + std::string(channel) +
         ", platform: linux, Linux: true)";
}

// The check.
inline constexpr std::string_view kChecking = "🔍 UPDATER - Checking for updates...";
inline std::string target_specified(std::string_view target) {
  return "🎯 UPDATER - Target specified: " + std::string(target);
}
inline constexpr std::string_view kNoUpdate = "ℹ️ UPDATER - No update available";
// Adds the "v" itself, so the version must come without one: "1.2.0" reads "v1.2.0", and "v1.2.0"
// would read "vv1.2.0".
inline std::string update_available(std::string_view version) {
  return "✅ UPDATER - Update available: v" + std::string(version);
}
inline constexpr std::string_view kStored = "💾 UPDATER - Update stored in memory";
// Adds the log marker to a plain failure text. The kEmit prefixes further down already contain it
// and must not pass through here, or it would appear twice.
inline std::string failure_line(std::string_view text) { return "❌ UPDATER - " + std::string(text); }

// This prefix and the three after it end in a colon and a space, because the cause is appended
// directly. They tell which step of check_for_update failed.
inline constexpr std::string_view kInvalidUrl = "Invalid update URL: ";          // + the parser's text
inline constexpr std::string_view kSettingEndpoints = "Error setting endpoints: ";  // + the cause
inline constexpr std::string_view kBuilding = "Error building updater: ";          // + the cause
inline constexpr std::string_view kCheckingFailed = "Error checking for updates: ";  // + the cause

// Causes of a refused address or updater.
inline std::string not_https(std::string_view url) {
  return "the update address must use https: " + std::string(url);
}
// Kept apart from an unreadable key: UpdateClient::build returns it for an empty key before it
// tries to parse one.
inline constexpr std::string_view kNoPublicKey = "no update-signing public key is configured";
inline constexpr std::string_view kInvalidPublicKey = "invalid public key: ";  // + what is wrong

// Causes of a failed check.
inline constexpr std::string_view kManifestNotJson = "the manifest is not valid JSON: ";  // + the parser's text
inline constexpr std::string_view kManifestNotObject = "the manifest is not a JSON object";
// The kind follows "must be" directly, so it has to bring its own article: "version" and "a
// string" give: the manifest's "version" must be a string.
inline std::string manifest_member(std::string_view member, std::string_view kind) {
  return "the manifest's \"" + std::string(member) + "\" must be " + std::string(kind);
}
inline std::string invalid_version(std::string_view version) {
  return "the manifest's version is not a semantic version: " + std::string(version);
}
// Concerns the program's own configured version, whereas invalid_version blames the manifest.
inline std::string invalid_current_version(std::string_view version) {
  return "the running version is not a semantic version: " + std::string(version);
}
inline std::string invalid_date(std::string_view date) {
  return "the manifest's pub_date is not an RFC 3339 date-time: " + std::string(date);
}
// The target is the key looked up under `platforms`; naming it shows whether a wrong target was
// asked for or the manifest lacks the entry.
inline std::string no_platform(std::string_view target) {
  return "the platform " + std::string(target) + " was not found in the response `platforms` object";
}
// For a platform that was found but lacks a usable text member, unlike no_platform.
inline std::string platform_member(std::string_view target, std::string_view member) {
  return "the platform " + std::string(target) + " has no text \"" + std::string(member) + "\"";
}

// The download and the installation.
inline constexpr std::string_view kStarting = "📥 UPDATER - Starting download and installation...";
inline constexpr std::string_view kStateMissing = "Update state not initialized";
inline constexpr std::string_view kStateLocked = "Unable to access pending update";
// Also the answer to a second installation attempt after a failed one, since taking the release
// empties the slot.
inline constexpr std::string_view kNoPending = "No pending update. Please check for updates first.";
inline std::string installing(std::string_view version) {
  return "🚀 UPDATER - Installing version: " + std::string(version);
}
// Takes rendered text rather than a number because the server may not announce a length.
inline std::string download_started(std::string_view debug_length) {
  return "📡 UPDATER - Download started (size: " + std::string(debug_length) + ")";
}
// The plus sign marks the size of one chunk, not the running total.
inline std::string progress(std::uint64_t bytes) {
  return "📊 UPDATER - Progress: +" + std::to_string(bytes) + " bytes";
}
inline constexpr std::string_view kFinished = "✅ UPDATER - Download finished";
inline constexpr std::string_view kCompleted = "🎉 UPDATER - Installation completed successfully";
// Put before whatever cause the download, the verification or the replacement hands back.
inline constexpr std::string_view kInstallationError = "Installation error: ";  // + the cause
// The emit prefixes are complete log lines apart from the error that follows. They are logged and
// not returned, as a lost event does not stop the installation.
inline constexpr std::string_view kEmitStarted = "❌ UPDATER - Error emitting Started event: ";
inline constexpr std::string_view kEmitProgress = "❌ UPDATER - Error emitting Progress event: ";
inline constexpr std::string_view kEmitFinished = "❌ UPDATER - Error emitting Finished event: ";

// Causes of a failed download.
inline std::string http_status(long status) { return "the server answered with the HTTP status " + std::to_string(status); }
// The limit is printed in plain bytes: 1u << 20 reads as 1048576.
inline std::string too_large(std::uint64_t limit) {
  return "the download is larger than the limit of " + std::to_string(limit) + " bytes";
}
inline std::string connect_timeout(long seconds) {
  return "timed out: no connection to the update server within " + std::to_string(seconds) + " s";
}
// Both parameters are long, so swapped arguments would compile; the rate comes first, then the
// duration.
inline std::string too_slow(long bytes_per_second, long seconds) {
  return "timed out: the update server sent less than " + std::to_string(bytes_per_second) +
         " bytes per second for " + std::to_string(seconds) + " s";
}
inline constexpr std::string_view kRequestFailed = "the request failed: ";  // + libcurl's text

// Causes of a refused signature.
inline constexpr std::string_view kSignatureNotMinisign = "the signature is not a minisign signature";
inline constexpr std::string_view kSignatureAlgorithm = "the signature uses an unknown algorithm";
inline constexpr std::string_view kOtherKey = "the signature was made with another key";
inline constexpr std::string_view kSignatureMismatch = "the signature does not match the downloaded file";
inline constexpr std::string_view kTrustedCommentMismatch = "the signature's trusted comment does not verify";

// Causes of a refused installation.
inline std::string not_executable(std::string_view platform) {
  return "the update is not a " + std::string(platform) + " executable";
}
// The error goes in brackets before the explanation, so it should be a short phrase without a
// final full stop.
inline std::string not_writable(std::string_view program, std::string_view error) {
  return "cannot replace " + std::string(program) + " (" + std::string(error) +
         "): the program is installed where this user cannot write; a program installed by the "
         "system's package manager is updated through it";
}
inline std::string not_a_program(std::string_view program) {
  return "the running program " + std::string(program) + " is not a regular file";
}
// The first argument is a verb phrase that completes "cannot": "write", a path and an error give
// "cannot write <path>: <error>".
inline std::string write_failed(std::string_view what, std::string_view path, std::string_view error) {
  return "cannot " + std::string(what) + " " + std::string(path) + ": " + std::string(error);
}

}  // namespace quorvane::commands::updater::texts
