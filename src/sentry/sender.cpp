/*
 * Posts envelopes from one background thread that shares a State with the Sender. enqueue queues a
 * body and wakes run, which hands one at a time to deliver; post makes the transfer through curl,
 * and the answer may move quiet_until, which makes enqueue refuse and run discard bodies until it
 * passes. The mutex guards the queue, the flags and quiet_until but is released during a transfer,
 * so enqueue and pending don't wait for the network.
 */
#include "sentry/sender.hpp"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "sentry/rate_limit.hpp"
#include "sentry/texts.hpp"
#include "sentry/timing.hpp"
#include "shell/log.hpp"

namespace quorvane::sentry {
namespace log = shell::log;
using Clock = std::chrono::steady_clock;

struct Sender::State {
  // The constructor fills these before the thread starts and nothing changes them afterwards, so
  // post reads them without the mutex.
  std::string url;
  std::string scheme;
  std::string auth;
  std::string client;
  std::string ca_file;
  std::size_t limit = 0;

  mutable std::mutex mutex;
  std::condition_variable wake;  // work or stop
  std::condition_variable idle;  // queue empty and nothing in flight, or thread ended
  std::deque<std::string> queue;
  bool in_flight = false;
  bool stopping = false;
  bool ended = false;
  // Kept on the steady clock, so a change of the system time neither ends nor stretches the pause.
  Clock::time_point quiet_until{};
  CURLM* multi = nullptr;
  // Atomic because post reads it while the mutex is not held.
  std::atomic<bool> abandon{false};

  ~State() {
    // Runs when the last owner, Sender or thread, lets go, so the handle outlives a transfer that
    // stop did not wait out.
    if (multi) curl_multi_cleanup(multi);
  }

  bool quiet() const { return Clock::now() < quiet_until; }

  struct Answer {
    long status = 0;
    std::string rate_limits;
    std::string retry_after;
    std::string error;
  };

  // curl passes one header line per call, line end included. The name is lowered because HTTP
  // header names ignore case; the value keeps its leading space and line end, which the rate-limit
  // parsers trim. Returning anything but size * count would make curl abort the transfer.
  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<Answer*>(user);
    const std::string_view line(data, size * count);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return size * count;
    std::string name(line.substr(0, colon));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string value(line.substr(colon + 1));
    if (name == "x-sentry-rate-limits") answer->rate_limits = value;
    else if (name == "retry-after") answer->retry_after = value;
    return size * count;
  }
  static size_t on_body(char*, size_t size, size_t count, void*) { return size * count; }

