/*
 * Checks the log's line format, its file outputs with a size limit, and its behaviour with no
 * output configured. The outputs are shared by the whole process, so the tests that log install
 * their own with log::configure and clear them again before reading results or returning.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/log.hpp"

namespace fs = std::filesystem;
using namespace quorvane::shell;

namespace {

// Process id and clock ticks together keep folders of parallel or repeated runs apart.
fs::path temp_folder() {
  auto dir = fs::temp_directory_path() / ("log-test-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::create_directories(dir);
  return dir;
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(LogFormat, LineReadsDateTimeTargetLevelMessageInUtc) {
  using namespace std::chrono;
  // 2026-03-04 05:06:07 UTC
  sys_seconds when = sys_days{year{2026} / 3 / 4} + hours{5} + minutes{6} + seconds{7};
  const struct {
    log::Level level;
    const char* name;
  } levels[] = {{log::Level::Trace, "TRACE"}, {log::Level::Debug, "DEBUG"}, {log::Level::Info, "INFO"},
                {log::Level::Warn, "WARN"}, {log::Level::Error, "ERROR"}};
  for (const auto& l : levels) {
    EXPECT_EQ(log::format_line(when, "quorvan_lib::app", l.level, "🚀 APP - x"),
              std::string("[2026-03-04][05:06:07][quorvan_lib::app][") + l.name + "] 🚀 APP - x");
  }
  // A path holding control characters stays on its record's line.
  EXPECT_EQ(log::format_line(when, "t", log::Level::Debug, std::string("📁 /a\nb\tc\r\x01\x7f\0é.qvn", 21)),
            "[2026-03-04][05:06:07][t][DEBUG] 📁 /a\\nb\\tc\\r\\u{1}\\u{7f}\\0é.qvn");
}

// With a limit of 40,000 bytes, a file of 40,001 loses its old text and one of exactly 40,000
// keeps it. A missing file is created.
TEST(LogFiles, AFileOverTheLimitIsBegunAnewAndOneAtTheLimitIsAppendedTo) {
  auto dir = temp_folder();
  const struct {
    const char* name;
    std::size_t size;
    bool kept;
  } cases[] = {{"over.log", 40'001, false}, {"at.log", 40'000, true}, {"missing.log", 0, false}};
  for (const auto& c : cases) {
    if (c.size) std::ofstream(dir / c.name) << std::string(c.size, 'x');
  }
  {
    std::vector<std::unique_ptr<log::Output>> outputs;
    for (const auto& c : cases) outputs.push_back(log::file_output(dir / c.name, 40'000));
    log::configure(std::move(outputs));
    log::debug("t", "debug reaches every output");
    // The outputs are dropped before the files are read back.
    log::configure({});
  }
  for (const auto& c : cases) {
    std::string text = read(dir / c.name);
    // For the missing file the prefix is one x rather than none, since an empty prefix matches
    // whatever text is there and would look like kept content.
    EXPECT_EQ(text.starts_with(std::string(c.size ? c.size : 1, 'x')), c.kept) << c.name;
    EXPECT_NE(text.find("[t][DEBUG] debug reaches every output\n"), std::string::npos) << c.name;
  }
  fs::remove_all(dir);
}

TEST(LogFiles, RecordsBeforeConfigurationReachNoOutput) {
  log::configure({});
  log::info("t", "nowhere");  // must not crash or throw
  std::vector<std::string> seen;
  std::vector<std::unique_ptr<log::Output>> outputs;
  // The callback holds seen by reference, so the outputs are cleared while seen is still alive.
  outputs.push_back(log::callback_output([&](log::Level, std::string_view m) { seen.emplace_back(m); }));
  log::configure(std::move(outputs));
  log::warn("t", "seen");
  log::configure({});
  EXPECT_EQ(seen, std::vector<std::string>{"seen"});
}
