/*
 * Checks the small pure helpers behind printing: the state shown for a printer, the search for a
 * printer by name, the quoted list of names, trimming, and the test for PNG data. Each test passes
 * literal values and compares the answer, so no scheduler or printer is needed.
 */
#include <gtest/gtest.h>

#include "app/debug_form.hpp"
#include "commands/print_lp/print_lp.hpp"
#include "commands/printing/destinations.hpp"

namespace quorvane::commands::printing {
namespace {

// The offline reason is looked for first and wins over any state, even a null one. It must be a
// whole entry of the comma-separated list: "offline-report-x" leaves state 3 at READY. A state
// with trailing text, such as "3x", is unknown and not read as 3.
TEST(PrinterState, FollowsTheStateAndTheOfflineReason) {
  struct Case {
    const char* state;
    const char* reasons;
    const char* expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"3", "none", "READY"},
           {"4", nullptr, "PRINTING"},
           {"5", "paused", "PAUSED"},
           {"7", nullptr, "UNKNOWN"},
           {"", nullptr, "UNKNOWN"},
           {"3x", nullptr, "UNKNOWN"},
           {nullptr, nullptr, "UNKNOWN"},
           {"3", "offline-report", "OFFLINE"},
           {"5", "paused,offline-report", "OFFLINE"},
           {nullptr, "media-empty-warning,offline-report", "OFFLINE"},
           {"3", "offline-report-x", "READY"},
       }) {
    // Streaming a null char pointer is undefined, so null is spelled out for the message.
    EXPECT_EQ(printer_state(c.state, c.reasons), c.expected)
        << (c.state ? c.state : "null") << " / " << (c.reasons ? c.reasons : "null");
  }
}

TEST(FindPrinter, MatchesTheShownNameOrTheQueueNameExactly) {
  const std::vector<Destination> dests = {
      {"Capture", "Receipt Raw", "READY", true},
      {"Office", "Capture", "READY", false},
      {"Office", "Office", "READY", false},
  };
  // Answers both names, because two destinations share the queue name "Office" and only the shown
  // name tells them apart.
  auto queue_of = [&](std::string_view name) {
    const Destination* d = find_printer(dests, name);
    return d ? d->cups_name + "/" + d->name : std::string("none");
  };
  EXPECT_EQ(queue_of("Receipt Raw"), "Capture/Receipt Raw");
  // The first destination that matches either way wins.
  EXPECT_EQ(queue_of("Capture"), "Capture/Receipt Raw");
  // The third entry matches by both names, but the second already matches by its queue name and
  // comes first.
  EXPECT_EQ(queue_of("Office"), "Office/Capture");
  // Case, outer spaces, prefixes and added suffixes all prevent a match, and an empty name finds
  // nothing.
  for (const char* none : {"receipt raw", " Receipt Raw", "Receipt", "Capture/x", ""}) {
    EXPECT_EQ(queue_of(none), "none") << none;
  }
}

TEST(AvailableNames, AreWrittenAsAQuotedListWithEscapes) {
  EXPECT_EQ(available_names({}), "[]");
  EXPECT_EQ(available_names({{"a", "Receipt Raw", "READY", true}, {"b", "Paused One", "PAUSED", false}}),
            R"(["Receipt Raw", "Paused One"])");
  // The explicit length 4 keeps the NUL as part of the string; without it the text would end at
  // "nul".
  EXPECT_EQ(app::debug_list({"say \"hi\"", "C:\\x", "two\nlines\t\r", std::string("nul\0", 4), "\x1b\x7f"}),
            R"(["say \"hi\"", "C:\\x", "two\nlines\t\r", "nul\0", "\u{1b}\u{7f}"])");
}

TEST(Trimmed, RemovesWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trimmed("  Receipt Raw \t\n"), "Receipt Raw");
  EXPECT_EQ(trimmed("   "), "");
  EXPECT_EQ(trimmed("a  b"), "a  b");
}

TEST(LooksLikePng, NeedsTheSignatureAndTheHeaderChunk) {
  const std::vector<std::uint8_t> start = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  std::vector<std::uint8_t> png = start;
  // The 16 bytes so far are the signature, the chunk's length and its name. Another 17 make room
  // for 13 bytes of header data and a 4-byte checksum, 33 in all. They stay zero, so the check
  // accepts a header with zero width and height.
  png.resize(start.size() + 17, 0);
  EXPECT_TRUE(print_lp::looks_like_png(png));
  EXPECT_FALSE(print_lp::looks_like_png({}));
  EXPECT_FALSE(print_lp::looks_like_png(start));  // cut after the chunk's name
  std::vector<std::uint8_t> jpeg = png;
  jpeg[0] = 0xff;
  jpeg[1] = 0xd8;
  EXPECT_FALSE(print_lp::looks_like_png(jpeg));
  // Copied from the accepted data, so the chunk's name at bytes 12 to 15 is the only difference
  // that can cause the refusal.
  std::vector<std::uint8_t> other_chunk = png;
  other_chunk[12] = 'I', other_chunk[13] = 'D', other_chunk[14] = 'A', other_chunk[15] = 'T';
  EXPECT_FALSE(print_lp::looks_like_png(other_chunk));
}

}  // namespace
}  // namespace quorvane::commands::printing
