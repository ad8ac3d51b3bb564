/*
 * Runs the single-instance guard over real Unix sockets, below a temporary folder that each
 * fixture test creates and names in XDG_RUNTIME_DIR. One guard acquires an identifier and becomes
 * primary; later guards, raw socket clients or the real program then connect to its socket.
 * Accepted launches reach an Inbox through the guard's callback, and the test waits there for
 * them, while refusals are checked through the reply line or the later guard's refusal text. The
 * primary has to be listening before a later launch starts, and an Inbox has to outlive the guard
 * that calls it.
 */
#include "shell/single_instance.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "process_support.hpp"
#include "shell/single_instance_folder.hpp"
#include "shell/single_instance_texts.hpp"

namespace quorvane::shell {
namespace {

namespace fs = std::filesystem;
namespace texts = single_instance_texts;
using Args = std::vector<std::string>;

// Collects hand-overs from the listener thread.
class Inbox {
 public:
  SingleInstance::OnHandOver callback() {
    // The lambda holds a bare pointer to this Inbox, so a guard given the callback must be gone
    // before the Inbox is.
    return [this](Args args, std::string cwd) {
      std::lock_guard lock(mutex_);
      received_.push_back({std::move(args), std::move(cwd)});
      changed_.notify_all();
    };
  }

  // Returns a copy made under the lock. After 20 seconds it returns whatever has arrived, possibly
  // fewer than count, so callers check the size before they index.
  std::vector<HandOver> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before the first wait, so hand-overs that came in before this call
    // count too.
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return received_.size() >= count; });
    return received_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<HandOver> received_;
};

// Sets a variable for the length of a scope, or unsets it when value is null, and puts the earlier
// state back at the end. Nested uses of one name restore correctly because scopes end in reverse
// order.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // An empty old_ means the variable did not exist, so it is unset again; one that was set to
  // empty text is restored as empty text.
  ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A client of the socket, as a foreign or misbehaving launch would be.
class RawClient {
 public:
  explicit RawClient(const fs::path& socket_path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path.c_str());
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // The limit applies to each recv and keeps a reply that never comes from hanging the test.
    const timeval bound{30, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  }
  ~RawClient() { ::close(fd_); }
  bool connected() const { return connected_; }

