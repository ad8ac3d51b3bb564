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
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "shell/json.hpp"
#include "shell/log.hpp"

namespace quorvane::shell {
namespace {

constexpr std::string_view kTarget = "quorvane::shell::single_instance";
constexpr const char* kSocketName = "instance.sock";
constexpr const char* kLockName = "instance.lock";
// Bounds every wait on a peer: connecting, sending, reading one hand-over.
constexpr int kPeerTimeoutSeconds = 5;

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

bool is_valid_utf8(std::string_view text) { return g_utf8_validate_len(text.data(), text.size(), nullptr); }

void set_peer_timeouts(int fd) {
  const timeval timeout{kPeerTimeoutSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// One line, without its newline; end of stream also ends the line.
std::optional<std::string> read_line(int fd) {
  std::string data;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) return data.empty() || data.size() > kMaxHandOverBytes ? std::nullopt : std::optional(data);
    const std::size_t start = data.size();
    data.append(buffer, static_cast<std::size_t>(n));
    if (const auto newline = data.find('\n', start); newline != std::string::npos) {
      if (newline > kMaxHandOverBytes) return std::nullopt;
      data.resize(newline);
      return data;
    }
    if (data.size() > kMaxHandOverBytes) return std::nullopt;
  }
}

}  // namespace

Result<void> check_private_folder(const std::filesystem::path& folder, uid_t owner) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return fail("cannot read " + folder.string() + ": " + errno_text(errno));
  if (!S_ISDIR(st.st_mode)) return fail(folder.string() + " is not a folder");
  if (st.st_uid != owner) return fail(folder.string() + " belongs to another user");
  if ((st.st_mode & 0777) != 0700) return fail(folder.string() + " is open to other users");
  return {};
}

Result<std::filesystem::path> instance_folder(const std::string& identifier) {
  std::filesystem::path folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    folder = std::filesystem::path(runtime) / identifier;
  } else {
    std::error_code ec;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (ec) temporary = "/tmp";
    folder = temporary / (identifier + "-" + std::to_string(::getuid()));
  }
  if (::mkdir(folder.c_str(), 0700) == 0) {
    ::chmod(folder.c_str(), 0700);  // whatever the umask
  } else if (errno != EEXIST) {
    return fail("cannot create " + folder.string() + ": " + errno_text(errno));
  }
  if (auto checked = check_private_folder(folder, ::getuid()); !checked) return fail(checked.error());
  return folder;
}

bool peer_is_user(int fd, uid_t uid) {
  ucred cred{};
  socklen_t size = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred && cred.uid == uid;
}

std::string hand_over_line(const std::vector<std::string>& args, const std::string& cwd) {
  Json kept = Json::array();
  for (const std::string& arg : args)
    if (is_valid_utf8(arg)) kept.push_back(arg);
  Json message = Json::object();
  message["args"] = std::move(kept);
  message["cwd"] = is_valid_utf8(cwd) ? cwd : std::string();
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
    if (!arg.is_string()) return std::nullopt;
    hand_over.args.push_back(arg.get<std::string>());
  }
  hand_over.cwd = cwd->get<std::string>();
  return hand_over;
}

