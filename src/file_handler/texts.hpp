/*
 * Builds the log lines of the file handler and holds its log target and event name. Fixed lines
 * are constants, and lines with a count, path or flag are made by small functions that return a
 * new string. The functions do no quoting, so the caller passes paths already in quoted form where
 * the parameter name asks for it.
 */
#pragma once
// Event name and log texts of the file handler.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::file_handler::texts {

inline constexpr std::string_view kTarget = "quorvan_lib::file_handler";
inline constexpr std::string_view kFileOpenedEvent = "file-opened";

// Inline, as are the others, so that several source files can include this header without
// duplicate definitions.
inline std::string opened_event_received(std::size_t count) {
  return "🍎 FILE_HANDLER - Opened event received with " + std::to_string(count) + " URL(s)";
}
inline std::string url_received(std::string_view url) {
  // The view is copied into a string first because `+` does not join a string and a `string_view`
  // directly.
  return "🔗 FILE_HANDLER - URL received: " + std::string(url);
}
inline std::string url_converted(std::string_view quoted_path) {
  return "✅ FILE_HANDLER - URL converted to path: " + std::string(quoted_path);
}
inline std::string url_not_converted(std::string_view url) {
  return "❌ FILE_HANDLER - Unable to convert URL: " + std::string(url);
}

inline std::string processing(std::size_t count) {
  return "🎯 FILE_HANDLER - Processing " + std::to_string(count) + " file(s)";
}
inline std::string file_received(std::string_view quoted_path) {
  return "📁 FILE_HANDLER - File received: " + std::string(quoted_path);
}
// Stands in for the quoted extension when a path has none. It is passed without quotes, so it
// differs from a real extension spelled "None".
inline constexpr std::string_view kNoExtension = "None";
inline std::string extension(std::string_view quoted_extension_or_none) {
  return "📁 FILE_HANDLER - Extension: " + std::string(quoted_extension_or_none);
}
inline std::string exists(bool exists) {
  // The first literal is made a string because two character pointers cannot be added.
  return std::string("📁 FILE_HANDLER - Exists: ") + (exists ? "true" : "false");
}
inline std::string is_document(std::string_view quoted_path, bool passes) {
  return "🔍 FILE_HANDLER - " + std::string(quoted_path) + " is .qvn: " + (passes ? "true" : "false");
}
inline std::string skipped_not_utf8(std::string_view quoted_path) {
  return "⚠️ FILE_HANDLER - Skipping a path that is not valid UTF-8: " + std::string(quoted_path);
}
inline constexpr std::string_view kNoDocument = "❌ FILE_HANDLER - No .qvn file found in the list";
inline std::string documents_found(std::size_t count) {
  return "✅ FILE_HANDLER - " + std::to_string(count) + " .qvn file(s) found";
}
// Takes the path as it is, unlike the functions with a `quoted_path` parameter.
inline std::string storing(std::string_view path) {
  return "💾 FILE_HANDLER - Storing file: " + std::string(path);
}
inline constexpr std::string_view kEmitting = "📡 FILE_HANDLER - Emitting file-opened event";
inline std::string emit_failed(std::string_view debug_error) {
  return "❌ FILE_HANDLER - Error emitting event: " + std::string(debug_error);
}
inline constexpr std::string_view kEmitted = "✅ FILE_HANDLER - Event emitted successfully";

}  // namespace quorvane::file_handler::texts