  bool send(std::string_view bytes) {
    // One send may take only part of the bytes, so the rest is sent until nothing is left.
    while (!bytes.empty()) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return. Without it SIGPIPE
      // would end the whole test program when the instance closes while a client is still writing.
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Ends the stream, which ends a line without its newline.
  void end() { ::shutdown(fd_, SHUT_WR); }

  // The instance's one-line answer ("" when it closed without one or did not answer in 30 s).
  std::string answer() {
    std::string reply;
    // Reads a byte at a time up to the newline, which is left out. Text received before an early
    // close is returned as it is.
    char c;
    while (::recv(fd_, &c, 1, 0) == 1 && c != '\n') reply += c;
    return reply;
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::string refused(std::string_view why) { return std::string(texts::reply_refused_prefix) + std::string(why); }

// A file that cannot be opened gives an empty string, so a search in a missing log fails as an
// ordinary expectation.
std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  SingleInstanceTest()
      : root_(make_root()), runtime_("XDG_RUNTIME_DIR", root_.c_str()), folder_(root_ / kIdentifier) {}
  ~SingleInstanceTest() override { fs::remove_all(root_); }

  static fs::path make_root() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string.
    std::string pattern = (fs::temp_directory_path() / "single-instance-XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }

  // Looks at the entry itself, not at what a link points to. The mask keeps the permission bits
  // with setuid, setgid and sticky, and drops the file type.
  static mode_t mode_of(const fs::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
  }

  void start_running() {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(running_.acquire(kIdentifier, {"/usr/bin/quorvane"}, "/", inbox_.callback()), InstanceRole::Primary);
  }

  // A well-formed later launch, as the program makes it.
  InstanceRole later_launch(const Args& args) {
    // No callback is needed, since this guard is expected to hand over rather than listen. It is
    // destroyed on return.
    SingleInstance later;
    return later.acquire(kIdentifier, args, "/w", nullptr);
  }

  static constexpr const char* kIdentifier = "com.quorvane.test";
  // The order of these members matters. runtime_ and folder_ are built from root_, so it comes
  // first, and inbox_ stands before running_ so that it is destroyed after the guard whose
  // callback points to it.
  fs::path root_;
  EnvVar runtime_;
  fs::path folder_;
  Inbox inbox_;
  SingleInstance running_;
};

TEST_F(SingleInstanceTest, LaterLaunchHandsOverToTheRunningOne) {
  start_running();
  EXPECT_EQ(running_.socket_path(), folder_ / "instance.sock");
  EXPECT_EQ(mode_of(folder_), 0700);
  // Notes report what had to be put right, so a fresh folder leaves none.
  EXPECT_TRUE(running_.notes().empty());

  SingleInstance later;
  // The argument with the byte 0xff is not valid UTF-8. It is left out of the hand-over and the
  // others keep their order, so four arguments go in and three arrive.
  EXPECT_EQ(later.acquire(kIdentifier, {"/usr/bin/quorvane", "-x.qvn", "bad\xff.qvn", "d.qvn"}, "/home/u",
                          [](Args, std::string) { FAIL() << "a guard that handed over never listens"; }),
            InstanceRole::HandedOver);
  SingleInstance third;
  // A working folder that is not valid UTF-8 arrives as an empty string, and the launch is still
  // handed over.
  EXPECT_EQ(third.acquire(kIdentifier, {"quorvane", "e.qvn"}, "/w\xff", nullptr), InstanceRole::HandedOver);

  const auto received = inbox_.wait_for(2);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].args, (Args{"/usr/bin/quorvane", "-x.qvn", "d.qvn"}));
  EXPECT_EQ(received[0].cwd, "/home/u");
  EXPECT_EQ(received[1].args, (Args{"quorvane", "e.qvn"}));
  EXPECT_EQ(received[1].cwd, "");
}

TEST_F(SingleInstanceTest, ReleaseRemovesTheSocketSoARestartListensAgain) {
  SingleInstance first;
  ASSERT_EQ(first.acquire(kIdentifier, {}, "/", inbox_.callback()), InstanceRole::Primary);
  first.release();
  // A second release is allowed and changes nothing.
  first.release();
  EXPECT_FALSE(fs::exists(first.socket_path()));

  // first is still in scope here, so it is release, not destruction, that made room for the new
  // primary.
  SingleInstance restarted;
  EXPECT_EQ(restarted.acquire(kIdentifier, {}, "/", inbox_.callback()), InstanceRole::Primary);
}

// What an instance that ended left where the socket goes is ours, in our own folder: it is replaced.
TEST_F(SingleInstanceTest, WhatStandsInTheSocketsPlaceIsReplaced) {
  const fs::path socket_path = folder_ / "instance.sock";
  // Both cases leave something at the path that bind would fail on. Closing a bound socket does
  // not remove its file, and the folder has an entry inside, so removing it takes more than a
  // plain rmdir.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"a socket nobody listens on",
       [&] {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strcpy(address.sun_path, socket_path.c_str());
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
       }},
      {"a folder", [&] { fs::create_directories(socket_path / "inside"); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    // Creates the folder before make runs, because bind cannot create the socket file without its
    // parent.
    ASSERT_TRUE(instance_folder(kIdentifier));
    make();
    Inbox inbox;
    // Destroyed at the end of each round, before its inbox, so the next case starts with nobody
    // listening.
    SingleInstance running;
    ASSERT_EQ(running.acquire(kIdentifier, {}, "/", inbox.callback()), InstanceRole::Primary);
    EXPECT_EQ(later_launch({"quorvane", "a.qvn"}), InstanceRole::HandedOver);
    EXPECT_EQ(inbox.wait_for(1).size(), 1u);
  }
}

// Each line is answered with its reason and leaves the instance listening.
TEST_F(SingleInstanceTest, BadHandOversAreRefusedWithTheirReason) {
  start_running();
  // The 200,000 brackets stay within the byte limit, so the expected answer is that the line is
  // unreadable, not that it is too long. It takes a parser that copes with 100,000 nested levels.
  const std::string deep = "{\"args\":" + std::string(100'000, '[') + std::string(100'000, ']') + ",\"cwd\":\"/\"}\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not json\n", refused(texts::unreadable)},
      {R"({"args":"a.qvn","cwd":"/"})" "\n", refused(texts::unreadable)},
      {deep, refused(texts::unreadable)},
      {std::string(kMaxHandOverBytes + 10, ' '), refused(texts::too_long(kMaxHandOverBytes))},
      {R"({"args":["quorvane","ok.qvn"],"cwd":"/w"})", std::string(texts::reply_taken)},  // ended by the end of stream
  };
  for (const auto& [bytes, expected] : cases) {
    RawClient client(running_.socket_path());
    ASSERT_TRUE(client.connected());
    // The result is not checked, because the instance may refuse an overlong line and close before
    // it has read all of it.
    client.send(bytes);
    client.end();
    EXPECT_EQ(client.answer(), expected) << bytes.substr(0, 60);
  }
  // Only the last case was taken. A refused line that had reached the callback would have arrived
  // earlier and made the count larger than one.
  const auto received = inbox_.wait_for(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].args, (Args{"quorvane", "ok.qvn"}));
}

