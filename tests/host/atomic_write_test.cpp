/*
 * Runs atomic_write on real files and checks what it returns, what it logs and what it leaves on
 * disk. The tests that write do so in a TempFolder of their own, with a LogRecorder where the log
 * matters. Failures before the rename go through one table of FailureCase rows, each preparing its
 * folder, while a failure in mid-write needs FileSizeLimit, which changes process-wide settings
 * and so lives only around the call. The last two tests write from eight threads, first to
 * separate files and then to one file under three spellings, with contents whose length and letter
 * tell which write produced them.
 */
#include "commands/file_operations/atomic_write.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include "commands/file_operations/atomic_write_texts.hpp"
#include "files_test_support.hpp"
#include "shell/files/posix_file.hpp"

namespace quorvane::test {
namespace {

using commands::file_operations::atomic_write;
using commands::file_operations::parent_directory;
namespace text = commands::file_operations::text;
using shell::files::os_cause;
using Level = shell::log::Level;

std::string s(std::string_view v) { return std::string(v); }

// The rule works on the text of the path. Doubled slashes, a trailing slash and a "." after the
// first component are dropped, so "/a/./b" gives "/a", while ".." stays an ordinary component and
// "/a/../b" gives "/a/..". No value means there is no parent at all; an empty string is the parent
// of a bare relative name.
TEST(AtomicWriteParent, FollowsTheComponentRule) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"", std::nullopt},   {"/", std::nullopt},      {"//", std::nullopt},     {"a", ""},
      {"/a", "/"},          {"/a/b", "/a"},           {"/a/b/", "/a"},          {"/a//b", "/a"},
      {"/a/./b", "/a"},     {"/a/b/.", "/a"},         {"a/b", "a"},             {"./a", "."},
      {"../a", ".."},       {"/a/../b", "/a/.."},
  };
  for (const auto& [path, parent] : cases) {
    EXPECT_EQ(parent_directory(path), parent) << "path: '" << path << "'";
  }
}

TEST(AtomicWrite, NewFileLogsEveryStepAndLeavesNoTemporary) {
  TempFolder dir;
  // The mode expected below depends on the mask: 0666 without the bits of 022 is 0644.
  ScopedUmask mask(022);
  LogRecorder log;
  const std::string target = dir / "notes.qvn";
  // In UTF-8 é takes two bytes and 😀 four, which with the 13 ASCII bytes makes 19. A log that
  // counted characters would report 15 and fail.
  const std::string content = R"([{"text":"é😀"}])";  // 19 bytes, 15 characters

  ASSERT_TRUE(atomic_write(target, content).ok());

  EXPECT_EQ(read_file(target), content);
  EXPECT_FALSE(present(target + ".tmp"));
  EXPECT_EQ(mode_of(target), 0644u);
  const std::string t(text::kLogTarget);
  // The records are compared as a whole, so a missing, extra or reordered line fails the test, as
  // does a changed level.
  const std::vector<LogRecord> expected = {
      {Level::Info, t, "💾 ATOMIC_WRITE - Starting atomic write"},
      {Level::Debug, t, "📁 ATOMIC_WRITE - Target file: " + target},
      {Level::Debug, t, "📏 ATOMIC_WRITE - Content size: 19 bytes"},
      {Level::Debug, t, "🔄 ATOMIC_WRITE - Temporary file: " + target + ".tmp"},
      {Level::Debug, t, "📝 ATOMIC_WRITE - Step 1/3: Creating temporary file"},
      {Level::Debug, t, "✅ ATOMIC_WRITE - Temporary file created successfully"},
      {Level::Debug, t, "📝 ATOMIC_WRITE - Step 2/3: Writing content"},
      {Level::Info, t, "✅ ATOMIC_WRITE - Content written and synchronized successfully"},
      {Level::Debug, t, "🔄 ATOMIC_WRITE - Step 3/3: Atomic rename"},
      {Level::Info, t, "✅ ATOMIC_WRITE - Atomic rename successful"},
      {Level::Info, t, "🎉 ATOMIC_WRITE - Atomic write completed successfully"},
      {Level::Debug, t, "📊 ATOMIC_WRITE - Final statistics:"},
      {Level::Debug, t, "   📏 Final size: 19 bytes"},
      {Level::Debug, t, "   ✅ Integrity: Size matches written content"},
  };
  EXPECT_EQ(log.records(), expected);
  // The records above use the constant itself, so a changed target name would still match them;
  // the literal here pins it.
  EXPECT_EQ(t, "quorvan_lib::commands::file_operations");
}

