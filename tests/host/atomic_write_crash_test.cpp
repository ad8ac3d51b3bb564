// A writer killed at random moments never leaves a half-written document.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <set>
#include <optional>
#include <thread>

#include "commands/file_operations/atomic_write.hpp"
#include "commands/file_operations/staged_text.hpp"
#include "files_test_support.hpp"

namespace quorvane::test {
namespace {

using commands::file_operations::atomic_write;
using commands::file_operations::stage_text_piece;
using commands::file_operations::take_staged_text;
using Clock = std::chrono::steady_clock;

std::vector<std::string> distinct_contents() {
  std::vector<std::string> out;
  for (int i = 0; i < 4; ++i) {
    std::string content;
    const std::size_t size = (1u << 20) + static_cast<std::size_t>(i) * (512u << 10);
    content.reserve(size);
    while (content.size() < size) content += "{\"item\":" + std::to_string(i) + ",\"line\":" + std::to_string(content.size()) + "}";
    out.push_back(std::move(content));
  }
  return out;
}

// A write of the content as the page makes it: whole, or handed over in pieces first.
using Writer = bool (*)(const std::string& target, const std::string& content);

bool write_whole(const std::string& target, const std::string& content) { return atomic_write(target, content).ok(); }

// The pieces after the first arrive last first, as pieces in flight together may.
bool write_in_pieces(const std::string& target, const std::string& content) {
  constexpr std::size_t kPiece = 64u << 10;
  const std::uint64_t staging = stage_text_piece(std::nullopt, content.substr(0, kPiece)).value();
  std::size_t at = kPiece;
  std::vector<std::string> pieces;
  for (; at + kPiece < content.size(); at += kPiece) pieces.push_back(content.substr(at, kPiece));
  for (std::size_t index = pieces.size(); index-- > 0;) {
    if (!stage_text_piece(staging, std::move(pieces[index]), index).ok()) return false;
  }
  std::string whole = take_staged_text(staging).value();
  whole.append(content, at);
  return atomic_write(target, whole).ok();
}

// Waits until the child reports a finished write on the pipe; false when it went quiet.
bool wait_for_progress(int fd) {
  pollfd ready{fd, POLLIN, 0};
  char byte = 0;
  return ::poll(&ready, 1, 30'000) == 1 && ::read(fd, &byte, 1) == 1;
}

// Kills the writer `kills` times, each at a random moment after it has finished one write of
// its own, so every kill lands inside the writing loop however slow the machine is.
void kill_loop(Writer write, const char* name, int kKills, const std::string& file_name = "doc.qvn") {
  TempFolder dir;
  const std::string target = dir / file_name;
  const std::vector<std::string> contents = distinct_contents();
  shell::log::configure({});

  ASSERT_TRUE(write(target, contents[0]));
  const auto started = Clock::now();
  ASSERT_TRUE(write(target, contents.back()));
  const auto one_write = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);

  std::mt19937 random(20250301);
  std::uniform_int_distribution<long> delay_us(0, std::max<long>(2 * one_write.count(), 2000));
  std::set<std::size_t> seen;
  for (int kill = 0; kill < kKills; ++kill) {
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(progress[0]);
      for (std::size_t i = static_cast<std::size_t>(kill);; ++i) {
        (void)write(target, contents[i % contents.size()]);
        (void)!::write(progress[1], "w", 1);
      }
    }
    ::close(progress[1]);
    const bool progressed = wait_for_progress(progress[0]);
    if (progressed) std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    ::close(progress[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(progressed) << "the writer finished no write within 30 s";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";

    const std::string now = read_file(target);
    const auto found = std::find(contents.begin(), contents.end(), now);
    ASSERT_NE(found, contents.end()) << "after kill " << kill + 1 << " the document holds " << now.size()
                                     << " bytes matching no complete content";
    seen.insert(static_cast<std::size_t>(found - contents.begin()));
  }
  std::printf("%s crash test: %d kills survived (one write of the largest content: %lld us, %zu distinct contents seen)\n",
              name, kKills, static_cast<long long>(one_write.count()), seen.size());
  EXPECT_GE(seen.size(), 2u) << "every kill found the same content";
  // What a kill left besides the document is our temporary file alone, which opening removes.
  (void)commands::file_operations::open_document(target);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{file_name});
}

TEST(AtomicWriteCrash, EveryKillLeavesOneCompleteContent) { kill_loop(write_whole, "atomic_write", 200); }

TEST(AtomicWriteCrash, EveryKillOfAPiecedWriteLeavesOneCompleteContent) {
  kill_loop(write_in_pieces, "pieced atomic_write", 100);
}

// 255 bytes: "<name>.tmp" would be too long for the file system.
TEST(AtomicWriteCrash, EveryKillLeavesOneCompleteContentUnderTheLongestName) {
  std::string name;
  for (int i = 0; i < 83; ++i) name += "漢";
  kill_loop(write_whole, "atomic_write, 255-byte name", 100, name + "ab.qvn");
}

}  // namespace
}  // namespace quorvane::test
