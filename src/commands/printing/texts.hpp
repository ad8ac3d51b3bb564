#pragma once
// Log lines and failure texts of get_all_printers and print.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::commands::printing::texts {

inline constexpr std::string_view kTarget = "quorvan_lib::commands::printing";

inline constexpr std::string_view kRetrievingAll = "🖨️ PRINTING - Retrieving all printers";
inline std::string printer_found(std::string_view name, std::string_view state, bool is_default) {
  return "🖨️ PRINTING - Printer found: " + std::string(name) + " (state: " + std::string(state) +
         ", default: " + (is_default ? "true" : "false") + ")";
}
inline std::string found_in_total(std::size_t count) {
  return "🖨️ PRINTING - " + std::to_string(count) + " printer(s) found in total";
}
// The scheduler could not be reached: the list is empty.
inline std::string scheduler_unreachable(std::string_view server) {
  return "⚠️ PRINTING - The CUPS scheduler at " + std::string(server) + " cannot be reached";
}

inline std::string attempting(std::string_view printer) {
  return "🖨️ PRINTING - Attempting to print to: " + std::string(printer);
}
inline std::string data_size(std::size_t bytes) {
  return "🖨️ PRINTING - Data size: " + std::to_string(bytes) + " bytes";
}
inline std::string sending(std::string_view printer) {
  return "🖨️ PRINTING - Printer '" + std::string(printer) + "' found, sending print job";
}
inline std::string sent(std::string_view printer) {
  return "✅ PRINTING - Print job sent successfully to '" + std::string(printer) + "'";
}
inline std::string failure_line(std::string_view text) { return "❌ PRINTING - " + std::string(text); }
// What CUPS said about a refused job, logged before the failure text.
inline std::string cups_said(std::string_view detail) {
  return "❌ PRINTING - CUPS: " + std::string(detail);
}

// Failure texts. `available` is the debug form of the list of printer names.
inline std::string not_found(std::string_view printer, std::string_view available) {
  return "Printer '" + std::string(printer) + "' not found. Available printers: " + std::string(available);
}
// `cause_quoted` is the cause in its debug form (double quotes).
inline std::string print_failed(std::string_view printer, std::string_view cause_quoted) {
  return "Print failed on '" + std::string(printer) + "': " + std::string(cause_quoted);
}

// Causes shared by both printing modules.
inline constexpr std::string_view kTempFileFailed = "Failed to create temp file";
inline constexpr std::string_view kCupsPrintFileFailed = "cupsPrintFile failed";
inline constexpr std::string_view kNoData = "No data to print";

}  // namespace quorvane::commands::printing::texts
