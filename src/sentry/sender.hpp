#pragma once
// One thread that posts envelopes to the service, in order, from a bounded
// queue. While the service asks for quiet (429, rate-limit headers) events are
// dropped; a failed post is dropped. Every network wait is bounded, and a
// post still running can be abandoned at once.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "sentry/dsn.hpp"

namespace quorvane::sentry {

class Sender {
 public:
  // ca_file: the certificates to trust instead of the system's ("": the system's).
  Sender(const Dsn& dsn, std::string client, std::size_t queue_limit, std::string ca_file = {});
  ~Sender();
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;

  // Queues one envelope; false when it was dropped (queue full, rate limited, stopped).
  bool enqueue(std::string envelope);
  // Waits until nothing is queued or being posted, at most bound; true when so.
  bool flush(std::chrono::milliseconds bound);
  // Abandons what is queued and a post in flight, and ends the thread (at
  // most bound; a thread that does not end by then is left to the process's end).
  void stop(std::chrono::milliseconds bound);
  // Queued or in flight.
  std::size_t pending() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace quorvane::sentry
