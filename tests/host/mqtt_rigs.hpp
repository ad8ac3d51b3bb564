/*
 * Provides the two brokers and the login they share. Mosquitto writes its configuration and
 * certificates into a temporary folder, starts the child process and lets tests search its log.
 * FakeBroker serves one connection at a time on its own thread, answers according to its Mode, and
 * is steered through two pipes, one to stop it and one to drop the current connection. Counters
 * and the last login pass from that thread to the test through atomics and a mutex. Check ready()
 * on a Mosquitto before use; a FakeBroker listens once constructed.
 */
#pragma once
// Brokers for the MQTT tests: a real mosquitto on loopback (plain, with a
// password file, with TLS from a throw-away CA), and a fake broker of our own
// for what mosquitto cannot be made to do.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "files_test_support.hpp"
#include "process_support.hpp"

namespace quorvane::test {

inline constexpr const char* kBrokerUser = "alice";
inline constexpr const char* kBrokerPassword = "wonder";

struct BrokerOptions {
  bool password_file = false;  // only alice/wonder may connect
  bool tls = false;            // a second listener with a certificate for "localhost"
};

class Mosquitto {
 public:
  // The password file and certificates come first, because the configuration names them. A port
  // found free can be taken before mosquitto binds it, so up to five starts are tried, each with
  // new ports.
  explicit Mosquitto(BrokerOptions options = {}) : options_(options) {
    if (options.password_file)
      run_process({"mosquitto_passwd", "-b", "-c", folder_ / "pw", kBrokerUser, kBrokerPassword});
    if (options.tls) make_certificates();
    for (int attempt = 0; attempt < 5 && !child_.running(); ++attempt) start();
  }

  bool ready() const { return child_.running(); }
  int port() const { return port_; }
  int tls_port() const { return tls_port_; }
  std::string url() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }
  std::string ca_file() const { return folder_ / "ca.pem"; }
  std::string log() const { return read_file(folder_ / "broker.log"); }
  std::string folder(std::string_view name) const { return folder_ / name; }

  // Lines of the broker's log that contain every given part.
  std::vector<std::string> log_lines(std::string_view part) const {
    // Reads the log anew on each call, so polling sees fresh lines. A last line without a newline
    // is included as far as it is written.
    std::vector<std::string> lines;
    std::string all = log();
    std::size_t start = 0;
    while (start < all.size()) {
      std::size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(start, end - start);
      if (line.find(part) != std::string::npos) lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }

  // A mosquitto_sub waiting for count messages of topic, its lines in file.
  ChildProcess subscribe(const std::string& topic, int count, const std::string& file) const {
    // -C ends the subscriber after count messages and -W after 20 seconds at the latest. -F prints
    // retain flag, QoS and payload.
    std::vector<std::string> argv = {"mosquitto_sub", "-h", "127.0.0.1", "-p", std::to_string(port_), "-t", topic,
                                     "-q", "2", "-C", std::to_string(count), "-W", "20", "-F", "%r %q %p"};
    if (options_.password_file) argv.insert(argv.end(), {"-u", kBrokerUser, "-P", kBrokerPassword});
    // Waits for one more SUBSCRIBE in the log than before. Without that, messages published right
    // after the return could be sent before the subscription exists and be missed.
    const std::size_t before = log_lines("Received SUBSCRIBE").size();
    ChildProcess sub(spawn_process(argv, file));
    eventually([&] { return log_lines("Received SUBSCRIBE").size() > before; });
    return sub;
  }

 private:
  // Makes a self-signed CA, then a server key with a signing request, then a certificate for it
  // signed by that CA. Clients are given ca.pem to trust, while the broker presents srv.pem.
  void make_certificates() {
    auto at = [&](std::string_view name) { return folder_ / name; };
    run_process({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", at("ca.key"), "-out",
                 at("ca.pem"), "-days", "2", "-subj", "/CN=Quorvane Test CA"});
    run_process({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", at("srv.key"), "-out", at("srv.csr"),
                 "-subj", "/CN=localhost"});
    write_file(at("ext.cnf"), "subjectAltName=DNS:localhost\n");
    run_process({"openssl", "x509", "-req", "-in", at("srv.csr"), "-CA", at("ca.pem"), "-CAkey", at("ca.key"),
                 "-CAcreateserial", "-out", at("srv.pem"), "-days", "2", "-extfile", at("ext.cnf")});
  }

  void start() {
    port_ = free_loopback_port();
    tls_port_ = options_.tls ? free_loopback_port() : 0;
    // per_listener_settings false applies the login rules to both listeners. "user root" keeps a
    // mosquitto started as root from switching to an account that may be unable to read the
    // folder.
    std::string conf =
        "user root\npersistence false\nper_listener_settings false\n"
        "log_dest file " + folder_ / "broker.log" + "\nlog_type all\nlog_timestamp false\n";
    conf += options_.password_file ? "allow_anonymous false\npassword_file " + folder_ / "pw" + "\n"
                                   : "allow_anonymous true\n";
    conf += "listener " + std::to_string(port_) + " 127.0.0.1\n";
    if (options_.tls)
      conf += "listener " + std::to_string(tls_port_) + " 127.0.0.1\ncertfile " + folder_ / "srv.pem" +
              "\nkeyfile " + folder_ / "srv.key" + "\n";
    write_file(folder_ / "m.conf", conf);
    // Emptied for each attempt, so a "listen socket" line from a failed start cannot pass for this
    // one.
    write_file(folder_ / "broker.log", "");
    ChildProcess child(spawn_process({"mosquitto", "-c", folder_ / "m.conf"}));
    // The TLS listener comes last in the configuration, so its line in the log means the plain one
    // has been opened too.
    const int last_port = options_.tls ? tls_port_ : port_;
    const std::string listening = "listen socket on port " + std::to_string(last_port);
    // Ends early when the process exits, for instance because its port was taken.
    const bool up = eventually([&] { return log().find(listening) != std::string::npos || !alive(child); },
                               std::chrono::milliseconds(5000));
    // child_ is set on success alone; ready() and the retry loop in the constructor depend on
    // that.
    if (up && alive(child)) child_ = std::move(child);
  }

  // A zero wait just asks whether the process has exited.
  static bool alive(ChildProcess& child) { return !child.wait(std::chrono::milliseconds(0)); }

  BrokerOptions options_;
  TempFolder folder_;
  // Declared after folder_ and therefore destroyed before it, so the folder outlives the broker's
  // handle.
  ChildProcess child_;
  int port_ = 0;
  int tls_port_ = 0;
};

// A broker that speaks just enough MQTT 3.1.1 to misbehave on purpose.
class FakeBroker {
 public:
  enum class Mode {
    Accept,      // CONNACK, and acknowledges every PUBLISH
    NoConnAck,   // accepts the connection, never answers CONNECT
    Refuse,      // CONNACK with return code 5 (not authorised), then closes
    Swallow,     // CONNACK, then never acknowledges a PUBLISH
    CloseAfter,  // CONNACK, acknowledges, and closes the socket on PUBLISH number k
  };

