/*
 * Builds the log lines and failure texts as new strings from the values passed in, and holds the
 * fixed wordings as constants. The pieces nest: a cause such as kNotPng is quoted by the caller,
 * wrapped by library_failed() and, for the log, prefixed by failure_line(). media() stands apart,
 * since its result is an option value that CUPS parses and not text for a reader.
 */
#pragma once
// Log lines and failure texts of print_image_to_printer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::commands::print_lp::texts {

inline constexpr std::string_view kTarget = "quorvan_lib::commands::print_lp";

// Width comes first: 80 and 120 give "80x120 mm".
inline std::string size_text(std::uint32_t width_mm, std::uint32_t height_mm) {
  return std::to_string(width_mm) + "x" + std::to_string(height_mm) + " mm";
}

inline std::string printing_image(std::string_view printer, std::uint32_t width_mm, std::uint32_t height_mm,
                                  std::size_t bytes) {
  return "🖨️ PRINTERS LIB - Printing image on '" + std::string(printer) + "': " + size_text(width_mm, height_mm) +
         ", " + std::to_string(bytes) + " bytes";
}
inline std::string printer_found(std::string_view printer, std::string_view cups_name) {
  return "🖨️ PRINTERS LIB - Printer '" + std::string(printer) + "' found (CUPS queue " + std::string(cups_name) + ")";
}
inline std::string sent(std::string_view printer, std::uint32_t width_mm, std::uint32_t height_mm) {
  return "✅ PRINTERS LIB - Image sent to '" + std::string(printer) + "' on paper of " +
         size_text(width_mm, height_mm);
}
// The prefix belongs to the log line alone; the error handed to the caller does not have it.
inline std::string failure_line(std::string_view text) { return "❌ PRINTERS LIB - " + std::string(text); }
inline std::string cups_said(std::string_view detail) {
  return "❌ PRINTERS LIB - CUPS: " + std::string(detail);
}
inline std::string scheduler_unreachable(std::string_view server) {
  return "⚠️ PRINTERS LIB - The CUPS scheduler at " + std::string(server) + " cannot be reached";
}

// Failure texts.
inline std::string not_found(std::string_view printer) {
  return "Printer '" + std::string(printer) + "' is not known to the printers library";
}
// `cause_quoted` is the cause in its debug form (double quotes).
inline std::string library_failed(std::string_view printer, std::string_view cause_quoted) {
  // The cause brings its own double quotes, so none are added here, while the printer name gets
  // single ones.
  return "Printing on '" + std::string(printer) + "' through the printers library failed: " +
         std::string(cause_quoted);
}

// Causes of a refused job, checked before CUPS is asked.
inline constexpr std::string_view kNotPng = "The data is not a PNG image";
// The limits are parameters so that the text follows the constants used by the check: 210 gives
// "Paper width 210 mm is outside 20 to 200 mm".
inline std::string width_out_of_range(std::uint32_t width_mm, std::uint32_t least, std::uint32_t most) {
  return "Paper width " + std::to_string(width_mm) + " mm is outside " + std::to_string(least) + " to " +
         std::to_string(most) + " mm";
}
inline constexpr std::string_view kNoHeight = "Paper height must be at least 1 mm";

// Job.
inline constexpr const char* kJobTitle = "Quorvane Print";
// CUPS custom size syntax, width before height: 80 and 120 give "Custom.80x120mm". The unit must
// be attached, because CUPS reads a custom size without one as points.
inline std::string media(std::uint32_t width_mm, std::uint32_t height_mm) {
  return "Custom." + std::to_string(width_mm) + "x" + std::to_string(height_mm) + "mm";
}

}  // namespace quorvane::commands::print_lp::texts
