// The printing commands against a private CUPS scheduler with a capture backend.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <set>

#include "commands/print_lp/print_lp.hpp"
#include "commands/printing/cups_session.hpp"
#include "commands/printing/printing.hpp"
#include "log_capture.hpp"
#include "private_cups.hpp"

namespace quorvane {
namespace {

using commands::print_lp::print_image_to_printer;
using commands::printing::get_all_printers;
using commands::printing::print;
using shell::log::Level;
using testing::LogLine;

constexpr const char* kPrinting = "quorvan_lib::commands::printing";
constexpr const char* kPrintLp = "quorvan_lib::commands::print_lp";

// A 1 by 1 white PNG.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3a, 0x7e, 0x9b, 0x55, 0x00,
    0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x00, 0x01, 0x01, 0x01, 0x00,
    0xb1, 0x38, 0xf6, 0x14, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// ESC @ followed by each byte value once, 258 bytes in all. NUL, line ends and bytes above 0x7f
// are among them, so a text conversion on the way to the printer would show.
std::vector<std::uint8_t> every_byte() {
  std::vector<std::uint8_t> bytes = {0x1b, 0x40};
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  return bytes;
}

std::string as_string(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Splits at white space into a set, so that a test can look for one option without depending on
// the order in which they are listed.
std::set<std::string> words(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out.insert(word);
  return out;
}

// A success gives a text that matches no expected error, so the comparison fails with a readable
// message and error() is not called on a result that has none.
std::string error_of(const Result<Json>& result) { return result ? "null expected an error" : result.error(); }

// Each test gets a new fixture object and with it its own scheduler, so the first job it prints is
// number 1. The tests rely on two queues: Capture, shown as "Receipt Raw" and the default, and
// Paused, shown as "Paused One" and stopped.
class CupsCommands : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs against a scheduler
  // that is not up.
  void SetUp() override { ASSERT_TRUE(cups_.started()) << "the private cupsd did not start"; }

  // No job reached the scheduler, and no job file was left behind.
  void expect_nothing_sent() {
    EXPECT_EQ(cups_.jobs(), std::vector<std::string>{});
    EXPECT_TRUE(test::fs::is_empty(cups_.client_tmp()));
  }

  test::PrivateCups cups_;
};

TEST_F(CupsCommands, ListsEveryPrinterInCupsOrderWithItsShownNameStateAndDefault) {
  testing::LogCapture log;
  const Json printers = get_all_printers();
  EXPECT_EQ(printers.dump(), R"([{"name":"Receipt Raw","state":"READY","is_default":true},)"
                             R"({"name":"Paused One","state":"PAUSED","is_default":false}])");
  // The whole list is compared, so an extra, missing or reordered log line fails as well.
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{
                             {Level::Info, kPrinting, "🖨️ PRINTING - Retrieving all printers"},
                             {Level::Debug, kPrinting, "🖨️ PRINTING - Printer found: Receipt Raw (state: READY, default: true)"},
                             {Level::Debug, kPrinting, "🖨️ PRINTING - Printer found: Paused One (state: PAUSED, default: false)"},
                             {Level::Info, kPrinting, "🖨️ PRINTING - 2 printer(s) found in total"},
                         }));
}

TEST_F(CupsCommands, PrintSendsTheBytesUnchangedWithoutJobOptions) {
  testing::LogCapture log;
  const std::vector<std::uint8_t> bytes = every_byte();
  ASSERT_TRUE(print("Receipt Raw", bytes)) << "print failed";
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{
                             {Level::Info, kPrinting, "🖨️ PRINTING - Attempting to print to: Receipt Raw"},
                             {Level::Debug, kPrinting, "🖨️ PRINTING - Data size: 258 bytes"},
                             {Level::Debug, kPrinting, "🖨️ PRINTING - Printer 'Receipt Raw' found, sending print job"},
                             {Level::Info, kPrinting, "✅ PRINTING - Print job sent successfully to 'Receipt Raw'"},
                         }));
  const auto meta = cups_.captured_meta(1);
  ASSERT_TRUE(meta);
  // The caller gave the shown name; the job must arrive at the queue behind it.
  EXPECT_EQ(test::meta_value(*meta, "queue"), "Capture");
  // Both sides are strings with a length, so the NUL among the bytes does not cut the comparison
  // short.
  EXPECT_EQ(cups_.captured_data(1), as_string(bytes));
  // Named after its job file, which is gone once CUPS has the job.
  EXPECT_TRUE(test::meta_value(*meta, "title").starts_with(cups_.client_tmp().string() + "/"));
  EXPECT_TRUE(test::fs::is_empty(cups_.client_tmp()));
  // Other options may be present; only the three that the image command sets must be absent,
  // because raw printer bytes must not be scaled or turned.
  for (const std::string& option : words(test::meta_value(*meta, "options"))) {
    for (const char* ours : {"media=", "orientation-requested=", "fit-to-page"}) {
      EXPECT_FALSE(option.starts_with(ours)) << option;
    }
  }

  // The queue's own name finds it too.
  ASSERT_TRUE(print("Capture", {0x1b, 0x40, 'x'}));
  ASSERT_TRUE(cups_.captured_meta(2));
  // The hex escape ends at @, which is no hex digit, so this is the three bytes 0x1b, 0x40 and x.
  EXPECT_EQ(cups_.captured_data(2), "\x1b@x");
}

