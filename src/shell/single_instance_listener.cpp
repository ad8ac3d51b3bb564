/*
 * Serves later launches on one thread with non-blocking sockets. Each pass of serve_hand_overs
 * polls the listening socket, the wake descriptor and the open peers, reads what has arrived,
 * refuses peers past their deadline, and accepts new ones last. A peer gathers bytes until its
 * line is complete; the line is then parsed, answered and passed to the callback on this same
 * thread. Closing a peer marks it finished, and finished peers are erased only after the read
 * loop, since the poll entries are matched to peers by position.
 */
#include "shell/single_instance_listener.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "shell/log.hpp"
#include "shell/single_instance.hpp"
#include "shell/single_instance_texts.hpp"
#include "shell/timing.hpp"

namespace quorvane::shell {
namespace {

namespace texts = single_instance_texts;
using Clock = std::chrono::steady_clock;

struct Peer {
  int fd = -1;
  Clock::time_point deadline;
  std::string data;
  bool finished = false;
};

void answer(Peer& peer, std::string_view reply) {
  std::string line(reply);
  line += '\n';
  // Best effort: a peer that has gone or does not read loses its answer.
  [[maybe_unused]] auto sent = ::send(peer.fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::close(peer.fd);
  peer.fd = -1;
  peer.finished = true;
}

void refuse(Peer& peer, std::string_view why) {
  log::warn(texts::target, texts::dropped(why));
  answer(peer, std::string(texts::reply_refused_prefix) + std::string(why));
}

// The answer goes out before the callback runs, so the later launch does not wait for the
// callback's work. A line that cannot be parsed is refused and never reaches it.
void finish(Peer& peer, std::string_view line, const std::function<void(HandOver)>& on_hand_over) {
  auto hand_over = parse_hand_over(line);
  if (!hand_over) return refuse(peer, texts::unreadable);
  answer(peer, texts::reply_taken);
  if (on_hand_over) on_hand_over(std::move(*hand_over));
}

// Reads what the peer has sent so far; a newline or the end of the stream ends its line.
void read_from(Peer& peer, const std::function<void(HandOver)>& on_hand_over) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(peer.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      ::close(peer.fd);
      peer.fd = -1;
      peer.finished = true;
      return;
    }
    if (n == 0) {
      // A stream that ends without any bytes gets no answer; one that ends after some bytes is
      // treated as a complete line.
      if (peer.data.empty()) {
        ::close(peer.fd);
        peer.fd = -1;
        peer.finished = true;
        return;
      }
      const std::string line = std::move(peer.data);
      return finish(peer, line, on_hand_over);
    }
    const std::size_t start = peer.data.size();
    peer.data.append(buffer, static_cast<std::size_t>(n));
    // Only the new bytes are searched, as earlier chunks held no newline. A line may hold up to
    // 8388608 bytes before its newline; bytes after the newline are dropped.
    const auto newline = peer.data.find('\n', start);
    if (newline != std::string::npos && newline <= kMaxHandOverBytes) {
      peer.data.resize(newline);
      const std::string line = std::move(peer.data);
      return finish(peer, line, on_hand_over);
    }
    if (peer.data.size() > kMaxHandOverBytes) return refuse(peer, texts::too_long(kMaxHandOverBytes));
  }
}

void accept_waiting(int listen_fd, std::vector<Peer>& peers) {
  for (;;) {
    const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // Out of descriptors or memory: the waiting launch stays queued; try again shortly.
      if (errno != EAGAIN && errno != EWOULDBLOCK) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return;
    }
    if (!peer_is_user(fd, ::getuid())) {
      log::warn(texts::target, texts::refused_other_user);
      ::close(fd);
      continue;
    }
    if (peers.size() >= kMaxHandOverPeers) {
      // New peers go to the back and erase_if keeps the order, so the first unfinished one is the
      // oldest. Refusing it brings 16 peers down to 15 before the new one is added.
      auto oldest = std::find_if(peers.begin(), peers.end(), [](const Peer& p) { return !p.finished; });
      if (oldest != peers.end()) refuse(*oldest, texts::busy);
      std::erase_if(peers, [](const Peer& p) { return p.finished; });
    }
    peers.push_back(Peer{fd, Clock::now() + timing::hand_over_deadline, {}, false});
  }
}

int poll_timeout(const std::vector<Peer>& peers) {
  if (peers.empty()) return -1;
  // Peers are kept in arrival order, so the first has the earliest deadline.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(peers.front().deadline - Clock::now());
  // The cast cuts fractions off, so 0.4 ms left would become 0 and poll would return at once, over
  // and over. One more millisecond makes it wake after the deadline; a deadline already past gives
  // 1.
  return static_cast<int>(std::max<long long>(0, left.count()) + 1);
}

}  // namespace

void serve_hand_overs(int listen_fd, int wake_fd, const std::function<void(HandOver)>& on_hand_over) {
  ::fcntl(listen_fd, F_SETFL, ::fcntl(listen_fd, F_GETFL) | O_NONBLOCK);
  std::vector<Peer> peers;
  std::vector<pollfd> fds;
  for (;;) {
    fds.assign({{listen_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}});
    // Peer i sits at fds[i + 2], so peers must not be erased or added before the read loop below
    // is done.
    for (const Peer& peer : peers) fds.push_back({peer.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), poll_timeout(peers)) < 0) {
      if (errno == EINTR) continue;
      log::warn(texts::target, texts::stopped(std::strerror(errno)));
      break;
    }
    if (fds[1].revents != 0) break;
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      log::warn(texts::target, texts::stopped("the socket failed"));
      break;
    }
    for (std::size_t i = 0; i < peers.size(); ++i)
      if (fds[i + 2].revents != 0) read_from(peers[i], on_hand_over);
    // Deadlines are checked after reading, so a line that is complete by now is still taken.
    const auto now = Clock::now();
    for (Peer& peer : peers)
      if (!peer.finished && peer.deadline <= now) refuse(peer, texts::too_slow);
    std::erase_if(peers, [](const Peer& p) { return p.finished; });
    if (fds[0].revents & POLLIN) accept_waiting(listen_fd, peers);
  }
  for (Peer& peer : peers)
    if (peer.fd >= 0) ::close(peer.fd);
}

}  // namespace quorvane::shell
