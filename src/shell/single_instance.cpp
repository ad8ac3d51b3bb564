/*
 * Lets one process per identifier listen on a Unix socket while later launches pass it their
 * arguments. Under a file lock, acquire first tries to connect: if someone answers, it sends one
 * JSON line and waits for the verdict; if not, it clears the place, binds and starts the listener
 * thread. When the set-up cannot be completed, the process runs standalone and the reason is kept
 * as a note. release reverses the listening in a fixed order: remove the socket, wake the thread,
 * join it, then close the descriptors.
 */
#include "shell/single_instance.hpp"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "shell/json.hpp"
#include "shell/single_instance_folder.hpp"
#include "shell/single_instance_texts.hpp"
#include "shell/timing.hpp"

namespace quorvane::shell {
namespace {

namespace texts = single_instance_texts;
using Clock = std::chrono::steady_clock;

// Owns one descriptor, with -1 for none, so that each early return in acquire closes what was
// opened so far. Copying is barred because two owners would close the same number twice.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::string errno_text(int error) { return std::strerror(error); }

// The length is explicit, so a zero byte inside the text makes it invalid instead of ending it.
bool is_valid_utf8(std::string_view text) { return g_utf8_validate_len(text.data(), text.size(), nullptr); }

// Waits until fd is ready for events (or has failed) before the deadline.
bool wait_ready(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    // Recomputed on each round, so interruptions by signals cannot stretch the wait beyond the
    // deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Also keeps a negative timeout from poll, which would take it as waiting without end.
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left));
    // True for an error or a hang-up too; the send or read that follows finds out which.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// Sends the line and reads the one-line answer, both within one bound.
// Nothing when the running instance took the hand-over, else why not.
std::optional<std::string> hand_over_to(int fd, std::string_view line) {
  // One deadline serves both sending and reading, so a slow send leaves less time for the answer.
  const auto deadline = Clock::now() + timing::hand_over_answer_bound;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  while (!line.empty()) {
    if (!wait_ready(fd, POLLOUT, deadline)) return std::string(texts::no_answer);
    // Without MSG_NOSIGNAL, a listener that has closed the connection would end this process with
    // SIGPIPE.
    const ssize_t n = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      break;  // closed by the instance: its answer says why
    }
    // A send may take only part: of 300 bytes with 200 taken, the last 100 go in the next round.
    line.remove_prefix(static_cast<std::size_t>(n));
  }
  std::string reply;
  char buffer[512];
  for (;;) {
    if (!wait_ready(fd, POLLIN, deadline)) return std::string(texts::no_answer);
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(n));
    if (const auto newline = reply.find('\n'); newline != std::string::npos) {
      reply.resize(newline);
      break;
    }
    // Bounds an answer that never sends a newline: reading stops once more than 4096 bytes are
    // held, at most 4608 with this buffer.
    if (reply.size() > 4096) break;
  }
  if (reply == texts::reply_taken) return std::nullopt;
  if (reply.starts_with(texts::reply_refused_prefix)) return reply.substr(texts::reply_refused_prefix.size());
  if (reply.empty()) return std::string(texts::closed_without_answer);
  return texts::unexpected_answer(reply);
}

}  // namespace

bool peer_is_user(int fd, uid_t uid) {
  ucred cred{};
  socklen_t size = sizeof cred;
  // The kernel supplies these credentials, not the peer. A failed query counts as a different
  // user.
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred && cred.uid == uid;
}

std::string hand_over_line(const std::vector<std::string>& args, const std::string& cwd) {
  Json kept = Json::array();
  // JSON text must be valid Unicode, so an argument that is not valid UTF-8 is left out and the
  // others keep their order.
  for (const std::string& arg : args)
    if (is_valid_utf8(arg)) kept.push_back(arg);
  Json message = Json::object();
  message["args"] = std::move(kept);
  message["cwd"] = is_valid_utf8(cwd) ? cwd : std::string();
  // Newlines inside strings are escaped by the dump, so the one added here is the only one and
  // marks the end: {"args":["a"],"cwd":"/tmp"} and a newline.
  return message.dump() + "\n";
}

std::optional<HandOver> parse_hand_over(std::string_view line) {
  const Json message = parse_json(line);
  if (!message.is_object()) return std::nullopt;
  const auto args = message.find("args");
  const auto cwd = message.find("cwd");
  if (args == message.end() || !args->is_array() || cwd == message.end() || !cwd->is_string())
    return std::nullopt;
  HandOver hand_over;
  for (const Json& arg : *args) {
    // One argument of another type rejects the whole message, so the hook never sees a shortened
    // list.
    if (!arg.is_string()) return std::nullopt;
    hand_over.args.push_back(arg.get<std::string>());
  }
  hand_over.cwd = cwd->get<std::string>();
  return hand_over;
}

// Called with mutex_ held. The reason joins the notes, which the owner can log later.
InstanceRole SingleInstance::standalone(std::string why) {
  notes_.push_back(texts::not_listening(why));
  return InstanceRole::Standalone;
}

