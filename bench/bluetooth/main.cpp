// print_bluetooth of one job to a printer of python-dbusmock's BlueZ, time per
// 100-byte piece, beside the floor: a plain GDBus loop of WriteValue calls
// with the same pieces on the same characteristic. Rounds of the two
// alternate. The program logs to two files, as it does when running.
//   bench_bluetooth [job file] [rounds]
// Without a job file: 23 KB of fixed bytes, about the size of 100 tickets.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "bluez_mock.hpp"
#include "commands/bluetooth/bluetooth.hpp"
#include "shell/log.hpp"

namespace {

namespace bt = quorvane::commands::bluetooth;
using quorvane::Json;
using quorvane::Result;
using quorvane::test::BluezMock;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kPiece = 100;
constexpr const char* kService = "000018f0-0000-1000-8000-00805f9b34fb";
constexpr const char* kWrite = "00002af1-0000-1000-8000-00805f9b34fb";
constexpr const char* kPrinter = "AA:BB:CC:DD:EE:02";

// Turns a command that answers through a callback into a blocking call. The promise lives on this
// stack and is captured by reference, which holds because get() waits for the answer. The command
// must reply exactly once: with no reply this waits forever, and a second set_value would throw.
Result<Json> wait_for(const std::function<void(bt::Reply)>& command) {
  std::promise<Result<Json>> done;
  command([&done](Result<Json> result) { done.set_value(std::move(result)); });
  return done.get_future().get();
}

// Sends the job in order, one blocking call per piece, and stops at the first failure. A job of
// 250 bytes goes out as 100, 100 and 50.
bool floor_job(GDBusConnection* bus, const std::string& characteristic, const std::vector<std::uint8_t>& job) {
  for (std::size_t at = 0; at < job.size(); at += kPiece) {
    // The variant points into the job's bytes without copying them, so job must stay unchanged
    // until the call returns.
    GVariant* value = g_variant_new_from_data(G_VARIANT_TYPE_BYTESTRING, job.data() + at,
                                              std::min(kPiece, job.size() - at), TRUE, nullptr, nullptr);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    // Asks BlueZ for a write with response, so each piece is acknowledged before the next one is
    // sent.
    g_variant_builder_add(&options, "{sv}", "type", g_variant_new_string("request"));
    GError* error = nullptr;
    // The call takes over the floating parameters, with value and options inside them, so only the
    // reply has to be released here. The timeout is 10000 ms per piece.
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.bluez", characteristic.c_str(),
                                                  "org.bluez.GattCharacteristic1", "WriteValue",
                                                  g_variant_new("(@aya{sv})", value, &options), G_VARIANT_TYPE("()"),
                                                  G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    if (!reply) {
      std::fprintf(stderr, "floor write failed: %s\n", error->message);
      g_error_free(error);
      return false;
    }
    g_variant_unref(reply);
  }
  return true;
}

struct Figures {
  double median_us = 0;
  double p95_us = 0;
};

// Ranks whole jobs and only then divides by the piece count, so p95 is that of a job's average
// piece, not of single pieces. job_us must not be empty. With 15 rounds the rank is ceil(14.25) =
// 15, which is the slowest job.
Figures per_piece(std::vector<double> job_us, std::size_t pieces) {
  std::sort(job_us.begin(), job_us.end());
  const std::size_t n = job_us.size();
  const double median = n % 2 ? job_us[n / 2] : (job_us[n / 2 - 1] + job_us[n / 2]) / 2;
  const double p95 = job_us[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1];
  return {median / static_cast<double>(pieces), p95 / static_cast<double>(pieces)};
}

// A file that cannot be opened gives an empty job, which main refuses just as it does an empty
// file.
std::vector<std::uint8_t> read_job(const char* path) {
  std::vector<std::uint8_t> job;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return job;
  std::uint8_t buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) job.insert(job.end(), buffer, buffer + n);
  std::fclose(file);
  return job;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::uint8_t> job = argc > 1 ? read_job(argv[1]) : std::vector<std::uint8_t>(23 * 1024, 0x2a);
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  if (job.empty()) {
    std::fprintf(stderr, "no job bytes\n");
    return 1;
  }
  // Rounds up so that a short last piece counts: 23552 bytes make 236 pieces, the last of 52
  // bytes.
  const std::size_t pieces = (job.size() + kPiece - 1) / kPiece;

