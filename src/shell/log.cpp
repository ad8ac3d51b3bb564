/*
 * Formats each record once and hands the same line to the registered outputs in order, under one
 * mutex that also guards the replacing of outputs and the direct line writes. Outputs come from
 * the factory functions and take effect through configure; with none installed, records are
 * dropped. The file and standard outputs write the formatted line, while the callback gets the
 * level and the unescaped message.
 */
#include "shell/log.hpp"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

namespace quorvane::shell::log {
namespace {

std::mutex g_mutex;
std::vector<std::unique_ptr<Output>> g_outputs;

class FileOutput final : public Output {
 public:
  // A file that cannot be opened leaves the stream in a failed state, in which later writes do
  // nothing and throw nothing.
  explicit FileOutput(const std::filesystem::path& file) : stream_(file, std::ios::app | std::ios::binary) {}
  void write(Level, std::string_view, std::string_view, std::string_view line) override {
    stream_ << line << '\n';
    stream_.flush();
  }

 private:
  std::ofstream stream_;
};

class StdoutOutput final : public Output {
 public:
  void write(Level, std::string_view, std::string_view, std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
};

class CallbackOutput final : public Output {
 public:
  explicit CallbackOutput(std::function<void(Level, std::string_view)> fn) : fn_(std::move(fn)) {}
  void write(Level level, std::string_view, std::string_view message, std::string_view) override {
    // Under record this runs with g_mutex held, and that mutex is not recursive: the function must
    // not log or call write_line itself.
    fn_(level, message);
  }

 private:
  std::function<void(Level, std::string_view)> fn_;
};

}  // namespace

bool append_control_escape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\0': out += "\\0"; return true;
    case '\t': out += "\\t"; return true;
    case '\n': out += "\\n"; return true;
    case '\r': out += "\\r"; return true;
    default: break;
  }
  // Bytes from 0x80 up count as ordinary, so multi-byte UTF-8 text passes through unchanged.
  if (c >= 0x20 && c != 0x7f) return false;
  out += "\\u{";
  if (c >= 0x10) out += kHex[c >> 4];
  out += kHex[c & 0xf];
  out += '}';
  return true;
}

const char* level_name(Level level) {
  switch (level) {
    case Level::Trace: return "TRACE";
    case Level::Debug: return "DEBUG";
    case Level::Info: return "INFO";
    case Level::Warn: return "WARN";
    case Level::Error: return "ERROR";
  }
  return "INFO";
}

std::string format_line(std::chrono::system_clock::time_point when, std::string_view target,
                        Level level, std::string_view message) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "[%Y-%m-%d][%H:%M:%S]", &tm);
  std::string line(stamp);
  // The 12 covers five bytes of brackets and space and a level name of at most five letters;
  // escapes may still make the string grow.
  line.reserve(line.size() + target.size() + message.size() + 12);
  line += '[';
  line += target;
  line += "][";
  line += level_name(level);
  line += "] ";
  for (char c : message)
    if (!append_control_escape(line, static_cast<unsigned char>(c))) line += c;
  return line;
}

std::unique_ptr<Output> file_output(const std::filesystem::path& file, std::uintmax_t size_limit) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  auto size = std::filesystem::file_size(file, ec);
  // A missing file sets ec in the call before, so the size is compared only when it was really
  // read. A file of exactly size_limit bytes is kept, and the size is checked only here, not while
  // records are written.
  if (!ec && size > size_limit) std::filesystem::remove(file, ec);
  return std::make_unique<FileOutput>(file);
}

std::unique_ptr<Output> stdout_output() { return std::make_unique<StdoutOutput>(); }

std::unique_ptr<Output> callback_output(std::function<void(Level, std::string_view)> fn) {
  return std::make_unique<CallbackOutput>(std::move(fn));
}

void configure(std::vector<std::unique_ptr<Output>> outputs) {
  std::lock_guard lock(g_mutex);
  // The old outputs are destroyed with the lock held, so no record can be inside one of them at
  // that moment.
  g_outputs = std::move(outputs);
}

void flush() { std::fflush(stdout); }

void write_line(std::FILE* stream, std::string_view line) {
  std::string text;
  text.reserve(line.size() + 1);
  text.append(line);
  text.push_back('\n');
  std::lock_guard lock(g_mutex);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void record(Level level, std::string_view target, std::string_view message) {
  std::lock_guard lock(g_mutex);
  if (g_outputs.empty()) return;
  const std::string line = format_line(std::chrono::system_clock::now(), target, level, message);
  for (auto& out : g_outputs) out->write(level, target, message, line);
}

}  // namespace quorvane::shell::log
