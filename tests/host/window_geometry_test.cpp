/*
 * Checks the conversion between the logical pixels used for windows and the physical pixels
 * reported as JSON. Getter checks multiply by the scale factor. Setter checks feed in tagged JSON,
 * and a result holds either whole logical pixels in value() or a message in error(). Physical
 * input is divided by the scale, while logical input ignores it.
 */
#include "shell/window_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvane::test {
namespace {

using namespace shell::geometry;

Json typed(const char* type, Json data) { return {{"value", {{"type", type}, {"data", std::move(data)}}}}; }

TEST(WindowGeometry, GettersAnswerPhysicalPixels) {
  EXPECT_EQ(physical_size({400, 50}, 2), Json::parse(R"({"width":800,"height":100})"));
  EXPECT_EQ(physical_position({-10, 40}, 2), Json::parse(R"({"x":-20,"y":80})"));
  // The work area starts 32 logical pixels down and is 32 shorter than the monitor, so at scale 2
  // its y is 64 and its height 2096.
  EXPECT_EQ(monitor_json("HDMI-1", {{1920, 0}, {1920, 1080}}, {{1920, 32}, {1920, 1048}}, 2),
            Json::parse(R"({"name":"HDMI-1","position":{"x":3840,"y":0},"size":{"width":3840,"height":2160},
                            "workArea":{"position":{"x":3840,"y":64},"size":{"width":3840,"height":2096}},"scaleFactor":2.0})"));
  EXPECT_EQ(monitor_json(std::nullopt, {{0, 0}, {1280, 800}}, {{0, 0}, {1280, 800}}, 1)["name"], nullptr);
}

TEST(WindowGeometry, SettersTakeLogicalOrPhysicalValues) {
  // Fractions round to the nearest pixel after the division: 801 / 2 = 400.5 gives 401, and 99 / 2
  // = 49.5 gives 50.
  const std::vector<std::tuple<Json, int, Size>> sizes = {
      {typed("Logical", {{"width", 400}, {"height", 50}}), 2, {400, 50}},
      {typed("Physical", {{"width", 800}, {"height", 100}}), 2, {400, 50}},
      {typed("Physical", {{"width", 801}, {"height", 99}}), 2, {401, 50}},
      {typed("Logical", {{"width", 400.4}, {"height", 49.6}}), 1, {400, 50}},
  };
  for (const auto& [args, scale, expected] : sizes) EXPECT_EQ(logical_size_arg(args, scale).value(), expected) << args;
  EXPECT_EQ(logical_position_arg(typed("Physical", {{"x", 1720}, {"y", -80}}), 2).value(), (Point{860, -40}));
  EXPECT_EQ(logical_position_arg(typed("Logical", {{"x", 760}, {"y", 40}}), 2).value(), (Point{760, 40}));
}

TEST(WindowGeometry, SettersRefuseOtherShapesAndSizesGtkCannotTake) {
  const std::string size_shape =
      "invalid type for value, expected {type: \"Logical\" or \"Physical\", data: {width, height}}";
  // In order: no value wrapper, an unknown type, a number sent as a string, and a null value. All
  // must give the same shape message.
  for (const Json& args : {Json::parse(R"({"width":400,"height":50})"), typed("Pixels", {{"width", 1}, {"height", 1}}),
                           typed("Logical", {{"width", "400"}, {"height", 50}}), Json::parse(R"({"value":null})")})
    EXPECT_EQ(logical_size_arg(args, 1).error(), size_shape) << args;
  EXPECT_EQ(logical_size_arg(typed("Logical", {{"width", 0}, {"height", 50}}), 1).error(),
            "invalid size 0x50: width and height must be from 1 to 32767 logical pixels");
  EXPECT_FALSE(logical_size_arg(typed("Logical", {{"width", 40000}, {"height", 50}}), 1).ok());
  EXPECT_FALSE(logical_position_arg(typed("Logical", {{"x", 1}}), 1).ok());
  EXPECT_FALSE(logical_position_arg(typed("Logical", {{"x", 1e9}, {"y", 0}}), 1).ok());
}

TEST(WindowGeometry, OneRangeCheckHoldsForNumbersOfAnySize) {
  // The limit applies to the rounded value while it is still floating point, since converting such
  // huge numbers or NaN to int is undefined. Messages print that value, so 32767.5 shows as 32768.
  const std::pair<Json, std::string> positions[] = {
      {typed("Logical", {{"x", 1e308}, {"y", 0}}), "invalid position 1e+308,0"},
      {typed("Logical", {{"x", 0}, {"y", -1e308}}), "invalid position 0,-1e+308"},
      {typed("Logical", {{"x", 9.3e18}, {"y", 0}}), "invalid position 9.3e+18,0"},
      {typed("Physical", {{"x", 18446744073709551615u}, {"y", 0}}), "invalid position 9.223372036854776e+18,0"},
      {typed("Logical", {{"x", 32767.5}, {"y", 0}}), "invalid position 32768,0"},
      {typed("Logical", {{"x", NAN}, {"y", 0}}), "invalid position nan,0"},
  };
  // Scale 2 halves just the Physical row, 18446744073709551615 to about 9.22e18.
  for (const auto& [args, expected] : positions)
    EXPECT_EQ(logical_position_arg(args, 2).error(), expected + ": x and y must be within ±32767 logical pixels")
        << args;
  // Rounding comes before the limit, so -32767.4 becomes -32767 and is accepted.
  EXPECT_EQ(logical_position_arg(typed("Logical", {{"x", -32767.4}, {"y", -0.0}}), 1).value(), (Point{-32767, 0}));
  EXPECT_EQ(logical_size_arg(typed("Logical", {{"width", -1e308}, {"height", INFINITY}}), 1).error(),
            "invalid size -1e+308xinf: width and height must be from 1 to 32767 logical pixels");
}

}  // namespace
}  // namespace quorvane::test