  BluezMock mock;
  if (!mock.started() || !mock.add_adapter()) {
    std::fprintf(stderr, "the BlueZ mock did not start: %s\n", mock.last_error().c_str());
    return 1;
  }
  const std::string device = mock.add_device(kPrinter, "Printer001");
  const std::string characteristic = mock.add_characteristic(device, kService, kWrite);

  quorvane::test::TempFolder logs;
  std::vector<std::unique_ptr<quorvane::shell::log::Output>> outputs;
  outputs.push_back(quorvane::shell::log::file_output(logs / "Quorvane.log", 40000));
  outputs.push_back(quorvane::shell::log::file_output(logs / "logs.log", 40000));
  quorvane::shell::log::configure(std::move(outputs));

  auto state = bt::create_bluetooth_state();
  // The connection is made before any clock starts, so the figures hold printing alone.
  auto connected = wait_for([&](bt::Reply r) { bt::connect_bluetooth_printer(*state, kPrinter, std::move(r)); });
  if (!connected) {
    std::fprintf(stderr, "connect failed: %s\n", connected.error().c_str());
    return 1;
  }
  const std::string address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  // Opens a connection of its own instead of GLib's shared one. The message bus flag makes GLib
  // register with the bus, without which calls to a named service such as org.bluez would not
  // work.
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);

  // The time covers the whole command, from the call to its reply, including the hand-over through
  // the promise.
  auto ours = [&] {
    const auto start = Clock::now();
    auto printed = wait_for([&](bt::Reply r) { bt::print_bluetooth(*state, job, std::move(r)); });
    if (!printed) std::fprintf(stderr, "print_bluetooth failed: %s\n", printed.error().c_str());
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };
  auto floor = [&] {
    const auto start = Clock::now();
    floor_job(bus, characteristic, job);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };

  ours();  // warm-up of both, and the check that the program's pieces are the job
  // Must be read before floor() runs, because the floor writes to the same characteristic and its
  // pieces would be joined to these.
  const auto written = mock.writes(characteristic);
  std::vector<std::uint8_t> joined;
  for (const auto& w : written) joined.insert(joined.end(), w.bytes.begin(), w.bytes.end());
  // Joining the pieces checks the bytes and their order, not where the job was cut.
  if (joined != job) {
    std::fprintf(stderr, "the recorded writes are not the job\n");
    return 1;
  }
  floor();

  std::vector<double> ours_us, floor_us;
  for (int i = 0; i < rounds; ++i) {
    // Even rounds start with ours and odd ones with the floor, so a drift of the machine or an
    // effect of going second falls on both.
    if (i % 2) {
      floor_us.push_back(floor());
      ours_us.push_back(ours());
    } else {
      ours_us.push_back(ours());
      floor_us.push_back(floor());
    }
  }
  g_object_unref(bus);
  // Gives the log an empty list of outputs while logs, the folder of the two files, still exists.
  quorvane::shell::log::configure({});

  const Figures a = per_piece(ours_us, pieces);
  const Figures f = per_piece(floor_us, pieces);
  std::printf("Bluetooth job: %zu bytes in %zu pieces of at most %zu bytes, %d rounds each\n", job.size(), pieces,
              kPiece, rounds);
  std::printf("  %-34s median %8.1f us/piece   p95 %8.1f us/piece\n", "floor (GDBus WriteValue loop)",
              f.median_us, f.p95_us);
  std::printf("  %-34s median %8.1f us/piece   p95 %8.1f us/piece\n", "print_bluetooth", a.median_us, a.p95_us);
  // Both medians were divided by the same piece count, so this is also the ratio of the whole
  // jobs: 260 us against 200 us per piece prints 1.30.
  std::printf("  ratio of the medians: %.2f (goal: at most 1.30)\n", a.median_us / f.median_us);
  return 0;
}
