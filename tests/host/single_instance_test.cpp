#include "shell/single_instance.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace quorvane::shell {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Collects hand-overs from the listener thread.
class Inbox {
 public:
  SingleInstance::OnHandOver callback() {
    return [this](Args args, std::string cwd) {
      std::lock_guard lock(mutex_);
      received_.push_back({std::move(args), std::move(cwd)});
      changed_.notify_all();
    };
  }

  std::vector<HandOver> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return received_.size() >= count; });
    return received_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<HandOver> received_;
};

class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  SingleInstanceTest()
      : root_(make_root()), runtime_("XDG_RUNTIME_DIR", root_.c_str()), folder_(root_ / kIdentifier) {}
  ~SingleInstanceTest() override { fs::remove_all(root_); }

  static fs::path make_root() {
    std::string pattern = (fs::temp_directory_path() / "single-instance-XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }

  static mode_t mode_of(const fs::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
  }

  // Sends raw bytes to the listening socket, as a foreign launch would.
  static void send_raw(const fs::path& socket_path, const std::string& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::close(fd);
  }

  static constexpr const char* kIdentifier = "com.quorvane.test";
  fs::path root_;
  EnvVar runtime_;
  fs::path folder_;
  Inbox inbox_;
};

TEST_F(SingleInstanceTest, LaterLaunchHandsOverToTheRunningOne) {
  SingleInstance running;
  ASSERT_EQ(running.acquire(kIdentifier, {"/usr/bin/quorvane"}, "/", inbox_.callback()), InstanceRole::Primary);
  EXPECT_EQ(running.socket_path(), folder_ / "instance.sock");
  EXPECT_EQ(mode_of(folder_), 0700);

  SingleInstance later;
  EXPECT_EQ(later.acquire(kIdentifier, {"/usr/bin/quorvane", "-x.qvn", "bad\xff.qvn", "d.qvn"}, "/home/u",
                          [](Args, std::string) { FAIL() << "a guard that handed over never listens"; }),
            InstanceRole::HandedOver);
  SingleInstance third;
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
  first.release();
  EXPECT_FALSE(fs::exists(first.socket_path()));

  SingleInstance restarted;
  EXPECT_EQ(restarted.acquire(kIdentifier, {}, "/", inbox_.callback()), InstanceRole::Primary);
}

TEST_F(SingleInstanceTest, StaleSocketIsReplaced) {
  ASSERT_TRUE(instance_folder(kIdentifier));
  const fs::path socket_path = folder_ / "instance.sock";
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);  // an instance that ended without removing its socket
  }
  ASSERT_TRUE(fs::exists(socket_path));

  SingleInstance running;
  ASSERT_EQ(running.acquire(kIdentifier, {}, "/", inbox_.callback()), InstanceRole::Primary);
  SingleInstance later;
  EXPECT_EQ(later.acquire(kIdentifier, {"quorvane", "a.qvn"}, "/w", nullptr), InstanceRole::HandedOver);
  EXPECT_EQ(inbox_.wait_for(1).size(), 1u);
}

TEST_F(SingleInstanceTest, UnreadableHandOversAreDropped) {
  SingleInstance running;
  ASSERT_EQ(running.acquire(kIdentifier, {}, "/", inbox_.callback()), InstanceRole::Primary);
  send_raw(running.socket_path(), "not json\n");
  send_raw(running.socket_path(), R"({"args":"a.qvn","cwd":"/"})" "\n");
  send_raw(running.socket_path(), std::string(kMaxHandOverBytes + 10, ' '));
  send_raw(running.socket_path(), R"({"args":["quorvane","ok.qvn"],"cwd":"/w"})" "\n");

  const auto received = inbox_.wait_for(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].args, (Args{"quorvane", "ok.qvn"}));
}

TEST_F(SingleInstanceTest, WithoutRuntimeFolderAPrivateTemporaryFolderIsUsed) {
  EnvVar no_runtime("XDG_RUNTIME_DIR", nullptr);
  EnvVar temporary("TMPDIR", root_.c_str());
  const auto folder = instance_folder(kIdentifier);
  ASSERT_TRUE(folder) << folder.error();
  EXPECT_EQ(folder.value(), root_ / (std::string(kIdentifier) + "-" + std::to_string(::getuid())));
  EXPECT_EQ(mode_of(folder.value()), 0700);
}

TEST_F(SingleInstanceTest, FolderOpenToOthersIsRefused) {
  ASSERT_TRUE(instance_folder(kIdentifier));
  ::chmod(folder_.c_str(), 0755);
  EXPECT_FALSE(instance_folder(kIdentifier));
  SingleInstance guard;
  EXPECT_EQ(guard.acquire(kIdentifier, {}, "/", inbox_.callback()), InstanceRole::Standalone);
  EXPECT_FALSE(fs::exists(folder_ / "instance.sock"));
}

TEST_F(SingleInstanceTest, SymbolicLinkInPlaceOfTheFolderIsRefused) {
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directory(elsewhere);
  ::chmod(elsewhere.c_str(), 0700);
  fs::create_directory_symlink(elsewhere, folder_);
  EXPECT_FALSE(check_private_folder(folder_, ::getuid()));
  EXPECT_TRUE(check_private_folder(elsewhere, ::getuid()));
}

TEST_F(SingleInstanceTest, FolderOfAnotherUserIsRefused) {
  const fs::path folder = root_ / "theirs";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0700);
  EXPECT_FALSE(check_private_folder(folder, ::getuid() + 1));
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(check_private_folder(folder, 0));
  }
}

TEST(SingleInstancePeer, OnlyPeersOfTheSameUserAreTrusted) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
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
  EXPECT_TRUE(parse_hand_over(R"({"cwd":"/","args":[],"extra":1})"));

  for (const char* line : {R"({"args":["a",1],"cwd":"/"})", R"({"args":["a"]})", R"({"args":["a"],"cwd":null})",
                           R"([["a"],"/"])", "", "{"}) {
    EXPECT_FALSE(parse_hand_over(line)) << line;
  }
}

}  // namespace
}  // namespace quorvane::shell