InstanceRole SingleInstance::acquire(const std::string& identifier, const std::vector<std::string>& args,
                                     const std::string& cwd, OnHandOver on_hand_over) {
  std::lock_guard guard(mutex_);
  if (acquired_) return listening_ ? InstanceRole::Primary : InstanceRole::Standalone;
  acquired_ = true;

  auto folder = instance_folder(identifier);
  if (!folder) {
    log::warn(kTarget, "Not listening for later launches: " + folder.error());
    return InstanceRole::Standalone;
  }
  socket_path_ = folder.value() / kSocketName;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socket_path_.native().size() >= sizeof address.sun_path) {
    log::warn(kTarget, "Not listening for later launches: the socket path is too long: " + socket_path_.string());
    return InstanceRole::Standalone;
  }
  std::memcpy(address.sun_path, socket_path_.c_str(), socket_path_.native().size() + 1);
  const auto* raw_address = reinterpret_cast<const sockaddr*>(&address);

  // Two launches at once must not both find no instance and both listen.
  UniqueFd lock(::open((folder.value() / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock || ::flock(lock.get(), LOCK_EX) != 0) {
    log::warn(kTarget, "Not listening for later launches: cannot lock " + folder.value().string() + ": " +
                           errno_text(errno));
    return InstanceRole::Standalone;
  }

  UniqueFd client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!client) {
    log::warn(kTarget, "Not listening for later launches: " + errno_text(errno));
    return InstanceRole::Standalone;
  }
  set_peer_timeouts(client.get());
  if (::connect(client.get(), raw_address, sizeof address) == 0) {
    lock.reset();
    if (send_all(client.get(), hand_over_line(args, cwd))) return InstanceRole::HandedOver;
    log::warn(kTarget, "The running instance did not take the hand-over: " + errno_text(errno));
    return InstanceRole::Standalone;
  }
  if (errno != ECONNREFUSED && errno != ENOENT) {
    log::warn(kTarget, "Cannot reach a running instance: " + errno_text(errno));
    return InstanceRole::Standalone;
  }
  client.reset();

  // No instance answers: a socket left by one that ended is stale.
  if (::unlink(socket_path_.c_str()) != 0 && errno != ENOENT) {
    log::warn(kTarget, "Not listening for later launches: cannot remove " + socket_path_.string() + ": " +
                           errno_text(errno));
    return InstanceRole::Standalone;
  }
  UniqueFd server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC));
  struct stat st {};
  if (!server || !wake || ::bind(server.get(), raw_address, sizeof address) != 0 ||
      ::listen(server.get(), SOMAXCONN) != 0 || ::stat(socket_path_.c_str(), &st) != 0) {
    log::warn(kTarget, "Not listening for later launches: " + errno_text(errno));
    return InstanceRole::Standalone;
  }
  socket_device_ = st.st_dev;
  socket_inode_ = st.st_ino;
  listen_fd_ = server.release();
  wake_fd_ = wake.release();
  on_hand_over_ = std::move(on_hand_over);
  listening_ = true;
  listener_ = std::thread([this] { listen_loop(); });
  return InstanceRole::Primary;
}

void SingleInstance::listen_loop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      log::warn(kTarget, "Stopped listening for later launches: " + errno_text(errno));
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      log::warn(kTarget, "Stopped listening for later launches: the socket failed");
      return;
    }
    if (!(fds[0].revents & POLLIN)) continue;

    UniqueFd connection(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection) continue;
    if (!peer_is_user(connection.get(), ::getuid())) {
      log::warn(kTarget, "Refused a hand-over from another user");
      continue;
    }
    set_peer_timeouts(connection.get());
    const auto line = read_line(connection.get());
    connection.reset();
    auto hand_over = line ? parse_hand_over(*line) : std::nullopt;
    if (!hand_over) {
      log::warn(kTarget, "Dropped a hand-over that could not be read");
      continue;
    }
    if (on_hand_over_) on_hand_over_(std::move(hand_over->args), std::move(hand_over->cwd));
  }
}

void SingleInstance::release() {
  std::thread listener;
  {
    std::lock_guard guard(mutex_);
    if (!listening_) return;
    listening_ = false;
    struct stat st {};
    if (::stat(socket_path_.c_str(), &st) == 0 && st.st_dev == socket_device_ && st.st_ino == socket_inode_)
      ::unlink(socket_path_.c_str());
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_fd_, &one, sizeof one);
    listener = std::move(listener_);
  }
  if (listener.get_id() == std::this_thread::get_id()) {
    // Released from on_hand_over: the loop ends when the callback returns;
    // the guard must outlive it.
    listener.detach();
    return;
  }
  if (listener.joinable()) listener.join();
  std::lock_guard guard(mutex_);
  ::close(listen_fd_);
  ::close(wake_fd_);
  listen_fd_ = wake_fd_ = -1;
}

SingleInstance::~SingleInstance() { release(); }

}  // namespace quorvane::shell
