// The Bluetooth printer commands against BlueZ mocked by python-dbusmock on a
// private system bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>

#include "bluez_mock.hpp"
#include "commands/bluetooth/bluetooth.hpp"
#include "commands/bluetooth/profiles.hpp"
#include "log_capture.hpp"

namespace quorvane {
namespace {

namespace bt = commands::bluetooth;
using namespace std::chrono_literals;
using shell::log::Level;
using test::BluezMock;
using testing::LogLine;

constexpr const char* kTarget = "quorvan_lib::commands::bluetooth";
constexpr const char* k18f0 = "000018f0-0000-1000-8000-00805f9b34fb";
constexpr const char* k2af1 = "00002af1-0000-1000-8000-00805f9b34fb";
constexpr const char* kIsscService = "49535343-fe7d-4ae5-8fa9-9fafd205e455";
constexpr const char* kPrinter = "AA:BB:CC:DD:EE:02";
// Replies are compared as dumped text, so the order of the keys counts as well as their values.
const std::string kPrinterRecord =
    R"({"id":"AA:BB:CC:DD:EE:02","name":"Printer001","language":"esc-pos","codepage_mapping":"zijang","rssi":-67})";
const std::string kNotConnected = R"({"is_connected":false,"connected_device":null,"is_scanning":false})";

// Shortens the waits that the tests go through: a scan lasts 100 ms, and services are polled every
// 10 ms for up to 300 ms. Other bounds keep their defaults, and a test that needs another one sets
// it itself.
bt::Timings quick() {
  bt::Timings timings;
  timings.scan = 100ms;
  timings.services = 300ms;
  timings.services_poll = 10ms;
  return timings;
}

using Command = std::function<void(bt::Reply)>;

// Waits for the command's reply.
Result<Json> run(const Command& command) {
  // The promise is shared because a std::function must be copyable and a promise is not. The
  // callback's share also keeps it alive if the reply comes after the wait below has given up.
  auto done = std::make_shared<std::promise<Result<Json>>>();
  auto answer = done->get_future();
  command([done](Result<Json> result) { done->set_value(std::move(result)); });
  // A lost reply becomes an ordinary error text, so a test fails with a message instead of hanging
  // the run.
  if (answer.wait_for(60s) != std::future_status::ready) return fail("no reply within 60 s");
  return answer.get();
}

// Gives success and failure one textual form, so that a test can compare either with a single
// string.
std::string text_of(const Result<Json>& result) { return result ? result.value().dump() : "error: " + result.error(); }

// Makes bytes that betray a lost, repeated or swapped piece. As 7 is odd, the sequence repeats
// only after 256 bytes, so neighbouring pieces of 100 differ. Seed 1 starts with 1, 8, 15; other
// seeds tell one job's bytes from another's.
std::vector<std::uint8_t> pattern(std::size_t size, int seed = 0) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) % 256);
  return bytes;
}

// Puts the written pieces together again in the order the mock received them. Starting at from
// leaves out the writes of earlier jobs.
std::vector<std::uint8_t> joined(const std::vector<BluezMock::Write>& writes, std::size_t from = 0) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = from; i < writes.size(); ++i) {
    bytes.insert(bytes.end(), writes[i].bytes.begin(), writes[i].bytes.end());
  }
  return bytes;
}

// Keeps only the lines logged under the Bluetooth target, so lines from elsewhere don't disturb a
// comparison.
std::vector<std::string> messages_at(const testing::LogCapture& log, Level level) {
  std::vector<std::string> out;
  for (const LogLine& line : log.lines()) {
    if (line.level == level && line.target == kTarget) out.push_back(line.message);
  }
  return out;
}

// Turns the callback commands into calls that block until the reply. One state serves the object's
// whole life, so a printer connected by one call is there for the next.
class Commands {
 public:
  explicit Commands(const bt::Timings& timings) : state_(bt::create_bluetooth_state(timings)) {}

