#pragma once
// The host's error-reporting client: every event passes the consent filter on
// the thread that reports it, then goes to the sender's queue.
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "sentry/consent.hpp"
#include "sentry/dsn.hpp"
#include "sentry/event.hpp"
#include "sentry/sender.hpp"

namespace quorvane::sentry {

class Client {
 public:
  // ca_file as for Sender.
  Client(Dsn dsn, ConsentRead consent, std::string version, std::string ca_file = {});

  // True when the event was let through and queued.
  bool capture(const Failure& failure);
  // As capture, then waits at most bound for it to be posted.
  bool capture_and_wait(const Failure& failure, std::chrono::milliseconds bound);
  // Waits at most flush_bound for queued events, then abandons the rest.
  void shutdown(std::chrono::milliseconds flush_bound);

 private:
  Dsn dsn_;
  ConsentRead consent_;
  std::string version_;
  std::vector<std::string> homes_;
  Sender sender_;
};

// The process's client, or null before init_sentry or without an endpoint.
// Once set it lives as long as the process.
Client* current_client();
void set_current_client(std::unique_ptr<Client> client);

// The failure an exception describes (type and what()), with the calling thread's frames.
Failure failure_of(std::exception_ptr error, bool fatal);

}  // namespace quorvane::sentry
