/*
 * Runs one libmosquitto client on a detached thread from connect to DISCONNECT. start_connection
 * sets the client up on the caller's thread, takes the CONNACK future and hands the task over;
 * from then on the callbacks run inside the library calls made by that thread, so the task's
 * fields need no lock. connect_phase loops until the broker accepts, then publish_phase alternates
 * between queued requests and the socket. News for the batch goes back through the promise and the
 * BatchLink: acknowledgements, failure and the end of the task.
 */
#include "commands/mqtt/connection.hpp"

#include <mosquitto.h>
#include <openssl/crypto.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "commands/mqtt/texts.hpp"
#include "commands/mqtt/timing.hpp"

namespace quorvane::commands::mqtt {
namespace {

using Outcome = std::optional<std::string>;  // an error of the client, or a clean end

// Owns the client and passes its own address to it as callback data, so a task must stay at one
// address and can't be copied.
class ConnectionTask {
 public:
  ConnectionTask(ConnectionSettings settings, std::shared_ptr<BatchLink> link, std::shared_ptr<Console> console)
      : settings_(std::move(settings)), link_(std::move(link)), console_(std::move(console)) {}
  ~ConnectionTask() {
    if (client_) mosquitto_destroy(client_);
  }
  ConnectionTask(const ConnectionTask&) = delete;
  ConnectionTask& operator=(const ConnectionTask&) = delete;

  Result<void> configure();
  std::future<void> connack() { return connack_->get_future(); }
  const std::shared_ptr<BatchLink>& link() const { return link_; }
  void run();

 private:
  static void on_connect(mosquitto*, void* self, int rc);
  static void on_publish(mosquitto*, void* self, int mid);
  static void on_disconnect(mosquitto*, void* self, int rc);
  static void on_log(mosquitto*, void* self, int level, const char* text);

  Outcome connect_phase();
  Outcome publish_phase();
  Outcome send(const Request& request);
  // A failed network step: a clean end once our own DISCONNECT went out.
  Outcome network_failure(int rc, int error_number);
  std::string describe(int rc, int error_number) const;