  Result<Json> scan() { return run([this](bt::Reply r) { bt::scan_bluetooth_printers(*state_, std::move(r)); }); }
  Result<Json> connect(const std::string& id) {
    // Capturing by reference is fine here: run calls the lambda before it returns, while id still
    // exists.
    return run([&](bt::Reply r) { bt::connect_bluetooth_printer(*state_, id, std::move(r)); });
  }
  Result<Json> print(std::vector<std::uint8_t> data) {
    return run([&](bt::Reply r) { bt::print_bluetooth(*state_, std::move(data), std::move(r)); });
  }
  Result<Json> disconnect() {
    return run([this](bt::Reply r) { bt::disconnect_bluetooth_printer(*state_, std::move(r)); });
  }
  std::string status() {
    return text_of(run([this](bt::Reply r) { bt::get_bluetooth_connection_status(*state_, std::move(r)); }));
  }
  // For tests that need several commands under way at once, which the blocking calls above can't
  // give.
  bt::BluetoothState& state() { return *state_; }

 private:
  std::shared_ptr<bt::BluetoothState> state_;
};

// Gives each test its own mocked bus with one adapter and its own command state, so that links and
// call counts don't carry over.
class Bluetooth : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise report
    // many errors that follow from this one.
    ASSERT_TRUE(mock_.started()) << "dbus-daemon or python-dbusmock did not start";
    ASSERT_TRUE(mock_.add_adapter()) << mock_.last_error();
  }

  // "Printer001" advertising 18f0 at -67 dBm, with its write characteristic
  // 2af1; answers the characteristic's path.
  std::string add_printer(const std::string& write_code = "") {
    // The name, the service and the strength set here are what kPrinterRecord expects; change them
    // together.
    const std::string device = mock_.add_device(kPrinter, "Printer001");
    EXPECT_TRUE(mock_.update_device(device, "{'UUIDs': <['" + std::string(k18f0) + "']>, 'RSSI': <int16 -67>}"))
        << mock_.last_error();
    return mock_.add_characteristic(device, k18f0, k2af1, write_code);
  }

  // For tests that begin with a linked printer. The write code is Python that the mock runs for
  // writes to the characteristic, which lets a test make them fail.
  std::string connect_printer(const std::string& write_code = "") {
    const std::string characteristic = add_printer(write_code);
    EXPECT_EQ(text_of(commands_.connect(kPrinter)), kPrinterRecord);
    return characteristic;
  }

  // Members are built in this order and destroyed in reverse, so the bus is there before the
  // command state and outlives it.
  BluezMock mock_;
  Commands commands_{quick()};
};

// The order of the rows decides, not the kind of match: "STAR L200" alone is row 1, but with the
// service of row 0 it gets row 0. Likewise "MPT-II" falls to row 2 by its service before its name
// is tried in row 4. Names are case-sensitive, and "Printer0011" shows that an exact name is no
// prefix.
TEST(BluetoothProfiles, TheFirstRowWhoseNamePrefixExactNameOrServiceMatchesWins) {
  const bt::Uuid issc = *bt::parse_uuid(kIsscService);
  const bt::Uuid spp = *bt::parse_uuid(k18f0);
  const bt::Uuid other = *bt::parse_uuid("0000180f-0000-1000-8000-00805f9b34fb");
  struct Case {
    std::string name;
    std::vector<bt::Uuid> services;
    int row;  // -1: none
  };
  for (const Case& c : std::vector<Case>{
           {"TM-P20", {}, 0},
           {"TM-P20II", {spp}, 0},
           {"STAR L200", {}, 1},
           {"STAR L200", {issc}, 0},
           {"Speaker", {issc}, 0},
           {"BlueTooth Printer", {}, 2},
           {"Printer001", {spp}, 2},
           {"MPT-II", {spp}, 2},
           {"Anything", {other, spp}, 2},
           {"Printer001", {}, 3},
           {"MPT-II", {other}, 4},
           {"tm-p20", {}, -1},
           {"TM-", {}, -1},
           {"Printer0011", {}, -1},
           {"bluetooth printer", {}, -1},
           {"", {}, -1},
       }) {
    const bt::PrinterProfile* found = bt::find_profile_for_device(c.name, c.services);
    // The distance from the table's start is the row number, which needs the returned pointer to
    // point into the table itself and not to a copy.
    const int row = found ? static_cast<int>(found - bt::kPrinterProfiles.data()) : -1;
    EXPECT_EQ(row, c.row) << "'" << c.name << "' with " << c.services.size() << " service(s)";
  }
}

