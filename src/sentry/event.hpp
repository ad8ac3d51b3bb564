#pragma once
// Error events and the envelope that carries one to the service.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "sentry/dsn.hpp"
#include "shell/json.hpp"

namespace quorvane::sentry {

struct Frame {
  std::string instruction_addr;  // "0x…"
  std::string function;          // demangled, "" when unknown
  std::string package;           // the binary or library
};

struct Failure {
  std::string type;       // exception type or signal name
  std::string value;      // what() or the signal's description
  std::string mechanism;  // "cpp_exception" or "signalhandler"
  bool fatal = false;     // the program ends with it
  std::vector<Frame> frames;  // innermost first
  std::chrono::system_clock::time_point when = std::chrono::system_clock::now();
};

inline constexpr std::string_view kSdkName = "quorvane.native";
inline constexpr std::string_view kEnvironment = "production";

// One frame from a line as glibc's backtrace_symbols writes it:
// "binary(function+0x1f) [0x55d0c0ffee00]" (the function part may be empty).
Frame frame_from_symbol(std::string_view line);
// The calling thread's frames, innermost first, without the skip innermost ones.
std::vector<Frame> current_frames(int skip);
// A demangled type name.
std::string demangle(const char* name);

std::string new_event_id();
// "2025-06-01T12:00:00.123Z".
std::string rfc3339(std::chrono::system_clock::time_point when);

// The event: no user, no host name, no release; every text with the home
// folders given replaced by "~".
Json make_event(const Failure& failure, std::string_view event_id, std::string_view sdk_version,
                const std::vector<std::string>& home_folders);
// The three newline-ended lines: envelope header, item header, event.
std::string make_envelope(const Dsn& dsn, const Json& event, std::string_view sdk_version);

// Replaces each home folder in every text of value (keys too) with "~".
void scrub_home(Json& value, const std::vector<std::string>& homes);

}  // namespace quorvane::sentry