  Answer post(const std::string& body) {
    Answer answer;
    CURL* easy = curl_easy_init();
    if (!easy) {
      answer.error = "out of memory";
      return answer;
    }
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-sentry-envelope");
    headers = curl_slist_append(headers, ("X-Sentry-Auth: " + auth).c_str());
    // The empty value stops curl from sending "Expect: 100-continue" and waiting for a go-ahead
    // before a larger body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    if (!ca_file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca_file.c_str());
    // A redirect is not followed; its 3xx status reaches deliver, which logs it as a failed send.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, client.c_str());
    // curl keeps the pointer and makes no copy, so body must stay alive and unchanged until the
    // transfer is over.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timing::connect.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timing::request.count()));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &State::on_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &answer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &State::on_body);
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    bool finished = false;
    // Ends when the transfer is done, when stop sets abandon, or when curl_multi_perform fails;
    // the last two leave finished false.
    while (!finished && !abandon.load()) {
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
          result = message->data.result;
          finished = true;
        }
      }
      // Sleeps until there is network activity, for at most 1 s; curl_multi_wakeup in stop cuts
      // the sleep short.
      if (!finished) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    if (!finished) answer.error = "abandoned";
    else if (result != CURLE_OK) answer.error = curl_easy_strerror(result);
    else curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    return answer;
  }

  void deliver(const std::string& body) {
    Answer answer = post(body);
    if (!answer.error.empty()) {
      if (!abandon.load()) log::warn(text::kTarget, std::string(text::kSendFailed) + answer.error);
      return;
    }
    // A 429 passes both checks: it sets the pause here and is then logged as a failed send.
    if (auto quiet_for = quiet_time(answer.status, answer.rate_limits, answer.retry_after,
                                    std::chrono::system_clock::now())) {
      std::lock_guard lock(mutex);
      // The maximum keeps a shorter new limit from cutting an earlier pause.
      quiet_until = std::max(quiet_until, Clock::now() + *quiet_for);
      log::warn(text::kTarget, std::string(text::kRateLimited) + std::to_string(quiet_for->count()) +
                                   std::string(text::kSeconds));
    }
    if (answer.status < 200 || answer.status > 299) {
      log::warn(text::kTarget, std::string(text::kSendFailed) + std::string(text::kHttpStatus) +
                                   std::to_string(answer.status));
    }
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || !queue.empty(); });
      if (stopping) break;
      std::string body = std::move(queue.front());
      queue.pop_front();
      // Decided under the mutex, as quiet_until is shared. During a pause the waiting bodies are
      // popped and discarded one by one, not kept for later.
      const bool drop = quiet();
      in_flight = !drop;
      lock.unlock();
      if (!drop) deliver(body);
      lock.lock();
      in_flight = false;
      if (queue.empty()) idle.notify_all();
    }
    // Emptied before ended is set, so whoever sees ended finds nothing left in the queue.
    queue.clear();
    ended = true;
    idle.notify_all();
  }
};

Sender::Sender(const Dsn& dsn, std::string client, std::size_t queue_limit, std::string ca_file)
    : state_(std::make_shared<State>()) {
  state_->ca_file = std::move(ca_file);
  state_->url = dsn.envelope_url();
  state_->scheme = dsn.scheme;
  // Needs client intact, so it must come before the move on the next line.
  state_->auth = dsn.auth_header(client);
  state_->client = std::move(client);
  state_->limit = queue_limit;
  state_->multi = curl_multi_init();
  // Starts last, once the fields are filled. The thread holds its own shared_ptr to State, so it
  // can be detached and still run on after the Sender is gone.
  std::thread([state = state_] { state->run(); }).detach();
}

Sender::~Sender() { stop(std::chrono::milliseconds(0)); }

bool Sender::enqueue(std::string envelope) {
  std::lock_guard lock(state_->mutex);
  if (state_->stopping || state_->quiet()) return false;
  // Only waiting bodies count: with a limit of 30, pending can reach 31 while one is in flight.
  if (state_->queue.size() >= state_->limit) {
    log::warn(text::kTarget, text::kQueueFull);
    return false;
  }
  state_->queue.push_back(std::move(envelope));
  state_->wake.notify_one();
  return true;
}

bool Sender::flush(std::chrono::milliseconds bound) {
  std::unique_lock lock(state_->mutex);
  return state_->idle.wait_for(lock, bound, [&] {
    return state_->ended || (state_->queue.empty() && !state_->in_flight);
  });
}

void Sender::stop(std::chrono::milliseconds bound) {
  std::unique_lock lock(state_->mutex);
  // A later call, such as the destructor's after an explicit stop, skips this block and only waits
  // for the thread.
  if (!state_->stopping) {
    state_->stopping = true;
    // Set before the wakeup, so post sees it as soon as its poll returns.
    state_->abandon = true;
    if (state_->multi) curl_multi_wakeup(state_->multi);
    state_->wake.notify_all();
  }
  state_->idle.wait_for(lock, bound, [&] { return state_->ended; });
}

std::size_t Sender::pending() const {
  std::lock_guard lock(state_->mutex);
  return state_->queue.size() + (state_->in_flight ? 1 : 0);
}

}  // namespace quorvane::sentry
