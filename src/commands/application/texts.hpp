/*
 * Supplies the log target and the message texts of the application commands, as compile-time views
 * where the text is fixed and as a function where it carries a value.
 */
#pragma once
// Log texts of the application commands.
#include <string>
#include <string_view>

namespace quorvane::commands::application::texts {

inline constexpr std::string_view kTarget = "quorvan_lib::commands::application";

inline constexpr std::string_view kRetrievingStartupFile = "🔍 APPLICATION - Retrieving startup file";
// The view is copied into a string first, since a literal and a string_view cannot be joined with
// +.
inline std::string startup_file_found(std::string_view debug_value) {
  return "📄 APPLICATION - File found: " + std::string(debug_value);
}
inline constexpr std::string_view kStartupFileRemoved = "🗑️ APPLICATION - File removed from state after retrieval";
inline constexpr std::string_view kStartupFileProcessed = "✅ APPLICATION - Startup file processed successfully";
inline constexpr std::string_view kNoStartupFile = "ℹ️ APPLICATION - No startup file pending";

}  // namespace quorvane::commands::application::texts