  // Port 0 lets the system pick a free port, which getsockname then reads back for url().
  explicit FakeBroker(Mode mode, int k = 1) : mode_(mode), k_(k) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 4);
    ::pipe(stop_);
    ::pipe(drop_);
    // Started last, because serve() uses the listener and both pipes at once.
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeBroker() {
    (void)!::write(stop_[1], "x", 1);
    // The descriptors are closed after the thread has ended; closed earlier, it could poll a
    // number already reused elsewhere.
    thread_.join();
    ::close(listener_);
    for (int fd : {stop_[0], stop_[1], drop_[0], drop_[1]}) ::close(fd);
  }

  // Closes the connection being served, as a broker that goes away would.
  void drop() { (void)!::write(drop_[1], "x", 1); }

  std::string url() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }
  int publishes() const { return publishes_.load(); }
  int connects() const { return connects_.load(); }
  // The user name and password of the last CONNECT, each absent when its flag was not set.
  std::pair<std::optional<std::string>, std::optional<std::string>> last_login() const {
    std::lock_guard lock(mutex_);
    return last_login_;
  }

 private:
  // Waits for the fd; false when stopping, or when told to drop the connection fd is part of.
  bool wait_readable(int fd) {
    const bool listener = fd == listener_;
    // While waiting for a new connection the drop pipe is not watched, so a drop sent then stays
    // in the pipe and ends the next connection.
    pollfd fds[3] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}, {drop_[0], short(listener ? 0 : POLLIN), 0}};
    ::poll(fds, 3, -1);
    // The stop byte is left unread, so later waits see it too and the thread leaves both
    // converse() and serve().
    if (fds[1].revents & POLLIN) return false;
    if (fds[2].revents & POLLIN) {
      // Taking the byte out makes one drop() end one connection.
      char byte;
      (void)!::read(drop_[0], &byte, 1);
      return false;
    }
    return true;
  }

  // TCP may deliver a packet in pieces, so this loops until n bytes are in. A closed connection,
  // an error, a stop or a drop gives false.
  bool read_exact(int fd, std::uint8_t* out, std::size_t n) {
    while (n > 0) {
      if (!wait_readable(fd)) return false;
      const ssize_t got = ::recv(fd, out, n, 0);
      if (got <= 0) return false;
      out += got;
      n -= std::size_t(got);
    }
    return true;
  }

  bool read_packet(int fd, std::uint8_t& first, std::vector<std::uint8_t>& body) {
    if (!read_exact(fd, &first, 1)) return false;
    // The remaining length comes in groups of 7 bits, lowest first, with the top bit set while
    // more follow: 0xC1 0x02 is 65 + 2 * 128 = 321.
    std::size_t length = 0, multiplier = 1;
    for (;;) {
      std::uint8_t b;
      if (!read_exact(fd, &b, 1)) return false;
      length += (b & 0x7F) * multiplier;
      if (!(b & 0x80)) break;
      multiplier *= 128;
    }
    body.resize(length);
    return length == 0 || read_exact(fd, body.data(), length);
  }

  // MSG_NOSIGNAL keeps a write to a closed connection from killing the test process with SIGPIPE.
  void send(int fd, std::vector<std::uint8_t> bytes) { (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

  // CONNECT: protocol name, level, flags, keep-alive, then the strings of the payload.
  void record_login(const std::vector<std::uint8_t>& body) {
    // Skips the length-prefixed protocol name. For "MQTT" that gives 6, the level byte, with the
    // flags at 7; adding 4 passes level, flags and keep-alive and lands on the client identifier
    // at 10.
    std::size_t at = 2 + ((std::size_t(body[0]) << 8) | body[1]);
    const std::uint8_t flags = body[at + 1];
    at += 4;
    // Reads a string with a two-byte length and moves at past it, so the calls must follow the
    // payload's order. This layout holds for a CONNECT without a will.
    auto string_at = [&] {
      const std::size_t n = (std::size_t(body[at]) << 8) | body[at + 1];
      std::string s(body.begin() + long(at) + 2, body.begin() + long(at + 2 + n));
      at += 2 + n;
      return s;
    };
    string_at();  // client identifier
    std::lock_guard lock(mutex_);
    // Flag 0x80 announces a user name and 0x40 a password, in that order. An announced empty
    // string is kept as present.
    last_login_.first = flags & 0x80 ? std::optional(string_at()) : std::nullopt;
    last_login_.second = flags & 0x40 ? std::optional(string_at()) : std::nullopt;
  }

  void serve() {
    for (;;) {
      if (!wait_readable(listener_)) return;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      converse(fd);
      ::close(fd);
    }
  }

  // Handles packets until the client leaves or the mode ends the talk; serve() then closes the
  // socket. seen counts per connection, unlike publishes_, which runs on.
  void converse(int fd) {
    int seen = 0;
    std::uint8_t first;
    std::vector<std::uint8_t> body;
    while (read_packet(fd, first, body)) {
      // The packet type is in the upper four bits of the first byte.
      switch (first >> 4) {
        case 1:  // CONNECT
          record_login(body);
          ++connects_;
          if (mode_ == Mode::NoConnAck) break;
          send(fd, {0x20, 2, 0, std::uint8_t(mode_ == Mode::Refuse ? 5 : 0)});
          if (mode_ == Mode::Refuse) return;
          break;
        case 3: {  // PUBLISH
          ++publishes_;
          // Returns before acknowledging: with k = 2 the first PUBLISH is answered, the second is
          // counted but not answered.
          if (mode_ == Mode::CloseAfter && ++seen >= k_) return;
          const int qos = (first >> 1) & 3;
          if (mode_ == Mode::Swallow || qos == 0) break;
          const std::size_t topic = (std::size_t(body[0]) << 8) | body[1];
          // The packet id follows the topic and is echoed back, in a PUBACK (0x40) for QoS 1 or a
          // PUBREC (0x50) for QoS 2.
          send(fd, {std::uint8_t(qos == 1 ? 0x40 : 0x50), 2, body[2 + topic], body[3 + topic]});
          break;
        }
        case 6:  // PUBREL
          // PUBCOMP completes the QoS 2 exchange that PUBREC began.
          send(fd, {0x70, 2, body[0], body[1]});
          break;
        case 12:  // PINGREQ
          send(fd, {0xD0, 0});
          break;
        case 14:  // DISCONNECT
          return;
        default:
          break;
      }
    }
  }

  Mode mode_;
  int k_;
  int listener_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};
  int drop_[2] = {-1, -1};
  std::atomic<int> publishes_{0};
  std::atomic<int> connects_{0};
  mutable std::mutex mutex_;
  std::pair<std::optional<std::string>, std::optional<std::string>> last_login_;
  std::thread thread_;
};

}  // namespace quorvane::test