TEST_F(Bluetooth, ScanListsNamedDevicesWithAProfileWithTheSignalSeenWhileDiscovering) {
  mock_.add_device("AA:BB:CC:DD:EE:01", "TM-P20II");  // no services: the name prefix
  add_printer();
  mock_.add_device("AA:BB:CC:DD:EE:03", "Speaker");  // no profile
  mock_.add_bare_device("AA:BB:CC:DD:EE:04", "'UUIDs': <['" + std::string(k18f0) + "']>");  // no name
  const std::string empty = mock_.add_device("AA:BB:CC:DD:EE:05", "");
  // This device offers a matching service, so only its empty name can keep it out of the list.
  mock_.update_device(empty, "{'UUIDs': <['" + std::string(k18f0) + "']>}");
  mock_.add_bare_device("AA:BB:CC:DD:EE:06", "'Name': <'MPT-II'>");  // never a signal strength
  // BlueZ drops the strengths when discovery stops.
  ASSERT_TRUE(mock_.set_method("/org/bluez/hci0", "org.bluez.Adapter1", "StopDiscovery", "",
                               "for o in objects.values():\n"
                               "    o.props.get('org.bluez.Device1', {}).pop('RSSI', None)"))
      << mock_.last_error();

  testing::LogCapture log;
  // The mock removes the strengths at the stop, so -67 can appear only if it was read before
  // discovery ended. A device that never had one is still listed, with null. The speaker and the
  // two devices without a usable name are missing.
  EXPECT_EQ(text_of(commands_.scan()),
            R"([{"id":"AA:BB:CC:DD:EE:01","name":"TM-P20II","language":"esc-pos","codepage_mapping":"epson","rssi":-79},)" +
                kPrinterRecord +
                R"(,{"id":"AA:BB:CC:DD:EE:06","name":"MPT-II","language":"esc-pos","codepage_mapping":"mpt","rssi":null}])");
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{
                             {Level::Info, kTarget, "📡 BLUETOOTH - Starting scan for printers"},
                             {Level::Debug, kTarget, "📡 BLUETOOTH - Found printer: TM-P20II (AA:BB:CC:DD:EE:01), language: esc-pos"},
                             {Level::Debug, kTarget, "📡 BLUETOOTH - Found printer: Printer001 (AA:BB:CC:DD:EE:02), language: esc-pos"},
                             {Level::Debug, kTarget, "📡 BLUETOOTH - Found printer: MPT-II (AA:BB:CC:DD:EE:06), language: esc-pos"},
                             {Level::Info, kTarget, "📡 BLUETOOTH - Scan complete, found 3 printer(s)"},
                         }));
  // The filter limits discovery to Bluetooth Low Energy, and it must be set once, as the list
  // holds a single call.
  EXPECT_EQ(mock_.call_arguments("/org/bluez/hci0", "SetDiscoveryFilter"),
            std::vector<std::string>{"[<{'Transport': <'le'>}>]"});
  EXPECT_EQ(mock_.calls("/org/bluez/hci0", "StartDiscovery"), 1u);
  EXPECT_EQ(mock_.calls("/org/bluez/hci0", "StopDiscovery"), 1u);
  // Finding printers connects none of them, and the scanning flag is down again after the scan.
  EXPECT_EQ(commands_.status(), kNotConnected);
}

// By the time the stop fails the printers are already found, so they are still returned and the
// error is only logged. Without a start there is nothing to return, so that error becomes the
// reply.
TEST_F(Bluetooth, AFailedStopIsAWarningAndAFailedStartEndsTheScan) {
  add_printer();
  ASSERT_TRUE(mock_.set_method("/org/bluez/hci0", "org.bluez.Adapter1", "StopDiscovery", "",
                               BluezMock::fail_call_code("StopDiscovery", 1, "org.bluez.Error.Failed", "stop refused")));
  {
    testing::LogCapture log;
    EXPECT_EQ(text_of(commands_.scan()), "[" + kPrinterRecord + "]");
    EXPECT_EQ(messages_at(log, Level::Warn),
              std::vector<std::string>{"Failed to stop scan: GDBus.Error:org.bluez.Error.Failed: stop refused"});
  }
  ASSERT_TRUE(mock_.set_method("/org/bluez/hci0", "org.bluez.Adapter1", "StartDiscovery", "",
                               BluezMock::fail_call_code("StartDiscovery", 1, "org.bluez.Error.NotReady", "Resource Not Ready")));
  EXPECT_EQ(text_of(commands_.scan()),
            "error: Failed to start scan: GDBus.Error:org.bluez.Error.NotReady: Resource Not Ready");
  // The scanning flag must be cleared on the failing path too, or the status would report a scan
  // for good.
  EXPECT_EQ(commands_.status(), kNotConnected);
}

