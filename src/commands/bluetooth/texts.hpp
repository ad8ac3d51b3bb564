/*
 * Holds the wording of the Bluetooth commands' log lines and failures in one place. Fixed texts
 * are constants, while texts with values inside are functions that return a new string. Constants
 * that end in a colon and a space are prefixes, to be completed with a value.
 */
#pragma once
// Log lines and failure texts of the Bluetooth printer commands. A failure
// that carries the Bluetooth library's error ends with that error's text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::commands::bluetooth::texts {

// link.cpp passes this as the first argument of its log calls.
inline constexpr std::string_view kTarget = "quorvan_lib::commands::bluetooth";

// The commands, as the page calls them.
inline constexpr const char* kScanCommand = "scan_bluetooth_printers";
inline constexpr const char* kConnectCommand = "connect_bluetooth_printer";
inline constexpr const char* kPrintCommand = "print_bluetooth";
inline constexpr const char* kDisconnectCommand = "disconnect_bluetooth_printer";
inline constexpr const char* kStatusCommand = "get_bluetooth_connection_status";

// Puts nothing between the two, so the prefix must bring its own separator: kDisconnectFailed and
// "no reply" give "Failed to disconnect: no reply".
inline std::string with(std::string_view prefix, std::string_view value) {
  return std::string(prefix) + std::string(value);
}

// Scan.
inline constexpr std::string_view kStartingScan = "📡 BLUETOOTH - Starting scan for printers";
// The id stands in parentheses after the name, so two printers of the same name can be told apart
// in the log.
inline std::string found_printer(std::string_view name, std::string_view id, std::string_view language) {
  return "📡 BLUETOOTH - Found printer: " + std::string(name) + " (" + std::string(id) +
         "), language: " + std::string(language);
}
// One wording serves every count: 0 gives "found 0 printer(s)" and 1 gives "found 1 printer(s)".
inline std::string scan_complete(std::size_t count) {
  return "📡 BLUETOOTH - Scan complete, found " + std::to_string(count) + " printer(s)";
}
inline constexpr std::string_view kStopScanFailed = "Failed to stop scan: ";  // warn line, + error

// Connect.
inline constexpr std::string_view kConnecting = "🔗 BLUETOOTH - Connecting to device: ";  // + device id
inline constexpr std::string_view kDiscovering = "🔗 BLUETOOTH - Connected, discovering services...";
inline std::string connected(std::string_view name, std::string_view id) {
  return "✅ BLUETOOTH - Successfully connected to " + std::string(name) + " (" + std::string(id) + ")";
}

// Print.
inline std::string printing(std::size_t bytes) {
  return "🖨️ BLUETOOTH - Printing " + std::to_string(bytes) + " bytes";
}
// Here n counts from 1 and bytes is the size of this piece, not of the job: the end of a 250-byte
// job in pieces of 100 reads "Sending chunk 3/3 (50 bytes)".
inline std::string sending_chunk(std::uint64_t n, std::uint64_t count, std::size_t bytes) {
  return "🖨️ BLUETOOTH - Sending chunk " + std::to_string(n) + "/" + std::to_string(count) + " (" +
         std::to_string(bytes) + " bytes)";
}
// Logged once the last write has succeeded, and also for an empty job, which has no pieces.
inline constexpr std::string_view kPrintSent = "✅ BLUETOOTH - Print job sent successfully";

// Disconnect.
inline constexpr std::string_view kDisconnecting = "🔌 BLUETOOTH - Disconnecting...";
// Also logged when there was no link to close, since disconnect_printer succeeds then too.
inline constexpr std::string_view kDisconnected = "✅ BLUETOOTH - Disconnected successfully";

// Failures.
inline constexpr std::string_view kScanInProgress = "Scan already in progress";
inline constexpr std::string_view kAdaptersFailed = "Failed to get Bluetooth adapters: ";  // + error
inline constexpr std::string_view kNoAdapter = "No Bluetooth adapter found";
inline constexpr std::string_view kStartScanFailed = "Failed to start scan: ";  // + error
inline constexpr std::string_view kPeripheralsFailed = "Failed to get peripherals: ";  // + error
inline std::string device_not_found(std::string_view id) { return "Device " + std::string(id) + " not found"; }
inline constexpr std::string_view kConnectFailed = "Failed to connect: ";               // + error
inline constexpr std::string_view kDiscoverFailed = "Failed to discover services: ";    // + error
inline constexpr std::string_view kPropertiesFailed = "Failed to get properties: ";     // + error
inline constexpr std::string_view kNoProperties = "No properties available";
inline constexpr std::string_view kNoProfile = "No compatible profile found for this device";
inline constexpr std::string_view kNoCharacteristic = "Print characteristic not found";
// print_job checks for a stored printer, its characteristic, its profile and a live link, in that
// order, and reports the first one missing.
inline constexpr std::string_view kNoPrinter = "No printer connected";
inline constexpr std::string_view kCharacteristicUnavailable = "Print characteristic not available";
inline constexpr std::string_view kProfileUnavailable = "Profile not available";
// Differs from kNoPrinter in that a printer is stored, but BlueZ does not report it as linked or
// could not be asked.
inline constexpr std::string_view kPrinterDisconnected = "Printer is disconnected";
// The number matches the sending_chunk line logged just before, so a failure at 2 means that piece
// 1 was already written.
inline std::string write_failed(std::uint64_t n, std::string_view error) {
  return "Failed to write chunk " + std::to_string(n) + ": " + std::string(error);
}
// After this failure the stored printer is kept, so disconnecting can be tried again.
inline constexpr std::string_view kDisconnectFailed = "Failed to disconnect: ";  // + error

// The name of a printer that advertises none, at connect.
inline constexpr std::string_view kUnknownName = "Unknown";

// Errors of our own BlueZ client (the library errors are GLib's texts).
inline constexpr std::string_view kBusTimedOut = "timed out connecting to the system bus";
inline constexpr std::string_view kServicesTimedOut = "timed out waiting for services";
inline constexpr std::string_view kUnexpectedReply = "BlueZ answered with a value of another type";

}  // namespace quorvane::commands::bluetooth::texts