  ConnectionSettings settings_;
  std::shared_ptr<BatchLink> link_;
  std::shared_ptr<Console> console_;
  mosquitto* client_ = nullptr;
  // Optional so that run can destroy it early: a promise dropped without a value makes the waiting
  // future throw broken_promise.
  std::optional<std::promise<void>> connack_{std::in_place};
  bool connected_ = false;
  std::optional<std::string> refused_;  // the broker's CONNACK refusal
  std::string error_records_;           // the client's error records (TLS details)
  // Set when the DISCONNECT request is taken; disconnected_ follows once the library reports that
  // close as ours.
  bool disconnecting_ = false;
  bool disconnected_ = false;
};

std::string error_text(int rc) { return mosquitto_strerror(rc); }

Result<void> ConnectionTask::configure() {
  // mosquitto_lib_init must run before other library calls and is not thread-safe, so batches
  // starting together share one call.
  static std::once_flag library;
  std::call_once(library, [] { mosquitto_lib_init(); });
  client_ = mosquitto_new(settings_.client_id.c_str(), /*clean_session=*/true, this);
  if (!client_) return fail(std::string(text::kClientSetupFailed) + std::strerror(errno));
  mosquitto_connect_callback_set(client_, on_connect);
  mosquitto_publish_callback_set(client_, on_publish);
  mosquitto_disconnect_callback_set(client_, on_disconnect);
  mosquitto_log_callback_set(client_, on_log);
  int rc = mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
  if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_max_inflight_messages_set(client_, settings_.inflight);
  if (rc == MOSQ_ERR_SUCCESS && settings_.tls) rc = mosquitto_int_option(client_, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
  if (rc == MOSQ_ERR_SUCCESS && settings_.credentials)
    rc = mosquitto_username_pw_set(client_, settings_.credentials->first.c_str(),
                                   settings_.credentials->second.c_str());
  if (rc != MOSQ_ERR_SUCCESS) return fail(std::string(text::kClientSetupFailed) + error_text(rc));
  return {};
}

void ConnectionTask::on_connect(mosquitto*, void* self, int rc) {
  auto* task = static_cast<ConnectionTask*>(self);
  if (rc != 0) {
    task->refused_ = mosquitto_connack_string(rc);
    return;
  }
  // A second set_value would throw out of a C callback.
  if (task->connected_) return;
  task->connected_ = true;
  // The line comes first so that it stands before the batch's own lines.
  task->console_->out(text::kConnected);
  task->connack_->set_value();
}

void ConnectionTask::on_publish(mosquitto*, void* self, int) {
  auto* task = static_cast<ConnectionTask*>(self);
  // For QoS 0 the library calls this when the message is sent, and the batch counts nothing as
  // pending, so there is no count to lower.
  if (task->settings_.qos > 0) task->link_->acknowledge();
}

void ConnectionTask::on_disconnect(mosquitto*, void* self, int rc) {
  auto* task = static_cast<ConnectionTask*>(self);
  if (rc == 0 && task->disconnecting_) task->disconnected_ = true;
}

void ConnectionTask::on_log(mosquitto*, void* self, int level, const char* text) {
  if (level != MOSQ_LOG_ERR || !text) return;
  std::string& records = static_cast<ConnectionTask*>(self)->error_records_;
  if (!records.empty()) records += ' ';
  records += text;
}

// Picks the most telling text: errno for a system error, the broker's own refusal, or the TLS
// error with its logged details. error_number is passed in because later calls may overwrite
// errno.
std::string ConnectionTask::describe(int rc, int error_number) const {
  if (rc == MOSQ_ERR_ERRNO) return std::strerror(error_number);
  if (rc == MOSQ_ERR_CONN_REFUSED && refused_) return *refused_;
  if (rc == MOSQ_ERR_TLS && !error_records_.empty()) return error_text(rc) + " " + error_records_;
  return error_text(rc);
}

Outcome ConnectionTask::network_failure(int rc, int error_number) {
  // After our DISCONNECT the broker closes the connection, so a lost or missing one is the
  // expected end; before it, the same code is an error.
  if (disconnecting_ && (disconnected_ || rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST)) return std::nullopt;
  return describe(rc, error_number);
}

Outcome ConnectionTask::connect_phase() {
  int rc = mosquitto_connect_async(client_, settings_.host.c_str(), settings_.port, settings_.keep_alive_seconds);
  if (rc != MOSQ_ERR_SUCCESS) return describe(rc, errno);
  const int interval = int(timing::connect_poll_interval.count());
  while (!connected_) {
    if (link_->closed()) return std::string(text::kQueueClosed);
    rc = mosquitto_loop(client_, interval, 1);
    const int error_number = errno;
    // Checked ahead of rc, since a refusal can also make the loop fail and the broker's reason
    // says more.
    if (refused_) return *refused_;
    if (rc != MOSQ_ERR_SUCCESS) return describe(rc, error_number);
  }
  return std::nullopt;
}

Outcome ConnectionTask::send(const Request& request) {
  if (!request.message) {
    disconnecting_ = true;
    const int rc = mosquitto_disconnect(client_);
    // With no connection left there is nothing to close; publish_phase then finds no socket and
    // ends cleanly, as disconnecting_ is already set.
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN) return describe(rc, errno);
    return std::nullopt;
  }
  const std::string& payload = (*settings_.messages)[*request.message];
  const int rc = mosquitto_publish(client_, nullptr, settings_.topic.c_str(), int(payload.size()), payload.data(),
                                   settings_.qos, settings_.retain);
  if (rc != MOSQ_ERR_SUCCESS) return network_failure(rc, errno);
  return std::nullopt;
}

Outcome ConnectionTask::publish_phase() {
  const int interval = int(timing::poll_interval.count());
  for (;;) {
    for (const Request& request : link_->take()) {
      if (Outcome failed = send(request)) return failed;
      if (disconnected_) return std::nullopt;
    }
    if (disconnected_) return std::nullopt;
    // The batch closes the queue after asking for the DISCONNECT, so a close counts as an error
    // only before that request was taken.
    if (!disconnecting_ && link_->closed()) return std::string(text::kQueueClosed);
    const int socket = mosquitto_socket(client_);
    if (socket < 0) return network_failure(MOSQ_ERR_NO_CONN, 0);

    // wake_fd stands beside the socket so that the link can end the wait early; otherwise the
    // interval bounds it, which keeps mosquitto_loop_misc running for the keep-alive pings.
    pollfd fds[2] = {{socket, short(POLLIN | (mosquitto_want_write(client_) ? POLLOUT : 0)), 0},
                     {link_->wake_fd(), POLLIN, 0}};
    if (::poll(fds, 2, interval) < 0 && errno != EINTR) return std::string(std::strerror(errno));
    if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
      const int rc = mosquitto_loop_read(client_, 1);
      if (rc != MOSQ_ERR_SUCCESS) return network_failure(rc, errno);
    }
    if (disconnected_) return std::nullopt;
    // The read may have closed the socket, so it is asked for again before writing.
    if ((fds[0].revents & POLLOUT) && mosquitto_socket(client_) >= 0) {
      const int rc = mosquitto_loop_write(client_, 1);
      if (rc != MOSQ_ERR_SUCCESS) return network_failure(rc, errno);
    }
    if (disconnected_) return std::nullopt;
    const int rc = mosquitto_loop_misc(client_);
    if (rc != MOSQ_ERR_SUCCESS) return network_failure(rc, 0);
  }
}

void ConnectionTask::run() {
  Outcome error = connect_phase();
  if (!error) error = publish_phase();
  if (error) {
    console_->err(std::string(text::kEventLoopError) + *error);
    // Marked before the promise is dropped, so a batch woken by the broken future finds the
    // failure already recorded.
    link_->raise_failure();
  }
  connack_.reset();  // unused, it tells the batch that the task ended first
}

}  // namespace

