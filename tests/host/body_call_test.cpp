// Calls whose long text argument comes as a request body: the query names the
// command, the argument and the other arguments; the body must be UTF-8.
#include <gtest/gtest.h>

#include "shell/body_call.hpp"

namespace quorvane::test {
namespace {

using shell::parse_body_call;

// The query is percent-decoded first, so plugin%3Afs%7Cstage_text_piece becomes
// plugin:fs|stage_text_piece and args becomes {"id":3,"index":0}. The raw body then joins that
// object under the name that body= gives.
TEST(BodyCall, TheBodyBecomesTheNamedTextArgument) {
  auto call = parse_body_call("cmd=plugin%3Afs%7Cstage_text_piece&body=text&args=%7B%22id%22%3A3%2C%22index%22%3A0%7D",
                              "[{\"text\":\"é ✓ 🎉 & = %\"}");
  ASSERT_TRUE(call.ok()) << call.error();
  EXPECT_EQ(call.value().command, "plugin:fs|stage_text_piece");
  // The body looks like broken JSON but stays one string: its quotes are escaped in the dump, and
  // its & = % are not read as query syntax.
  EXPECT_EQ(call.value().args.dump(), R"({"id":3,"index":0,"text":"[{\"text\":\"é ✓ 🎉 & = %\"}"})");
  // No other arguments, and an empty body.
  auto bare = parse_body_call("body=content&cmd=atomic_write", "");
  ASSERT_TRUE(bare.ok()) << bare.error();
  // Left-out args count as an empty object, and an empty body still yields its argument, as an
  // empty string.
  EXPECT_EQ(bare.value().args.dump(), R"({"content":""})");
  // NUL is a character of the text like any other.
  auto nul = parse_body_call("body=content&cmd=atomic_write", std::string("a\0b", 3));
  ASSERT_TRUE(nul.ok()) << nul.error();
  EXPECT_EQ(nul.value().args["content"].get<std::string>(), std::string("a\0b", 3));
  EXPECT_FALSE(nul.value().text_answer);
}

// With no body= the args pass through unchanged. Only the exact value text is accepted for answer;
// another or an empty value refuses the call instead of being ignored.
TEST(BodyCall, ACallWithoutABodyMayAskForItsTextAnswer) {
  auto call = parse_body_call("cmd=plugin%3Afs%7Cread_text_file&args=%7B%22path%22%3A%22%2Fa%22%7D&answer=text", "");
  ASSERT_TRUE(call.ok()) << call.error();
  EXPECT_EQ(call.value().args.dump(), R"({"path":"/a"})");
  EXPECT_TRUE(call.value().text_answer);
  for (const char* query : {"cmd=plugin%3Afs%7Cread_text_file&answer=json", "cmd=plugin%3Afs%7Cread_text_file&answer="}) {
    auto refused = parse_body_call(query, "");
    ASSERT_FALSE(refused.ok()) << query;
    EXPECT_EQ(refused.error(), "Malformed command call") << query;
  }
}

TEST(BodyCall, AQueryThatNamesNoCallOrABodyThatIsNotUtf8IsRefused) {
  // Decoded, the refused args are [1], which is no object, {not, which is no JSON, and a bad
  // escape. Among the bodies, \xc3 is a sequence cut short behind a NUL, so a check that stopped
  // at the NUL would miss it, and \xed\xa0\x80 encodes a surrogate.
  const struct {
    const char* query;
    std::string body;
    const char* error;
  } cases[] = {
      {"body=text", "x", "Malformed command call"},
      {"cmd=&body=text", "x", "Malformed command call"},
      {"cmd=atomic_write", "x", "Malformed command call"},
      {"cmd=atomic_write&body=content&args=%5B1%5D", "x", "Malformed command call"},
      {"cmd=atomic_write&body=content&args=%7Bnot", "x", "Malformed command call"},
      {"cmd=atomic_write&body=content&args=%zz", "x", "Malformed command call"},
      {"cmd=atomic_write&body=content", "ok \xff", "invalid UTF-8 in argument content"},
      {"cmd=atomic_write&body=content", std::string("a\0\xc3", 3), "invalid UTF-8 in argument content"},
      {"cmd=atomic_write&body=content", "\xed\xa0\x80", "invalid UTF-8 in argument content"},
  };
  for (const auto& c : cases) {
    auto call = parse_body_call(c.query, c.body);
    ASSERT_FALSE(call.ok()) << c.query;
    EXPECT_EQ(call.error(), c.error) << c.query;
  }
}

}  // namespace
}  // namespace quorvane::test