// A client trickling its line and a crowd of idle ones do not hold a later
// launch, and each of them is answered by the deadline or to make room.
TEST_F(SingleInstanceTest, SlowAndIdleConnectionsDoNotHoldALaterLaunch) {
  start_running();
  std::atomic<bool> trickling = true;
  std::thread trickler([&] {
    RawClient client(running_.socket_path());
    // The text has 31 bytes and no newline. At one byte every 200 ms it takes about 6 seconds to
    // send, unless the instance closes the connection or the test clears the flag first.
    const std::string line = R"({"args":["quorvane"],"cwd":"/"})";
    for (std::size_t i = 0; trickling && i < line.size(); ++i) {
      if (!client.send(line.substr(i, 1))) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  std::vector<std::unique_ptr<RawClient>> idle;
  // Each client connects in its constructor and sends nothing, so all 40 connections have been
  // attempted before the later launch starts.
  for (int i = 0; i < 40; ++i) idle.push_back(std::make_unique<RawClient>(running_.socket_path()));

  EXPECT_EQ(later_launch({"quorvane", "now.qvn"}), InstanceRole::HandedOver);
  const auto received = inbox_.wait_for(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].args, (Args{"quorvane", "now.qvn"}));

  for (auto& client : idle) {
    // Which clients are pushed out and which reach the deadline depends on timing, so either text
    // is accepted.
    const std::string reply = client->answer();
    EXPECT_TRUE(reply == refused(texts::busy) || reply == refused(texts::too_slow)) << reply;
  }
  trickling = false;
  trickler.join();
}

TEST_F(SingleInstanceTest, ALaunchWhoseArgumentsDoNotFitIsRefusedAndSaysWhy) {
  start_running();
  // Each argument has 1,004 bytes, and there is one more than the limit divided by 1,000, so the
  // arguments alone exceed the limit whatever its value.
  const Args many(kMaxHandOverBytes / 1000 + 1, std::string(1000, 'a') + ".qvn");
  SingleInstance later;
  EXPECT_EQ(later.acquire(kIdentifier, many, "/w", nullptr), InstanceRole::Refused);
  EXPECT_EQ(later.refusal(), texts::too_long(kMaxHandOverBytes));

  // A launch with as many documents as a command line can hold does fit.
  const Args command_line_full(2 * 1024 * 1024 / 100, std::string(96, 'b') + ".qvn");
  // 2 MiB divided by 100 gives 20,971 names of 100 bytes. With two quotes and a comma for each,
  // the line grows to about 2.16 million bytes and must still be under the limit.
  EXPECT_EQ(later_launch(command_line_full), InstanceRole::HandedOver);
  // The first entry is the full command line, which also shows that the refused launch never
  // reached the inbox.
  EXPECT_EQ(inbox_.wait_for(1).at(0).args.size(), command_line_full.size());
}

// The running instance is reached through the folder of the temporary folder
// when there is no runtime folder; what is ours there is put right, what is
// another user's is refused and left as it was.
TEST_F(SingleInstanceTest, TheFallbackFolderIsRepairedWhenOursAndRefusedWhenNot) {
  EnvVar no_runtime("XDG_RUNTIME_DIR", nullptr);
  EnvVar temporary("TMPDIR", root_.c_str());
  // The user id is part of the name, so user 1000 gets com.quorvane.test-1000.
  const fs::path folder = root_ / (std::string(kIdentifier) + "-" + std::to_string(::getuid()));
  const fs::path elsewhere = root_ / "elsewhere";
  // Giving an entry to another user takes root, so cases with needs_root are skipped for anyone
  // else.
  const bool root = ::geteuid() == 0;
  const uid_t other = 65534;
  struct Case {
    const char* what;
    bool needs_root;
    // Builds the starting state at the folder's path; usable tells whether the guard should then
    // become primary or stay standalone.
    std::function<void()> make;
    bool usable;
  };
  const std::vector<Case> cases = {
      {"missing", false, [] {}, true},
      {"a symbolic link of ours", false, [&] { fs::create_directory_symlink(elsewhere, folder); }, true},
      {"a file of ours", false, [&] { std::ofstream(folder.string()) << "x"; }, true},
      {"a folder of ours open to everyone", false,
       [&] {
         // The umask narrows the mode of a new folder, so chmod follows to get exactly 0777.
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0777);
         // As root, a lock file owned by another user is added, and the guard must still become
         // primary.
         if (::geteuid() == 0) {
           std::ofstream((folder / "instance.lock").string()) << "";
           ASSERT_EQ(::chown((folder / "instance.lock").c_str(), other, other), 0);
         }
       },
       true},
      {"a folder of another user", true,
       [&] {
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0777);
         ASSERT_EQ(::chown(folder.c_str(), other, other), 0);
       },
       false},
      {"a symbolic link of another user", true,
       [&] {
         fs::create_directory_symlink(elsewhere, folder);
         // lchown changes the owner of the link; chown would follow it and change elsewhere
         // instead.
         ASSERT_EQ(::lchown(folder.c_str(), other, other), 0);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && !root) continue;
    // remove_all on a link removes the link and leaves its target alone.
    fs::remove_all(folder);
    fs::remove_all(elsewhere);
    fs::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0755);
    c.make();
    struct stat before {};
    ::lstat(folder.c_str(), &before);

    Inbox inbox;
    SingleInstance guard;
    const InstanceRole role = guard.acquire(kIdentifier, {}, "/", inbox.callback());
    if (c.usable) {
      EXPECT_EQ(role, InstanceRole::Primary);
      EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
      EXPECT_EQ(mode_of(folder), 0700);
      // Creating a missing folder is silent, while each repair leaves a note. The check compares
      // the label, so renaming the "missing" case means changing it here too.
      EXPECT_EQ(guard.notes().empty(), std::string(c.what) == "missing");
      EXPECT_EQ(later_launch({"quorvane"}), InstanceRole::HandedOver);
      EXPECT_EQ(inbox.wait_for(1).size(), 1u);
    } else {
      EXPECT_EQ(role, InstanceRole::Standalone);
      ASSERT_EQ(guard.notes().size(), 1u);
      EXPECT_EQ(guard.notes()[0], texts::not_listening(texts::foreign_entry(folder, other)));
      struct stat after {};
      ::lstat(folder.c_str(), &after);
      EXPECT_EQ(after.st_mode, before.st_mode) << "never changed";
      EXPECT_EQ(after.st_uid, other);
    }
    // A guard that had gone through the link would have left its files in elsewhere or changed its
    // mode from 0755 to 0700.
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "a link is never followed";
    EXPECT_EQ(mode_of(elsewhere), 0755);
  }
}

