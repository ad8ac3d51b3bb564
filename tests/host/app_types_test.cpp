/*
 * Checks that the two slots give up their value once and are empty afterwards, and that update
 * information serialises to exact JSON text, where key order and null for absent fields both
 * count.
 */
#include "app/types.hpp"

#include <gtest/gtest.h>

namespace quorvane::app {
namespace {

TEST(AppState, TakeEmptiesTheSlotAndTheLaterPathWins) {
  AppState state;
  EXPECT_EQ(state.take(), std::nullopt);
  // The second replace overwrites the first instead of queueing behind it, so one take drains the
  // slot.
  state.replace("/a.qvn");
  state.replace("/b.qvn");
  EXPECT_EQ(state.take(), "/b.qvn");
  EXPECT_EQ(state.take(), std::nullopt);
}

TEST(UpdateInfo, WritesSnakeCaseKeysInFieldOrder) {
  EXPECT_EQ(Json(UpdateInfo{"0.8.5", std::nullopt, std::nullopt, false}).dump(),
            R"({"version":"0.8.5","date":null,"body":null,"available":false})");
  EXPECT_EQ(Json(UpdateInfo{"0.9.0", "2025-01-02 03:04:05.0 +00:00:00", "notes", true}).dump(),
            R"({"version":"0.9.0","date":"2025-01-02 03:04:05.0 +00:00:00","body":"notes","available":true})");
}

TEST(PendingUpdate, TakeEmptiesTheSlot) {
  PendingUpdate pending;
  pending.replace({"0.9.0", std::nullopt, std::nullopt, "https://u/p", "sig", "linux-x86_64"});
  auto taken = pending.take();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->version, "0.9.0");
  EXPECT_FALSE(pending.take());
}

}  // namespace
}  // namespace quorvane::app