TEST_F(CupsCommands, PrintRefusesWhatItCannotSendWithAClearTextAndSendsNothing) {
  // Long enough to show that the name comes back whole in the error text, not cut to a buffer.
  const std::string long_name(10000, 'p');
  const std::string available = R"(["Receipt Raw", "Paused One"])";
  struct Case {
    std::string printer;
    std::vector<std::uint8_t> data;
    std::string expected;
  };
  // Names must match exactly: a doubled space, an instance suffix after a slash or a path in front
  // finds nothing, even though Receipt Raw and Capture exist. The last case names a real printer,
  // so its empty data is what gets refused.
  for (const Case& c : std::vector<Case>{
           {"nope", {0x1b}, "Printer 'nope' not found. Available printers: " + available},
           {"Receipt  Raw", {0x1b}, "Printer 'Receipt  Raw' not found. Available printers: " + available},
           {"Capture/extra", {0x1b}, "Printer 'Capture/extra' not found. Available printers: " + available},
           {"../Capture", {0x1b}, "Printer '../Capture' not found. Available printers: " + available},
           {long_name, {0x1b}, "Printer '" + long_name + "' not found. Available printers: " + available},
           {"Receipt Raw", {}, "Print failed on 'Receipt Raw': \"No data to print\""},
       }) {
    // A new capture for each case, so that back() below is the last line of this case and not of
    // an earlier one.
    testing::LogCapture log;
    const auto result = print(c.printer, c.data);
    EXPECT_EQ(error_of(result), c.expected);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), (LogLine{Level::Error, kPrinting, "❌ PRINTING - " + c.expected}));
  }
  expect_nothing_sent();
}

TEST_F(CupsCommands, AStoppedPrinterKeepsTheWholeJobUntilItIsStarted) {
  // A stopped queue still accepts jobs, so print succeeds although nothing has reached the backend
  // yet. That differs from a queue that rejects jobs, which the next test covers.
  ASSERT_TRUE(print("Paused One", {0x1b, 0x40, 'k', 'e', 'p', 't'}));
  EXPECT_EQ(cups_.jobs().size(), 1u);
  // Starting the queue releases the waiting job, and the backend can then capture it.
  ASSERT_TRUE(cups_.admin("cupsenable Paused"));
  const auto meta = cups_.captured_meta(1);
  ASSERT_TRUE(meta);
  EXPECT_EQ(test::meta_value(*meta, "queue"), "Paused");
  EXPECT_EQ(cups_.captured_data(1), "\x1b@kept");
}

TEST_F(CupsCommands, APrinterThatRefusesJobsGivesTheSubmissionFailure) {
  // The queue stays listed after cupsreject, so the printer is still found by name and the failure
  // comes from the submission itself.
  ASSERT_TRUE(cups_.admin("cupsreject Capture"));
  testing::LogCapture log;
  EXPECT_EQ(error_of(print("Receipt Raw", {0x1b})), "Print failed on 'Receipt Raw': \"cupsPrintFile failed\"");
  EXPECT_EQ(error_of(print_image_to_printer("Receipt Raw", kPng, 58, 8)),
            "Printing on 'Receipt Raw' through the printers library failed: \"cupsPrintFile failed\"");
  // CUPS's own words go to the log.
  int said = 0;
  // The comparison adds 1 for each line that holds the mark. Two failed calls, one for raw bytes
  // and one for an image, must give exactly 2.
  for (const LogLine& line : log.lines()) said += line.message.find("CUPS: ") != std::string::npos;
  EXPECT_EQ(said, 2);
  expect_nothing_sent();
}

TEST_F(CupsCommands, WithoutASchedulerThereAreNoPrinters) {
  // Without a scheduler the list is an empty array, not an error, and both print commands answer
  // as they do for an unknown printer.
  cups_.stop();
  testing::LogCapture log;
  EXPECT_EQ(get_all_printers(), Json::array());
  // The second line, after the one that announces the retrieval; at() throws if it is absent.
  EXPECT_EQ(log.lines().at(1).level, Level::Warn);
  EXPECT_EQ(error_of(print("Receipt Raw", {0x1b})), "Printer 'Receipt Raw' not found. Available printers: []");
  EXPECT_EQ(error_of(print_image_to_printer("Receipt Raw", kPng, 58, 8)),
            "Printer 'Receipt Raw' is not known to the printers library");
  EXPECT_TRUE(test::fs::is_empty(cups_.client_tmp()));
}

