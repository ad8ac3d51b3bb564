#pragma once
// Single-instance guard. The running instance of a user listens on a Unix
// socket in a private folder ($XDG_RUNTIME_DIR/<identifier>/, or a 0700 folder
// of the user's own under the temporary folder); a later launch connects,
// hands over its arguments and working folder as one JSON line
// {"args":[...],"cwd":"..."} and ends.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/result.hpp"

namespace quorvane::shell {

enum class InstanceRole {
  Primary,     // listening; later launches reach on_hand_over
  HandedOver,  // a running instance has the arguments; the caller ends with status 0
  Standalone,  // no instance reached and none listening; start normally
};

class SingleInstance {
 public:
  // Runs on the listener thread, once per later launch.
  using OnHandOver = std::function<void(std::vector<std::string> args, std::string cwd)>;

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Called once per guard. Arguments that are not valid UTF-8 are left out of
  // a hand-over, and a working folder that is not is sent as "".
  InstanceRole acquire(const std::string& identifier, const std::vector<std::string>& args,
                       const std::string& cwd, OnHandOver on_hand_over);

  // Stops listening and removes the socket, so that a restarted program
  // becomes the running instance. Safe to call more than once.
  void release();

  // Where the socket lies once acquire has found the folder.
  const std::filesystem::path& socket_path() const { return socket_path_; }

 private:
  void listen_loop();

  std::mutex mutex_;
  bool acquired_ = false;
  bool listening_ = false;
  int listen_fd_ = -1;
  int wake_fd_ = -1;
  std::filesystem::path socket_path_;
  dev_t socket_device_ = 0;
  ino_t socket_inode_ = 0;
  OnHandOver on_hand_over_;
  std::thread listener_;
};

struct HandOver {
  std::vector<std::string> args;
  std::string cwd;
};

inline constexpr std::size_t kMaxHandOverBytes = 1 << 20;

// The folder that holds the socket, created 0700 when missing; an error when
// it is not a private folder of this user.
Result<std::filesystem::path> instance_folder(const std::string& identifier);

// A real directory (not a symbolic link) owned by owner with mode 0700.
Result<void> check_private_folder(const std::filesystem::path& folder, uid_t owner);

// The connected peer of a Unix socket runs as uid.
bool peer_is_user(int fd, uid_t uid);

std::string hand_over_line(const std::vector<std::string>& args, const std::string& cwd);

// Nothing unless the line is a JSON object with "args" (array of strings)
// and "cwd" (string).
std::optional<HandOver> parse_hand_over(std::string_view line);

}  // namespace quorvane::shell