// Uses no fixture, because that one would start a mock with an adapter. Each row builds its own
// surroundings before the command state is created.
TEST(BluetoothWithoutBluez, TheCommandsSayWhyThereIsNoAdapter) {
  struct Case {
    const char* situation;
    std::function<std::unique_ptr<BluezMock>()> rig;
    std::string expected_start;
  };
  for (const Case& c : std::vector<Case>{
           {"no adapter", [] { return std::make_unique<BluezMock>(); }, "No Bluetooth adapter found"},
           {"no bluetoothd", [] { return std::make_unique<BluezMock>(BluezMock::Daemon::None); },
            "Failed to get Bluetooth adapters: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: "},
           {"no system bus",
            [] {
              ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quorvane/bus", 1);
              // A null rig tells the loop below that no mock runs and that the address set here
              // must be taken back.
              return std::unique_ptr<BluezMock>();
            },
            "Failed to get Bluetooth adapters: "},
       }) {
    SCOPED_TRACE(c.situation);
    auto rig = c.rig();
    if (rig) ASSERT_TRUE(rig->started());
    Commands commands(quick());
    // The braces evaluate the commands from left to right, and both must fail with the same text
    // because both need an adapter first.
    for (const Result<Json>& result : {commands.scan(), commands.connect(kPrinter)}) {
      ASSERT_FALSE(result) << result.value().dump();
      // Only the beginning is compared, as the rest of some messages comes from the D-Bus library
      // and the system.
      EXPECT_TRUE(result.error().starts_with(c.expected_start)) << result.error();
    }
    EXPECT_EQ(commands.status(), kNotConnected);
    // With no printer stored these commands have no need of the adapter: print says so, and
    // disconnect succeeds with nothing to do.
    EXPECT_EQ(text_of(commands.print({0x1b, 0x40})), "error: No printer connected");
    EXPECT_EQ(text_of(commands.disconnect()), "null");
    // The environment belongs to the whole process, so a later test would otherwise look for its
    // bus at the missing address.
    if (!rig) ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }
}

TEST_F(Bluetooth, ConnectLinksAKnownPrinterAndTheStatusNamesIt) {
  add_printer();
  testing::LogCapture log;
  EXPECT_EQ(text_of(commands_.connect(kPrinter)), kPrinterRecord);
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{
                             {Level::Info, kTarget, "🔗 BLUETOOTH - Connecting to device: AA:BB:CC:DD:EE:02"},
                             {Level::Info, kTarget, "🔗 BLUETOOTH - Connected, discovering services..."},
                             {Level::Info, kTarget, "✅ BLUETOOTH - Successfully connected to Printer001 (AA:BB:CC:DD:EE:02)"},
                         }));
  EXPECT_EQ(commands_.status(), R"({"is_connected":true,"connected_device":)" + kPrinterRecord + R"(,"is_scanning":false})");
  // The status comes from the commands, so the mock is asked as well whether the link is really
  // up.
  EXPECT_TRUE(mock_.connected(BluezMock::device_path(kPrinter)));
}

