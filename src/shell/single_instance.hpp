#pragma once
// Single-instance guard. The running instance of a user listens on a Unix
// socket in a private folder (single_instance_folder.hpp); a later launch
// connects, hands over its arguments and working folder as one JSON line
// {"args":[...],"cwd":"..."} and waits for the one-line answer: "ok", or
// "refused: " and the reason.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/result.hpp"
#include "shell/single_instance_listener.hpp"

namespace quorvane::shell {

enum class InstanceRole {
  Primary,     // listening; later launches reach on_hand_over
  HandedOver,  // the running instance took the arguments; the caller ends with status 0
  Refused,     // a running instance answers but did not take them (refusal()); the caller ends with a failure
  Standalone,  // no instance can be reached and none listens (notes() says why); start normally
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
  // a hand-over, and a working folder that is not is sent as "". Logs nothing:
  // it runs before logging is set up; notes() and refusal() hold what to say.
  InstanceRole acquire(const std::string& identifier, const std::vector<std::string>& args,
                       const std::string& cwd, OnHandOver on_hand_over);

  // Stops listening and removes the socket, so that a restarted program
  // becomes the running instance. Safe to call more than once.
  void release();

  // Where the socket lies once acquire has found the folder.
  const std::filesystem::path& socket_path() const { return socket_path_; }
  // Repairs made and reasons for not listening, found by acquire.
  const std::vector<std::string>& notes() const { return notes_; }
  // Why the running instance did not take the hand-over (role Refused).
  const std::string& refusal() const { return refusal_; }

 private:
  InstanceRole standalone(std::string why);

  std::mutex mutex_;
  bool acquired_ = false;
  bool listening_ = false;
  int listen_fd_ = -1;
  int wake_fd_ = -1;
  std::filesystem::path socket_path_;
  dev_t socket_device_ = 0;
  ino_t socket_inode_ = 0;
  std::vector<std::string> notes_;
  std::string refusal_;
  std::thread listener_;
};

// The connected peer of a Unix socket runs as uid.
bool peer_is_user(int fd, uid_t uid);

std::string hand_over_line(const std::vector<std::string>& args, const std::string& cwd);

// Nothing unless the line is a JSON object with "args" (array of strings)
// and "cwd" (string), nested no deeper than the bound of parse_json.
std::optional<HandOver> parse_hand_over(std::string_view line);

}  // namespace quorvane::shell
