/*
 * Checks that bracket depth is measured outside strings and that parse_json turns too deep or
 * malformed text into a discarded value. A hand-over line with the same deep nesting must give no
 * value.
 */
#include "shell/json.hpp"

#include <gtest/gtest.h>

#include "shell/single_instance.hpp"

namespace quorvane {
namespace {

std::string nested(std::size_t depth, std::string_view inner = "") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(JsonBounds, DepthCountsBracketsOutsideStrings) {
  // The {, [ and { outside the string make 3; the escaped quote does not end the string, so its
  // brackets stay uncounted.
  EXPECT_EQ(json_nesting_depth(R"({"a":[1,{"b":"[[[[\"]]"}]})", 100), 3u);
  EXPECT_EQ(json_nesting_depth("\"[[[\"", 100), 0u);
  EXPECT_EQ(json_nesting_depth(nested(10), 100), 10u);
}

TEST(JsonBounds, TooDeepIsDiscardedNotACrash) {
  EXPECT_TRUE(parse_json(nested(100'000)).is_discarded());
  // One level past the limit fails, while exactly kMaxJsonDepth still parses.
  EXPECT_TRUE(parse_json(nested(kMaxJsonDepth + 1)).is_discarded());
  EXPECT_TRUE(parse_json(nested(kMaxJsonDepth)).is_array());
  EXPECT_TRUE(parse_json("{not json").is_discarded());
  EXPECT_EQ(parse_json(R"({"k":"[[["})")["k"], "[[[");
}

TEST(JsonBounds, DeepHandOverLineIsMalformed) {
  const std::string line = "{\"args\":" + nested(100'000) + ",\"cwd\":\"/\"}";
  EXPECT_FALSE(shell::parse_hand_over(line).has_value());
}

}  // namespace
}  // namespace quorvane