// Walks through connecting step by step: finding the device, linking, discovering services,
// choosing a profile and finding the characteristic. A failure after the link is up must also
// close it, or the device would stay occupied without being known as connected.
TEST_F(Bluetooth, ConnectRefusesWithTheTextOfTheStepThatFailed) {
  add_printer();
  mock_.add_device("AA:BB:CC:DD:EE:03", "Speaker");
  const std::string other_characteristic = mock_.add_device("AA:BB:CC:DD:EE:04", "BlueTooth Printer");
  // The service is the expected one but the characteristic isn't, so the profile is found and the
  // last step fails.
  mock_.add_characteristic(other_characteristic, k18f0, "00002a00-0000-1000-8000-00805f9b34fb");
  const std::string refusing = mock_.add_device("AA:BB:CC:DD:EE:05", "MPT-II");
  mock_.set_method(refusing, "org.bluez.Device1", "Connect", "",
                   BluezMock::fail_call_code("Connect", 1, "org.bluez.Error.Failed", "Software caused connection abort"));
  const std::string unresolved = mock_.add_device("AA:BB:CC:DD:EE:06", "MPT-II");
  // The device links but its services never count as resolved, so the command polls until the 300
  // ms of quick() are over.
  mock_.set_method(unresolved, "org.bluez.Device1", "Connect", "", BluezMock::link_code(true, false));

  struct Case {
    std::string id;
    std::string expected;
    bool link_closed_after;  // linked, then let go
  };
  // An id must match a device address exactly. Lower case, a trailing space and D-Bus object paths
  // are all answered as not found, even where they would lead to the real printer.
  for (const Case& c : std::vector<Case>{
           {"11:22:33:44:55:66", "Device 11:22:33:44:55:66 not found", false},
           {"", "Device  not found", false},
           {"aa:bb:cc:dd:ee:02", "Device aa:bb:cc:dd:ee:02 not found", false},
           {"AA:BB:CC:DD:EE:02 ", "Device AA:BB:CC:DD:EE:02  not found", false},
           {"/org/bluez/hci0/dev_AA_BB_CC_DD_EE_02", "Device /org/bluez/hci0/dev_AA_BB_CC_DD_EE_02 not found", false},
           {"../hci0/dev_AA_BB_CC_DD_EE_02", "Device ../hci0/dev_AA_BB_CC_DD_EE_02 not found", false},
           {"AA:BB:CC:DD:EE:03", "No compatible profile found for this device", true},
           {"AA:BB:CC:DD:EE:04", "Print characteristic not found", true},
           {"AA:BB:CC:DD:EE:05", "Failed to connect: GDBus.Error:org.bluez.Error.Failed: Software caused connection abort",
            false},
           {"AA:BB:CC:DD:EE:06", "Failed to discover services: timed out waiting for services", true},
       }) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(text_of(commands_.connect(c.id)), "error: " + c.expected);
    if (c.link_closed_after) {
      EXPECT_FALSE(mock_.connected(BluezMock::device_path(c.id)));
      // Exactly one call: the failing command closes the link itself and doesn't try twice.
      EXPECT_EQ(mock_.calls(BluezMock::device_path(c.id), "Disconnect"), 1u);
    }
  }
  // Four of the ids above resemble this printer's address or path, and none of them may reach it.
  EXPECT_EQ(mock_.calls(BluezMock::device_path(kPrinter), "Connect"), 0u);
  EXPECT_EQ(commands_.status(), kNotConnected);
}

TEST_F(Bluetooth, ConnectNamesANamelessPrinterUnknownAndReplacesTheLinkBefore) {
  const std::string nameless = mock_.add_bare_device("AA:BB:CC:DD:EE:07", "'UUIDs': <['" + std::string(k18f0) + "']>");
  mock_.add_characteristic(nameless, k18f0, k2af1);
  const std::string unknown =
      R"({"id":"AA:BB:CC:DD:EE:07","name":"Unknown","language":"esc-pos","codepage_mapping":"zijang","rssi":null})";
  EXPECT_EQ(text_of(commands_.connect("AA:BB:CC:DD:EE:07")), unknown);
  // The connected printer itself is let go and linked again.
  EXPECT_EQ(text_of(commands_.connect("AA:BB:CC:DD:EE:07")), unknown);
  // Connecting again doesn't reuse the open link: the second command closes it once and links
  // anew, which makes two Connect calls and one Disconnect.
  EXPECT_EQ(mock_.calls(nameless, "Disconnect"), 1u);
  EXPECT_EQ(mock_.calls(nameless, "Connect"), 2u);

  connect_printer();
  EXPECT_FALSE(mock_.connected(nameless));
  // Connecting to another printer closes the earlier link, as the state holds one printer at a
  // time.
  EXPECT_EQ(mock_.calls(nameless, "Disconnect"), 2u);
  EXPECT_EQ(commands_.status(), R"({"is_connected":true,"connected_device":)" + kPrinterRecord + R"(,"is_scanning":false})");
}