std::optional<std::string_view> topic_refusal(std::string_view topic) {
  // MQTT strings carry a two-byte length, hence 65535; checking it first also keeps the int cast
  // below in range.
  constexpr std::size_t kLongest = 65535;
  if (topic.find_first_of("+#") != std::string_view::npos) return text::kQueueRefused;
  if (topic.empty()) return text::kEmptyTopic;
  if (topic.find('\0') != std::string_view::npos) return text::kNulInTopic;
  if (topic.size() > kLongest) return text::kTopicTooLong;
  if (mosquitto_validate_utf8(topic.data(), int(topic.size())) != MOSQ_ERR_SUCCESS) return text::kTopicNotUtf8;
  return std::nullopt;
}

Result<std::future<void>> start_connection(ConnectionSettings settings, std::shared_ptr<BatchLink> link,
                                           std::shared_ptr<Console> console) {
  auto task = std::make_unique<ConnectionTask>(std::move(settings), std::move(link), std::move(console));
  if (auto configured = task->configure(); !configured) return fail(configured.error());
  // Taken before the task moves into the thread, which may finish and destroy it at any moment.
  std::future<void> connack = task->connack();
  try {
    std::thread([task = std::move(task)]() mutable {
      task->run();
      // Keeps the link alive after the task is destroyed, for the end_task call that the batch
      // waits on.
      const std::shared_ptr<BatchLink> link = task->link();
      task.reset();           // the client and its TLS session
      OPENSSL_thread_stop();  // this thread's TLS error records, freed before the batch hears of the end
      link->end_task();
    }).detach();
  } catch (const std::system_error& error) {
    return fail(std::string(text::kClientSetupFailed) + error.what());
  }
  return connack;
}

}  // namespace quorvane::commands::mqtt
