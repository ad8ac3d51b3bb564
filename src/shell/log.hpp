#pragma once
// The logging facade: every record has a target (module path), a level and a
// message, and goes to every registered output. No level filter.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvane::shell::log {

enum class Level { Trace, Debug, Info, Warn, Error };

const char* level_name(Level level);

// "[YYYY-MM-DD][HH:MM:SS][target][LEVEL] message", clock UTC. Control characters
// of the message are escaped, so that one record is one line whatever it quotes.
std::string format_line(std::chrono::system_clock::time_point when, std::string_view target,
                        Level level, std::string_view message);

// Appends how a control character (U+0000 to U+001F, U+007F) is written in a
// log line: \0 \t \n \r, else \u{NN}. False, appending nothing, for any other byte.
bool append_control_escape(std::string& out, unsigned char c);

class Output {
 public:
  virtual ~Output() = default;
  virtual void write(Level level, std::string_view target, std::string_view message,
                     std::string_view line) = 0;
};

// Opens (creating parents) a log file for appending; a file larger than
// size_limit bytes is deleted first and begun anew.
std::unique_ptr<Output> file_output(const std::filesystem::path& file, std::uintmax_t size_limit);
std::unique_ptr<Output> stdout_output();
std::unique_ptr<Output> callback_output(std::function<void(Level, std::string_view message)> fn);

// Writes one line and a newline to a standard stream and flushes it, never in
// the middle of a record written to standard output at the same moment.
void write_line(std::FILE* stream, std::string_view line);

// Replaces the active outputs (a second configuration replaces the first).
void configure(std::vector<std::unique_ptr<Output>> outputs);
void flush();

void record(Level level, std::string_view target, std::string_view message);
inline void trace(std::string_view t, std::string_view m) { record(Level::Trace, t, m); }
inline void debug(std::string_view t, std::string_view m) { record(Level::Debug, t, m); }
inline void info(std::string_view t, std::string_view m) { record(Level::Info, t, m); }
inline void warn(std::string_view t, std::string_view m) { record(Level::Warn, t, m); }
inline void error(std::string_view t, std::string_view m) { record(Level::Error, t, m); }

}  // namespace quorvane::shell::log