InstanceRole SingleInstance::acquire(const std::string& identifier, const std::vector<std::string>& args,
                                     const std::string& cwd, OnHandOver on_hand_over) {
  std::lock_guard guard(mutex_);
  // A repeated call tries nothing again and only tells whether this object is listening now.
  if (acquired_) return listening_ ? InstanceRole::Primary : InstanceRole::Standalone;
  acquired_ = true;

  auto folder = instance_folder(identifier);
  if (!folder) return standalone(folder.error());
  notes_ = std::move(folder.value().repairs);
  socket_path_ = folder.value().path / kInstanceSocketName;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Equal is too long as well, since the terminating zero needs a place: with the 108 bytes of
  // Linux, 107 characters fit.
  if (socket_path_.native().size() >= sizeof address.sun_path)
    return standalone("the socket path is too long: " + socket_path_.string());
  std::memcpy(address.sun_path, socket_path_.c_str(), socket_path_.native().size() + 1);
  const auto* raw_address = reinterpret_cast<const sockaddr*>(&address);

  // Two launches at once must not both find no instance and both listen.
  const auto lock_path = folder.value().path / kInstanceLockName;
  // The lock is held until this descriptor closes, on return or at the reset below. O_NOFOLLOW
  // refuses a symbolic link in the lock file's place.
  UniqueFd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock || ::flock(lock.get(), LOCK_EX) != 0)
    return standalone("cannot lock " + lock_path.string() + ": " + errno_text(errno));

  UniqueFd client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!client) return standalone(errno_text(errno));
  // Bounds the connect when the instance's queue is full.
  const auto bound = std::chrono::duration_cast<std::chrono::seconds>(timing::hand_over_deadline);
  const timeval timeout{static_cast<time_t>(bound.count()), 0};
  ::setsockopt(client.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(client.get(), raw_address, sizeof address) == 0) {
    // An instance exists, so the decision is made; other launches need not wait while this one
    // talks to it.
    lock.reset();
    // Checked before sending, so the arguments do not go to another user's process.
    if (!peer_is_user(client.get(), ::getuid())) return standalone(std::string(texts::listener_not_ours));
    const std::string line = hand_over_line(args, cwd);
    // The limit applies to the JSON alone, hence the newline is taken off the count.
    if (line.size() - 1 > kMaxHandOverBytes) {
      refusal_ = texts::too_long(kMaxHandOverBytes);
      return InstanceRole::Refused;
    }
    auto refused = hand_over_to(client.get(), line);
    if (!refused) return InstanceRole::HandedOver;
    refusal_ = std::move(*refused);
    return InstanceRole::Refused;
  }
  // These two mean a socket file without a listener, or no file at all. After any other error an
  // instance may still be there, so its socket is left alone.
  if (errno != ECONNREFUSED && errno != ENOENT)
    return standalone("cannot reach a running instance: " + errno_text(errno));
  client.reset();

  // No instance answers: what lies at the socket's place is stale. Our own
  // folder holds it, so a folder left there is removed too.
  struct stat stale {};
  // lstat looks at a symbolic link itself, not at its target. A leftover socket is removed without
  // a note; anything else is noted.
  if (::lstat(socket_path_.c_str(), &stale) == 0) {
    std::error_code ec;
    std::filesystem::remove_all(socket_path_, ec);
    if (ec) return standalone("cannot remove " + socket_path_.string() + ": " + ec.message());
    if (!S_ISSOCK(stale.st_mode)) notes_.push_back(texts::removed_stale(socket_path_));
  }
  UniqueFd server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC));
  struct stat st {};
  if (!server || !wake || ::bind(server.get(), raw_address, sizeof address) != 0 ||
      ::listen(server.get(), SOMAXCONN) != 0 || ::stat(socket_path_.c_str(), &st) != 0)
    return standalone(errno_text(errno));
  // Device and inode identify the very file bound here, so release can recognise it later.
  socket_device_ = st.st_dev;
  socket_inode_ = st.st_ino;
  // Ownership leaves the local guards only now that each step has succeeded; before this, a return
  // closes both.
  listen_fd_ = server.release();
  wake_fd_ = wake.release();
  listening_ = true;
  listener_ = std::thread([this, on_hand_over = std::move(on_hand_over)] {
    serve_hand_overs(listen_fd_, wake_fd_, [&on_hand_over](HandOver hand_over) {
      if (on_hand_over) on_hand_over(std::move(hand_over.args), std::move(hand_over.cwd));
    });
  });
  return InstanceRole::Primary;
}

void SingleInstance::release() {
  // The thread is moved out under the lock but joined outside it, so a callback that needs mutex_
  // can still finish.
  std::thread listener;
  {
    std::lock_guard guard(mutex_);
    if (!listening_) return;
    listening_ = false;
    struct stat st {};
    // Another instance may have put its own socket at this path meanwhile; only the file bound by
    // this object is removed.
    if (::stat(socket_path_.c_str(), &st) == 0 && st.st_dev == socket_device_ && st.st_ino == socket_inode_)
      ::unlink(socket_path_.c_str());
    const std::uint64_t one = 1;
    // Makes the eventfd readable, which is the signal for the listener loop to end.
    [[maybe_unused]] auto written = ::write(wake_fd_, &one, sizeof one);
    listener = std::move(listener_);
  }
  if (listener.get_id() == std::this_thread::get_id()) {
    // Released from on_hand_over: the loop ends when the callback returns;
    // the guard must outlive it.
    listener.detach();
    return;
  }
  // The descriptors close only after the join. Closed earlier, their numbers could be reused while
  // the loop still waits on them.
  if (listener.joinable()) listener.join();
  std::lock_guard guard(mutex_);
  ::close(listen_fd_);
  ::close(wake_fd_);
  listen_fd_ = wake_fd_ = -1;
}

// Destroying a std::thread that is still joinable would terminate the process; release leaves none
// behind and does nothing when not listening.
SingleInstance::~SingleInstance() { release(); }

}  // namespace quorvane::shell