// The number of pieces is the size divided by 100, rounded up: 101 bytes make pieces of 100 and 1.
// An empty job writes nothing but still succeeds and logs its start and end.
TEST_F(Bluetooth, PrintWritesTheJobInAcknowledgedPiecesOfAHundredBytesInOrder) {
  const std::string characteristic = connect_printer();
  // The mock keeps the writes of all jobs, so this marks where the current one begins.
  std::size_t seen = 0;
  for (const auto& [size, pieces] : std::vector<std::pair<std::size_t, std::size_t>>{
           {0, 0}, {99, 1}, {100, 1}, {101, 2}, {250, 3}}) {
    SCOPED_TRACE(size);
    const auto data = pattern(size, static_cast<int>(size));
    testing::LogCapture log;
    EXPECT_EQ(text_of(commands_.print(data)), "null");
    const auto writes = mock_.writes(characteristic);
    ASSERT_EQ(writes.size() - seen, pieces);
    for (std::size_t i = seen; i < writes.size(); ++i) {
      EXPECT_LE(writes[i].bytes.size(), 100u);
      // In BlueZ the type "request" is a write with response, so the printer confirms each piece
      // before the next goes out; the type "command" would not wait for that.
      EXPECT_EQ(writes[i].type, "request");
    }
    EXPECT_EQ(joined(writes, seen), data);
    seen = writes.size();
    EXPECT_EQ(messages_at(log, Level::Info), (std::vector<std::string>{
                                                 "🖨️ BLUETOOTH - Printing " + std::to_string(size) + " bytes",
                                                 "✅ BLUETOOTH - Print job sent successfully"}));
    if (size == 250) {
      EXPECT_EQ(messages_at(log, Level::Debug), (std::vector<std::string>{
                                                    "🖨️ BLUETOOTH - Sending chunk 1/3 (100 bytes)",
                                                    "🖨️ BLUETOOTH - Sending chunk 2/3 (100 bytes)",
                                                    "🖨️ BLUETOOTH - Sending chunk 3/3 (50 bytes)"}));
    }
  }
}

// The mock refuses its second write only. That ends the first job there, and the next job, whose
// pieces are writes 3 and 4, goes through.
TEST_F(Bluetooth, ARefusedPieceEndsTheJobAndTheNextJobStartsFromItsFirstByte) {
  const std::string characteristic =
      connect_printer(BluezMock::fail_call_code("WriteValue", 2, "org.bluez.Error.Failed", "write refused"));
  const auto first = pattern(250, 1);
  EXPECT_EQ(text_of(commands_.print(first)),
            "error: Failed to write chunk 2: GDBus.Error:org.bluez.Error.Failed: write refused");
  auto writes = mock_.writes(characteristic);
  ASSERT_EQ(writes.size(), 2u);  // the third piece is never sent
  EXPECT_EQ(writes[0].bytes, std::vector<std::uint8_t>(first.begin(), first.begin() + 100));
  // A refused write says nothing about the link, so the printer stays connected and no new connect
  // is needed.
  EXPECT_EQ(commands_.status(), R"({"is_connected":true,"connected_device":)" + kPrinterRecord + R"(,"is_scanning":false})");

  const auto second = pattern(150, 2);
  EXPECT_EQ(text_of(commands_.print(second)), "null");
  writes = mock_.writes(characteristic);
  ASSERT_EQ(writes.size(), 4u);
  // Any rest of the first job sent now would show up in front of these bytes.
  EXPECT_EQ(joined(writes, 2), second);
}

