/*
 * Takes a failure through consent, event building and the send queue, and keeps the process-wide
 * client. `capture` runs the filter on the calling thread and returns once the envelope is queued;
 * `capture_and_wait` and `shutdown` add bounded waits on the sender. `failure_of` prepares the
 * input by turning an exception pointer into type, text and frames.
 */
#include "sentry/client.hpp"

#include <cxxabi.h>

#include <atomic>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "sentry/texts.hpp"
#include "sentry/timing.hpp"
#include "shell/log.hpp"
#include "shell/paths.hpp"

namespace quorvane::sentry {
namespace {

std::atomic<Client*> g_client{nullptr};

std::string client_name(const std::string& version) { return std::string(kSdkName) + "/" + version; }

}  // namespace

// `sender_` is built from `dsn_` and `version_`, so these must stay declared before it; the
// parameters themselves have been moved from by then.
Client::Client(Dsn dsn, ConsentRead consent, std::string version, std::string ca_file)
    : dsn_(std::move(dsn)),
      consent_(std::move(consent)),
      version_(std::move(version)),
      homes_(shell::home_folders()),
      sender_(dsn_, client_name(version_), timing::queue_limit, std::move(ca_file)) {}

bool Client::capture(const Failure& failure) {
  // Asked first, so no event is built without consent.
  if (!consent_filter(consent_, timing::consent_read)) return false;
  const Json event = make_event(failure, new_event_id(), version_, homes_);
  return sender_.enqueue(make_envelope(dsn_, event, version_));
}

bool Client::capture_and_wait(const Failure& failure, std::chrono::milliseconds bound) {
  // A refused event returns at once, with no wait for others in the queue.
  return capture(failure) && sender_.flush(bound);
}

void Client::shutdown(std::chrono::milliseconds flush_bound) {
  if (!sender_.flush(flush_bound))
    shell::log::warn(text::kTarget, std::string(text::kUnsentAtExit) + std::to_string(sender_.pending()));
  sender_.stop(timing::sender_stop);
}

Client* current_client() { return g_client.load(); }

void set_current_client(std::unique_ptr<Client> client) {
  // Never freed: signal and terminate handlers may still reach it at the end.
  // A client that is replaced stays reachable for a handler that took it already.
  static std::mutex mutex;
  // Allocated and never deleted, so no destructor runs on it at exit. The mutex guards this list;
  // `current_client` reads the atomic without it.
  static auto* replaced = new std::vector<Client*>();
  std::lock_guard lock(mutex);
  if (Client* previous = g_client.exchange(client.release())) replaced->push_back(previous);
}

Failure failure_of(std::exception_ptr error, bool fatal) {
  Failure failure;
  failure.mechanism = "cpp_exception";
  failure.fatal = fatal;
  // The 1 leaves `failure_of` itself out of the frames.
  failure.frames = current_frames(1);
  // `std::terminate` can be called with no exception in flight, which gives a null pointer here.
  if (!error) {
    failure.type = "std::terminate";
    failure.value = std::string(text::kUnknownException);
    return failure;
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    failure.type = demangle(typeid(e).name());
    failure.value = e.what();
  } catch (...) {
    // Gives a type only while an exception is being handled, so it has to stay inside the catch
    // block.
    const std::type_info* type = abi::__cxa_current_exception_type();
    failure.type = type ? demangle(type->name()) : std::string(text::kUnknownException);
    failure.value = std::string(text::kNoMessage);
  }
  return failure;
}

}  // namespace quorvane::sentry