TEST(AtomicWrite, ReplaceKeepsPermissionBitsAndReusesAStaleTemporary) {
  TempFolder dir;
  ScopedUmask mask(022);
  const std::string target = dir / "doc.qvn";
  // The old text is longer than the new one, so writing over it without cutting it off would leave
  // a visible tail.
  write_file(target, "[old content that is longer than the new one]");
  ::chmod(target.c_str(), 0600);
  // The same holds for the stale temporary: it must be emptied when it is reused, or 4094 of its
  // bytes would follow the "[]".
  write_file(target + ".tmp", std::string(4096, 'x'));  // left by an interrupted run

  ASSERT_TRUE(atomic_write(target, "[]").ok());

  EXPECT_EQ(read_file(target), "[]");
  // Under the mask 022 a freshly made file would have 0644, so 0600 can only have come from the
  // replaced file. The second round with 0640 shows that the mode is taken anew for each write.
  EXPECT_EQ(mode_of(target), 0600u);
  EXPECT_FALSE(present(target + ".tmp"));

  ::chmod(target.c_str(), 0640);
  ASSERT_TRUE(atomic_write(target, "[1]").ok());
  EXPECT_EQ(mode_of(target), 0640u);
}

// A rename acts on the name itself and does not follow a link there, so the link becomes a plain
// file and the file it pointed to keeps its text.
TEST(AtomicWrite, ALinkAtTheTargetIsReplacedAndItsFileLeftAlone) {
  TempFolder dir;
  const std::string real = dir / "real.qvn";
  const std::string link = dir / "link.qvn";
  write_file(real, "[\"real\"]");
  fs::create_symlink(real, link);

  ASSERT_TRUE(atomic_write(link, "[]").ok());

  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(read_file(link), "[]");
  EXPECT_EQ(read_file(real), "[\"real\"]");
}

// One row of the failure table. Any one of the error texts is accepted, because the cause the
// system gives can depend on the machine.
struct FailureCase {
  std::string name;
  // Prepares the folder; returns the target path.
  std::function<std::string(const TempFolder&)> arrange;
  // Acceptable error texts ($T: the folder).
  std::vector<std::string> errors;
  bool rename_failed = false;  // the rename lines and a clean-up follow
  std::function<void(const TempFolder&)> check = nullptr;  // what must be left as it was
};

// Puts the folder's path in place of each $T, since the path is known only once the row's folder
// exists. With the folder /tmp/x, "$T/none" becomes "/tmp/x/none".
std::string expand(std::string text, const TempFolder& dir) {
  const std::string t = dir.path().string();
  // The search goes on behind the inserted path, so a "$T" within the path itself is not expanded
  // again and the loop ends.
  for (auto at = text.find("$T"); at != std::string::npos; at = text.find("$T", at + t.size())) {
    text.replace(at, 2, t);
  }
  return text;
}