// The printer is gone from the bus but still stored. So printing answers "Printer is disconnected"
// until disconnect forgets the printer, and "No printer connected" from then on.
TEST_F(Bluetooth, APrinterThatVanishesMidJobFailsItAndLeavesTheQueueUsable) {
  const std::string device = BluezMock::device_path(kPrinter);
  // Its objects go after the first piece, as when the printer is switched off.
  connect_printer(
      BluezMock::count_code("WriteValue") +
      "if self.seen_WriteValue == 1:\n"
      "    for path in [p for p in list(objects) if p.startswith('" + device + "')]:\n"
      "        self.RemoveObject(path)");
  const Result<Json> failed = commands_.print(pattern(250));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("Failed to write chunk 2: GDBus.Error:org.freedesktop.DBus.Error.UnknownObject: "))
      << failed.error();
  EXPECT_EQ(commands_.status(), kNotConnected);
  EXPECT_EQ(text_of(commands_.print({0x1b})), "error: Printer is disconnected");
  EXPECT_EQ(text_of(commands_.disconnect()), "null");
  EXPECT_EQ(text_of(commands_.print({0x1b})), "error: No printer connected");
}

TEST_F(Bluetooth, APrinterThatStopsAnsweringFailsTheJobWhenTheWriteBoundPasses) {
  bt::Timings timings = quick();
  // The mock sleeps for 2 s in its second write, well past this bound, so the command gives up
  // long before the answer comes.
  timings.write = 300ms;
  // The timings are handed over when the state is created, so the fixture's commands can't be used
  // here.
  Commands commands(timings);
  add_printer(
      BluezMock::count_code("WriteValue") +
      "if self.seen_WriteValue == 2:\n"
      "    import time\n"
      "    time.sleep(2)");
  ASSERT_EQ(text_of(commands.connect(kPrinter)), kPrinterRecord);
  EXPECT_EQ(text_of(commands.print(pattern(250))), "error: Failed to write chunk 2: Timeout was reached");
  // Answered once the printer answers again.
  EXPECT_EQ(commands.status(), R"({"is_connected":true,"connected_device":)" + kPrinterRecord + R"(,"is_scanning":false})");
  // Shows that the late answer to the abandoned write is not taken for the answer to this one.
  EXPECT_EQ(text_of(commands.print(pattern(50))), "null");
}

// 10 MiB are 10485760 bytes, which rounds up to 104858 pieces. Refusing the third one keeps the
// test short while the log still shows the full count.
TEST_F(Bluetooth, ATenMegabyteJobIsCutFromItsStartIntoItsPieces) {
  const std::string characteristic =
      connect_printer(BluezMock::fail_call_code("WriteValue", 3, "org.bluez.Error.Failed", "out of paper"));
  const auto data = pattern(10u << 20);
  testing::LogCapture log;
  EXPECT_EQ(text_of(commands_.print(data)),
            "error: Failed to write chunk 3: GDBus.Error:org.bluez.Error.Failed: out of paper");
  const auto debug = messages_at(log, Level::Debug);
  // The line for a piece is logged before it is written, so the refused third one has its line
  // too.
  ASSERT_EQ(debug.size(), 3u);
  EXPECT_EQ(debug[0], "🖨️ BLUETOOTH - Sending chunk 1/104858 (100 bytes)");
  // The mock records a write even when it refuses it, hence 300 bytes and not 200.
  EXPECT_EQ(joined(mock_.writes(characteristic)), std::vector<std::uint8_t>(data.begin(), data.begin() + 300));
}