TEST_F(CupsCommands, AnImageGoesOutAsOnePngJobOnPaperOfItsOwnSize) {
  testing::LogCapture log;
  ASSERT_TRUE(print_image_to_printer("Receipt Raw", kPng, 80, 153)) << "print_image_to_printer failed";
  const auto meta = cups_.captured_meta(1);
  ASSERT_TRUE(meta);
  // A fixed title, where a raw print is named after its job file.
  EXPECT_EQ(test::meta_value(*meta, "title"), "Quorvane Print");
  EXPECT_EQ(test::meta_value(*meta, "queue"), "Capture");
  const auto options = words(test::meta_value(*meta, "options"));
  // Width and height go into the custom paper size in millimetres, so 80 and 153 become
  // media=Custom.80x153mm.
  for (const char* ours : {"media=Custom.80x153mm", "orientation-requested=3", "fit-to-page"}) {
    EXPECT_TRUE(options.contains(ours)) << ours << " in " << test::meta_value(*meta, "options");
  }
  // The backend receives the PNG file itself, byte for byte, not a converted picture.
  EXPECT_EQ(cups_.captured_data(1), as_string(kPng));
  EXPECT_TRUE(test::fs::is_empty(cups_.client_tmp()));
  for (const LogLine& line : log.lines()) {
    EXPECT_EQ(line.target, kPrintLp);
    EXPECT_NE(line.message.find("PRINTERS LIB - "), std::string::npos) << line.message;
  }
  EXPECT_EQ(log.lines().back().message, "✅ PRINTERS LIB - Image sent to 'Receipt Raw' on paper of 80x153 mm");
}

TEST_F(CupsCommands, AnImageThatCannotBePrintedIsRefusedBeforeCupsSeesIt) {
  const std::vector<std::uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
  const std::string failed = "Printing on 'Receipt Raw' through the printers library failed: ";
  struct Case {
    std::string printer;
    std::vector<std::uint8_t> png;
    std::uint32_t width, height;
    std::string expected;
  };
  // Widths 19 and 201 lie just outside the accepted 20 to 200 mm. Height has a lower bound of 1 mm
  // here. The last printer name differs from a real one only by its trailing space, which is not
  // trimmed.
  for (const Case& c : std::vector<Case>{
           {"Receipt Raw", jpeg, 58, 8, failed + "\"The data is not a PNG image\""},
           {"Receipt Raw", {}, 58, 8, failed + "\"The data is not a PNG image\""},
           {"Receipt Raw", kPng, 0, 8, failed + "\"Paper width 0 mm is outside 20 to 200 mm\""},
           {"Receipt Raw", kPng, 19, 8, failed + "\"Paper width 19 mm is outside 20 to 200 mm\""},
           {"Receipt Raw", kPng, 201, 8, failed + "\"Paper width 201 mm is outside 20 to 200 mm\""},
           {"Receipt Raw", kPng, 58, 0, failed + "\"Paper height must be at least 1 mm\""},
           {"nope", kPng, 58, 8, "Printer 'nope' is not known to the printers library"},
           {"Capture/extra", kPng, 58, 8, "Printer 'Capture/extra' is not known to the printers library"},
           {"Receipt Raw ", kPng, 58, 8, "Printer 'Receipt Raw ' is not known to the printers library"},
       }) {
    testing::LogCapture log;
    EXPECT_EQ(error_of(print_image_to_printer(c.printer, c.png, c.width, c.height)), c.expected);
    EXPECT_EQ(log.lines().back(), (LogLine{Level::Error, kPrintLp, "❌ PRINTERS LIB - " + c.expected}));
  }
  // Checked once after the loop, so it covers all the cases together.
  expect_nothing_sent();
}

// A scheduler that takes the connection and never answers.
class SilentServer {
 public:
  // Listening is enough for a client to connect: the kernel completes the connection and queues it
  // in the backlog, though accept is never called. Requests sent over it then get no reply.
  explicit SilentServer(std::string path) : path_(std::move(path)) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the zeroed struct supplies the ending
    // NUL.
    path_.copy(address.sun_path, sizeof address.sun_path - 1);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 8);
  }
  // Closing a Unix socket leaves its file in place, so the path is removed separately.
  ~SilentServer() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }

 private:
  std::string path_;
  int fd_ = -1;
};

TEST(CupsSession, GivesUpOnASchedulerThatNeverAnswers) {
  test::TempFolder folder;
  // Declared after the folder, so it is destroyed first and removes its socket while the folder
  // still exists.
  SilentServer silent(folder / "silent.sock");
  // Must come before the session is made, since the session connects to the server set here. CUPS
  // takes a name that starts with a slash as a socket path.
  cupsSetServer((folder / "silent.sock").c_str());
  commands::printing::CupsSession cups(std::chrono::milliseconds(500), std::chrono::milliseconds(300));
  // Connecting succeeds through the backlog, so the silence shows only when a request waits for
  // its answer. The short time limits then turn it into an empty list and a failed submission
  // instead of a hang.
  EXPECT_TRUE(cups.connected());
  EXPECT_TRUE(cups.destinations().empty());
  // The destination is written out by hand because the silent scheduler has listed none.
  EXPECT_FALSE(cups.submit({"Capture", "Receipt Raw", "READY", true}, {0x1b}, nullptr, {}).ok());
  // The setting outlasts the session, so it goes back to the default for whatever runs next in
  // this process.
  cupsSetServer(nullptr);
}

}  // namespace
}  // namespace quorvane