TEST(SingleInstancePeer, OnlyPeersOfTheSameUserAreTrusted) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  // Both ends of the pair belong to this process, so the peer is the current user. The next user
  // id stands for somebody else without a second account.
  EXPECT_TRUE(peer_is_user(fds[0], ::getuid()));
  EXPECT_FALSE(peer_is_user(fds[0], ::getuid() + 1));
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(SingleInstanceMessage, ParsesOnlyTheHandOverShape) {
  const auto parsed = parse_hand_over(hand_over_line({"quorvane", "a \"b\".qvn"}, "/w"));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->args, (Args{"quorvane", "a \"b\".qvn"}));
  EXPECT_EQ(parsed->cwd, "/w");
  // Key order does not matter, an empty argument list is valid and unknown keys are ignored.
  EXPECT_TRUE(parse_hand_over(R"({"cwd":"/","args":[],"extra":1})"));

  // One argument that is not a string rejects the whole line instead of being dropped, and cwd has
  // to be present and a string.
  for (const char* line : {R"({"args":["a",1],"cwd":"/"})", R"({"args":["a"]})", R"({"args":["a"],"cwd":null})",
                           R"([["a"],"/"])", "", "{"}) {
    EXPECT_FALSE(parse_hand_over(line)) << line;
  }
}