TEST_F(Bluetooth, CommandsWaitInArrivalOrderAndTwoPrintsNeverInterleave) {
  const std::string characteristic = connect_printer();
  testing::LogCapture log;
  std::mutex mutex;
  std::vector<std::string> answered;
  std::promise<void> all;
  // Makes a callback that notes its name on arrival. Replies may come on another thread, hence the
  // lock. The promise is set by the fourth reply alone, as setting it twice would throw.
  auto record = [&](std::string name) {
    return [&, name](Result<Json>) {
      std::lock_guard lock(mutex);
      answered.push_back(name);
      if (answered.size() == 4) all.set_value();
    };
  };
  // The commands are started straight on the state, one behind the other, without waiting for
  // replies in between.
  auto& state = commands_.state();
  bt::scan_bluetooth_printers(state, record("scan"));
  bt::print_bluetooth(state, std::vector<std::uint8_t>(250, 'A'), record("print A"));
  bt::print_bluetooth(state, std::vector<std::uint8_t>(250, 'B'), record("print B"));
  bt::get_bluetooth_connection_status(state, record("status"));
  ASSERT_EQ(all.get_future().wait_for(60s), std::future_status::ready);

  EXPECT_EQ(answered, (std::vector<std::string>{"scan", "print A", "print B", "status"}));
  // Each first line is written on arrival, while the scan still holds the lock.
  const auto info = messages_at(log, Level::Info);
  ASSERT_GE(info.size(), 4u);
  // The scan's closing line comes fourth, after the opening lines of both prints, which proves
  // that those were logged while the scan was still running.
  EXPECT_EQ(std::vector<std::string>(info.begin(), info.begin() + 4),
            (std::vector<std::string>{"📡 BLUETOOTH - Starting scan for printers", "🖨️ BLUETOOTH - Printing 250 bytes",
                                      "🖨️ BLUETOOTH - Printing 250 bytes", "📡 BLUETOOTH - Scan complete, found 1 printer(s)"}));
  // Takes one letter per piece. Each job has 250 bytes and so three pieces; jobs that interleaved
  // would give something like ABABAB.
  std::string order;
  for (const auto& write : mock_.writes(characteristic)) {
    // A piece with mixed letters would mean that bytes of both jobs ended up in one write.
    ASSERT_TRUE(std::all_of(write.bytes.begin(), write.bytes.end(), [&](std::uint8_t b) { return b == write.bytes[0]; }));
    order += static_cast<char>(write.bytes[0]);
  }
  EXPECT_EQ(order, "AAABBB");
}

TEST_F(Bluetooth, DisconnectClosesALinkThatIsUpAndForgetsThePrinter) {
  {
    testing::LogCapture log;
    EXPECT_EQ(text_of(commands_.disconnect()), "null");  // nothing stored
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"🔌 BLUETOOTH - Disconnecting...",
                                                        "✅ BLUETOOTH - Disconnected successfully"}));
  }
  connect_printer();
  const std::string device = BluezMock::device_path(kPrinter);
  mock_.set_method(device, "org.bluez.Device1", "Disconnect", "",
                   BluezMock::fail_call_code("Disconnect", 1, "org.bluez.Error.Failed", "busy"));
  // A failed disconnect must not forget the printer: the link is still up, and the command has to
  // be able to try again.
  EXPECT_EQ(text_of(commands_.disconnect()), "error: Failed to disconnect: GDBus.Error:org.bluez.Error.Failed: busy");
  EXPECT_EQ(commands_.status(), R"({"is_connected":true,"connected_device":)" + kPrinterRecord + R"(,"is_scanning":false})");

  // Replaces the refusing method with one that takes the link down, so the second try can succeed.
  mock_.set_method(device, "org.bluez.Device1", "Disconnect", "", BluezMock::link_code(false));
  EXPECT_EQ(text_of(commands_.disconnect()), "null");
  EXPECT_FALSE(mock_.connected(device));
  EXPECT_EQ(commands_.status(), kNotConnected);
  EXPECT_EQ(text_of(commands_.print({0x1b})), "error: No printer connected");
}

// The drop comes from the printer's side, so the status has to follow the device's present state
// and not the success of the earlier connect.
TEST_F(Bluetooth, ALinkThePrinterDropsReadsDisconnectedWithoutACallFromUs) {
  const std::string characteristic = connect_printer();
  const std::string device = BluezMock::device_path(kPrinter);
  ASSERT_TRUE(mock_.drop_link(kPrinter));
  EXPECT_EQ(commands_.status(), kNotConnected);
  EXPECT_EQ(text_of(commands_.print(pattern(10))), "error: Printer is disconnected");
  // The link is checked before the first piece, so nothing is sent to a printer that is gone.
  EXPECT_TRUE(mock_.writes(characteristic).empty());
  EXPECT_EQ(text_of(commands_.disconnect()), "null");
  // With the link already down, disconnect only forgets the printer and makes no call to BlueZ.
  EXPECT_EQ(mock_.calls(device, "Disconnect"), 0u);
  EXPECT_EQ(text_of(commands_.print(pattern(10))), "error: No printer connected");
}

}  // namespace
}  // namespace quorvane
