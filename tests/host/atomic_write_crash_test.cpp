// A writer killed at random moments never leaves a half-written document.
#include <gtest/gtest.h>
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

bool write_in_pieces(const std::string& target, const std::string& content) {
  constexpr std::size_t kPiece = 64u << 10;
  std::optional<std::uint64_t> staging;
  std::size_t at = 0;
  for (; at + kPiece < content.size(); at += kPiece) staging = stage_text_piece(staging, content.substr(at, kPiece)).value();
  std::string whole = take_staged_text(staging.value()).value();
  whole.append(content, at);
  return atomic_write(target, whole).ok();
}

// Kills the writer up to `kills` times within the budget; at least a quarter of them must land.
void kill_loop(Writer write, const char* name, int kKills, std::chrono::seconds kTimeBudget) {
  TempFolder dir;
  const std::string target = dir / "doc.qvn";
  const std::vector<std::string> contents = distinct_contents();
  shell::log::configure({});

  ASSERT_TRUE(write(target, contents[0]));
  const auto started = Clock::now();
  ASSERT_TRUE(write(target, contents.back()));
  const auto one_write = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);

  std::mt19937 random(20250301);
  // Kills land anywhere from before the first write to a few writes in.
  std::uniform_int_distribution<long> delay_us(0, std::max<long>(3 * one_write.count(), 2000));
  std::set<std::size_t> seen;
  int kills = 0;
  const auto deadline = Clock::now() + kTimeBudget;
  while (kills < kKills && Clock::now() < deadline) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (std::size_t i = static_cast<std::size_t>(kills);; ++i) (void)write(target, contents[i % contents.size()]);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";

    const std::string now = read_file(target);
    const auto found = std::find(contents.begin(), contents.end(), now);
    ASSERT_NE(found, contents.end()) << "after kill " << kills + 1 << " the document holds " << now.size()
                                     << " bytes matching no complete content";
    seen.insert(static_cast<std::size_t>(found - contents.begin()));
    ++kills;
  }
  std::printf("%s crash test: %d kills survived (one write of the largest content: %lld us, %zu distinct contents seen)\n",
              name, kills, static_cast<long long>(one_write.count()), seen.size());
  EXPECT_GE(kills, kKills / 4);
  EXPECT_GE(seen.size(), 2u) << "the killed writer never completed a write";
}

TEST(AtomicWriteCrash, EveryKillLeavesOneCompleteContent) {
  kill_loop(write_whole, "atomic_write", 200, std::chrono::seconds(45));
}

TEST(AtomicWriteCrash, EveryKillOfAPiecedWriteLeavesOneCompleteContent) {
  kill_loop(write_in_pieces, "pieced atomic_write", 100, std::chrono::seconds(45));
}

}  // namespace
}  // namespace quorvane::test