// The real program as a later launch: it hands over and ends with 0, or, when
// the running instance refuses, says why on standard error and in its log and
// ends with 1, without a window.
class LaterProgramTest : public SingleInstanceTest {
 protected:
  // The real program acquires its own identifier, so these tests listen under this one instead of
  // kIdentifier.
  static constexpr const char* kProgramIdentifier = "com.quorvane";

  int run_later(const Args& args, std::string& output) {
    const fs::path out = root_ / "later.out";
    // The runtime folder leads the program to the socket of this test, and the state folder puts
    // its logs below root_, where they can be read back and are removed with it.
    const int status = test::run_process(args, out.string(),
                                         {"XDG_RUNTIME_DIR=" + root_.string(), "XDG_STATE_HOME=" + (root_ / "state").string(),
                                          "DISPLAY=:none"});
    output = read_file(out);
    return status;
  }
};

TEST_F(LaterProgramTest, HandsOverAndEndsWithZero) {
  Inbox inbox;
  SingleInstance running;
  ASSERT_EQ(running.acquire(kProgramIdentifier, {}, "/", inbox.callback()), InstanceRole::Primary);
  std::string output;
  EXPECT_EQ(run_later({QUORVANE_HOST_BINARY, "a.qvn"}, output), 0) << output;
  const auto received = inbox.wait_for(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].args, (Args{QUORVANE_HOST_BINARY, "a.qvn"}));
  EXPECT_EQ(received[0].cwd, fs::current_path().string());
}

TEST_F(LaterProgramTest, RefusedSaysWhyAndEndsWithOne) {
  const auto folder = instance_folder(kProgramIdentifier);
  ASSERT_TRUE(folder) << folder.error();
  // The test plays the running instance itself, so that it can refuse a well-formed line with a
  // reason of its own.
  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, (folder.value().path / kInstanceSocketName).c_str());
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening starts before the program does, so its connection is queued even when the thread has
  // not reached accept yet.
  ASSERT_EQ(::listen(server, 4), 0);
  std::thread refusing([server] {
    const int fd = ::accept(server, nullptr, nullptr);
    char c;
    // The whole line is read before the reply goes out, so the program has finished sending when
    // it is refused.
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n') {
    }
    const std::string reply = refused("the test refuses it") + "\n";
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(fd);
  });
  std::string output;
  EXPECT_EQ(run_later({QUORVANE_HOST_BINARY, "a.qvn"}, output), 1) << output;
  refusing.join();
  ::close(server);
  const std::string text = texts::not_handed_over("the test refuses it");
  EXPECT_NE(output.find(text), std::string::npos) << output;
  // The same text must stand in both log files, marked as an error.
  for (const char* file : {"logs.log", "Quorvane.log"})
    EXPECT_NE(read_file(root_ / "state" / kProgramIdentifier / "logs" / file).find("[ERROR] " + text), std::string::npos)
        << file;
}

}  // namespace
}  // namespace quorvane::shell