// The rows fail at different steps: no parent in the path, a missing parent folder, a temporary
// file that can't be created, and a refused rename. The bare file name has an empty parent, so its
// message ends after the colon and space. The row with a NUL gives the length 7 because a plain
// literal would end at the NUL.
TEST(AtomicWrite, FailuresAnswerTheirTextsAndLeaveNoTemporary) {
  const std::string create = s(text::kCreateFailed);
  const std::vector<FailureCase> cases = {
      {"empty path", [](auto&) { return std::string(); }, {s(text::kNoParent)}},
      {"root folder", [](auto&) { return std::string("/"); }, {s(text::kNoParent)}},
      {"bare file name", [](auto&) { return std::string("notes.qvn"); }, {"Parent directory does not exist: "}},
      {"missing folder", [](auto& d) { return d / "none/x.qvn"; }, {"Parent directory does not exist: $T/none"},
       false, [](auto& d) { EXPECT_FALSE(present(d / "none")); }},
      {"parent is a file",
       [](auto& d) {
         write_file(d / "file", "x");
         return d / "file/x.qvn";
       },
       {create + "$T/file/x.qvn.tmp: " + os_cause(ENOTDIR)}},
      // Root ignores permission bits; sysfs refuses new files even to root.
      {"folder refusing new files",
       [](auto&) { return std::string("/sys/quorvane-atomic-write-test.qvn"); },
       {create + "/sys/quorvane-atomic-write-test.qvn.tmp: " + os_cause(EACCES),
        create + "/sys/quorvane-atomic-write-test.qvn.tmp: " + os_cause(EROFS)}},
      {"temporary name is a folder",
       [](auto& d) {
         // A folder can't be opened for writing, hence EISDIR already at the first step.
         fs::create_directory(d / "a.qvn.tmp");
         return d / "a.qvn";
       },
       {create + "$T/a.qvn.tmp: " + os_cause(EISDIR)}},
      {"temporary name is a link",
       [](auto& d) {
         // ELOOP shows that the link is refused and not followed; following it would overwrite the
         // victim, which the check reads back.
         write_file(d / "victim", "keep");
         fs::create_symlink(d / "victim", d / "a.qvn.tmp");
         return d / "a.qvn";
       },
       {create + "$T/a.qvn.tmp: " + os_cause(ELOOP)},
       false,
       [](auto& d) {
         EXPECT_EQ(read_file(d / "victim"), "keep");
         EXPECT_FALSE(present(d / "a.qvn"));
       }},
      {"path holds a NUL", [](auto& d) { return d / std::string("a\0b.qvn", 7); },
       {create + "$T/a" + std::string(1, '\0') + "b.qvn.tmp: " + s(shell::files::kNulInPath)}},
      {"target is a folder",
       [](auto& d) {
         // A file can't be renamed over a folder, so this row gets through creating and writing
         // and fails at the last step.
         fs::create_directories(d / "d/inner");
         return d / "d";
       },
       {"Atomic rename failed from $T/d.tmp to $T/d: " + os_cause(EISDIR)},
       true,
       [](auto& d) { EXPECT_TRUE(fs::is_directory(d.path() / "d/inner")); }},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string target = c.arrange(dir);
    LogRecorder log;

    auto result = atomic_write(target, "[]");

    ASSERT_FALSE(result.ok());
    std::vector<std::string> accepted;
    for (const auto& e : c.errors) accepted.push_back(expand(e, dir));
    EXPECT_NE(std::find(accepted.begin(), accepted.end(), result.error()), accepted.end()) << result.error();
    std::vector<std::string> errors = log.messages(Level::Error);
    // The logged line is the returned error behind a fixed prefix. A failed rename adds a second
    // line saying that the target is unchanged.
    std::vector<std::string> expected_errors = {s(text::kFailurePrefix) + result.error()};
    if (c.rename_failed) expected_errors.push_back(s(text::kTargetUnchanged));
    EXPECT_EQ(errors, expected_errors);
    const std::vector<std::string> debug = log.messages(Level::Debug);
    // The clean-up line is due only when the call made a temporary file itself. In the rows that
    // fail earlier, whatever stands at that name was there before.
    const std::string cleaned = s(text::kCleanedUp) + target + ".tmp";
    EXPECT_EQ(std::count(debug.begin(), debug.end(), cleaned), c.rename_failed ? 1 : 0);
    // Two other rows put a folder or a link at the temporary name on purpose, so its absence can
    // be checked only here.
    if (c.rename_failed) EXPECT_FALSE(present(target + ".tmp"));
    if (c.check) c.check(dir);
  }
}

