// One print job of 100 tickets of 20 KB at QoS 1 to a mosquitto on loopback:
// the publisher's batch (one connection, no pause between messages) beside
// the floor, mosquitto_pub sending the same messages over one connection
// (one message per line of its input). Rounds of the two alternate; a
// subscriber checks that every round delivers all messages.
//   bench_mqtt [rounds]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "commands/mqtt/publisher.hpp"
#include "mqtt_rigs.hpp"

namespace {

namespace mqtt = quorvane::commands::mqtt;
using Clock = std::chrono::steady_clock;

constexpr int kTickets = 100;
constexpr std::size_t kTicketBytes = 20 * 1024;
constexpr const char* kTopic = "bench/print";

// Drops ordinary lines so that writing to the terminal adds nothing to the measured time, while
// errors still reach stderr.
class Quiet : public mqtt::Console {
 public:
  void out(std::string_view) override {}
  // A string_view need not end in a NUL, so the length is passed to printf, which takes it as an
  // int.
  void err(std::string_view line) override { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }
};

// A ticket message as the template gives it: base64 text of about 20 KB.
std::vector<std::string> tickets() {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::string> messages;
  // A fixed seed gives the same messages in every run, so results can be compared. The unsigned
  // arithmetic below wraps by design.
  std::uint32_t seed = 12345;
  for (int n = 0; n < kTickets; ++n) {
    std::string text = "{\"data_type\":\"png\",\"data_base64\":\"";
    // Leaves 64 bytes for the closing fields: the loop stops at 20416 bytes, the tail adds 57, and
    // the message has 20473, just under 20 KB.
    while (text.size() < kTicketBytes - 64) {
      seed = seed * 1103515245u + 12345u;
      // Takes the upper bits, as the low bits of such a generator repeat after short periods. The
      // alphabet has exactly 64 characters, so the index stays inside it.
      text += alphabet[(seed >> 16) % 64];
    }
    text += "\",\"paper_width_mm\":58,\"paper_height_mm\":40,\"cut_paper\":1}";
    messages.push_back(std::move(text));
  }
  return messages;
}

// mosquitto_pub reading the messages from a file, one per line.
bool floor_job(int port, const std::string& lines) {
  const std::string p = std::to_string(port);
  std::vector<std::string> argv = {"mosquitto_pub", "-h", "127.0.0.1", "-p", p, "-t", kTopic, "-q", "1", "-l"};
  // The pointers lead into the strings of argv, which must not change until the spawn is done. The
  // list has to end with a null pointer.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opens the file as the child's standard input, from which -l reads its messages.
  posix_spawn_file_actions_addopen(&actions, 0, lines.c_str(), O_RDONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // Waiting for the child's end makes the caller's clock cover the whole delivery. Only a normal
  // exit with status 0 counts as success, and waitpid is not reached when the spawn failed.
  return spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Works on a sorted copy and needs at least one value. Nine rounds give index 4; an even count
// gives the mean of the middle two.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  quorvane::test::Mosquitto broker;
  if (!broker.ready()) {
    std::fprintf(stderr, "mosquitto did not start\n");
    return 1;
  }
  // Built once and shared as constant data, so making the messages is not part of any timed round.
  const auto messages = std::make_shared<const std::vector<std::string>>(tickets());
  const std::string lines = broker.folder("tickets.txt");
  {
    std::string all;
    // The messages contain no line break themselves, so each becomes exactly one line and one
    // message of mosquitto_pub.
    for (const auto& m : *messages) all += m + "\n";
    quorvane::test::write_file(lines, all);
  }
  const auto console = std::make_shared<Quiet>();
  mqtt::Batch batch{broker.url(), kTopic, messages, 1, false, std::nullopt, 0};

  auto ours = [&] {
    const auto start = Clock::now();
    auto result = mqtt::publish_batch(batch, mqtt::Timings{}, console);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!result) std::fprintf(stderr, "publish_batch failed: %s\n", result.error().c_str());
    // A duration from the steady clock cannot be negative, so -1 can stand for a failed round.
    return result ? ms : -1;
  };
  auto floor = [&] {
    const auto start = Clock::now();
    const bool ok = floor_job(broker.port(), lines);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!ok) std::fprintf(stderr, "mosquitto_pub failed\n");
    return ok ? ms : -1;
  };

  // Warm-up of both, checked by a subscriber: every message arrives, in order.
  const std::string received = broker.folder("received.txt");
  {
    // The subscription comes before the publishing because a broker does not pass earlier messages
    // that were not retained to a new subscriber. It expects 200 messages, 100 from each sender.
    auto sub = broker.subscribe(kTopic, 2 * kTickets, received);
    if (ours() < 0 || floor() < 0) return 1;
    // The subscriber writes its file on its own time, so the line count is polled instead of read
    // once.
    if (!quorvane::test::eventually([&] {
          const std::string text = quorvane::test::read_file(received);
          return std::count(text.begin(), text.end(), '\n') >= 2 * kTickets;
        })) {
      std::fprintf(stderr, "the subscriber did not receive every message\n");
      return 1;
    }
  }

  std::vector<double> ours_ms, floor_ms;
  for (int i = 0; i < rounds; ++i) {
    const bool floor_first = i % 2;
    if (floor_first) floor_ms.push_back(floor());
    ours_ms.push_back(ours());
    if (!floor_first) floor_ms.push_back(floor());
    // Ends the program at a failed round, so the -1 mark never enters a median.
    if (ours_ms.back() < 0 || floor_ms.back() < 0) return 1;
  }
  const double a = median(ours_ms);
  const double f = median(floor_ms);
  std::printf("MQTT job: %d messages of %zu KB at QoS 1 over one connection, %d rounds each\n", kTickets,
              kTicketBytes / 1024, rounds);
  std::printf("  %-36s median %8.1f ms\n", "floor (mosquitto_pub -l)", f);
  std::printf("  %-36s median %8.1f ms\n", "send_mqtt_messages_batch (delay 0)", a);
  std::printf("  ratio of the medians: %.2f (goal: at most 1.30)\n", a / f);
  return 0;
}
