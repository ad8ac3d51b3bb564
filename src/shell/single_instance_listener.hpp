#pragma once
// The running instance's side of the hand-over: one poll loop that serves
// every later launch on its own, each within its own deadline, and answers
// each one whether its arguments were taken.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::shell {

struct HandOver {
  std::vector<std::string> args;
  std::string cwd;
};

// The longest hand-over line: the arguments of a real launch (at most a few
// MiB on Linux, with JSON escaping) fit.
inline constexpr std::size_t kMaxHandOverBytes = 8 << 20;
// Connections served at once; when more come, the oldest is refused as busy.
inline constexpr std::size_t kMaxHandOverPeers = 16;

// Accepts on listen_fd (made non-blocking here) until wake_fd becomes
// readable; each readable hand-over is answered and then passed on. Peers of
// another user are refused unanswered.
void serve_hand_overs(int listen_fd, int wake_fd, const std::function<void(HandOver)>& on_hand_over);

}  // namespace quorvane::shell