// The file-size limit makes the write fail even for root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // SIGXFSZ ends the process by default. Ignored, it lets the write return EFBIG, which is the
    // error the test wants to see.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without privileges.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST(AtomicWrite, AFailedWriteCleansUpAndKeepsTheOldFile) {
  TempFolder dir;
  const std::string target = dir / "doc.qvn";
  write_file(target, "[\"old\"]");
  LogRecorder log;
  // The lambda's end restores the limit before any check runs, so test output and other files are
  // not held to 16 bytes.
  auto result = [&] {
    // The content has 64 bytes, so at most 16 of them fit before a write is refused.
    FileSizeLimit limit(16);
    return atomic_write(target, std::string(64, 'n'));
  }();

  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Unable to write to temporary file: " + os_cause(EFBIG));
  // The single error line shows that the rename step was never reached, as that one would add a
  // second line.
  EXPECT_EQ(log.messages(Level::Error), std::vector<std::string>{"❌ ATOMIC_WRITE - " + result.error()});
  const auto debug = log.messages(Level::Debug);
  EXPECT_EQ(debug.back(), "🧹 ATOMIC_WRITE - Temporary file cleaned up: " + target + ".tmp");
  EXPECT_EQ(read_file(target), "[\"old\"]");
  EXPECT_FALSE(present(target + ".tmp"));
}

TEST(AtomicWrite, DifferentTargetsMayBeWrittenAtOnce) {
  TempFolder dir;
  constexpr int kThreads = 8, kRounds = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is copied, because the loop changes t while the threads run.
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        // Rounds stay below 100, so no two writes have the same size: thread 2 in round 24 writes
        // 10224 times 'c'.
        const std::string content(10000 + t * 100 + round, static_cast<char>('a' + t));
        EXPECT_TRUE(atomic_write(dir / ("doc" + std::to_string(t) + ".qvn"), content).ok());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(read_file(dir / ("doc" + std::to_string(t) + ".qvn")),
              std::string(10000 + t * 100 + kRounds - 1, static_cast<char>('a' + t)));
  }
  // Eight entries are the eight documents; a leftover temporary file would make it more.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), kThreads);
}

// The three spellings lead to one file and so to one temporary file beside it. Writers that did
// not take turns could mix their bytes there or rename it away from each other.
TEST(AtomicWrite, SpellingsOfOneFileTakeTurns) {
  TempFolder dir;
  // The folder "a" must exist, or the system could not resolve "lists/a/../doc.qvn".
  fs::create_directories(dir.path() / "lists/a");
  fs::create_directory_symlink(dir.path() / "lists", dir.path() / "linked");
  const std::vector<std::string> spellings = {dir / "lists/a/../doc.qvn", dir / "lists/./doc.qvn",
                                              dir / "linked/doc.qvn"};
  constexpr int kThreads = 8, kRounds = 20;
  // The length and letter identify the write: thread 3 in round 5 gives 20065 times 'd'.
  const auto content = [](int t, int round) {
    return std::string(20000 + t * kRounds + round, static_cast<char>('a' + t));
  };
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        // Each thread moves on to the next spelling every round, and threads with neighbouring
        // numbers use different ones in the same round.
        auto written = atomic_write(spellings[(t + round) % spellings.size()], content(t, round));
        if (!written) ADD_FAILURE() << written.error(), ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  // The file holds one whole content, and no temporary file is left.
  const std::string saved = read_file(dir.path() / "lists/doc.qvn");
  // This also keeps front() below from being called on an empty string.
  ASSERT_GE(saved.size(), 20000u);
  // Reads the writer back from the content: 'd' is thread 3, and a size of 20065 leaves round 65 -
  // 60 = 5. A mixed file gives a round out of range or differs from the content built anew.
  const int t = saved.front() - 'a';
  const long round = static_cast<long>(saved.size()) - 20000 - t * kRounds;
  ASSERT_TRUE(t >= 0 && t < kThreads && round >= 0 && round < kRounds) << saved.size();
  EXPECT_EQ(saved, content(t, static_cast<int>(round)));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path() / "lists")) names.push_back(entry.path().filename());
  // Directory entries come in no fixed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "doc.qvn"}));
}

}  // namespace
}  // namespace quorvane::test
