/*
 * Drives a close request through its whole life by direct calls, with no real pages or timer.
 * begin takes the pages to wait for and a callback; the pages then answer with ready, hold or
 * cancel, and expire plays the time bound running out. The callbacks add to a counter, by
 * different amounts where it matters which request ended, so the totals show both whether and how
 * often a close finished.
 */
#include "shell/close_handshake.hpp"

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

TEST(CloseHandshake, EndsOnceEveryPageIsReadyOrTheBoundHasPassed) {
  int finished = 0;
  shell::CloseHandshake now;
  now.begin({}, [&] { ++finished; });
  EXPECT_EQ(finished, 1) << "no page listens: at once";

  shell::CloseHandshake waiting;
  waiting.begin({"main", "other"}, [&] { ++finished; });
  waiting.ready("main");
  waiting.ready("stranger");
  EXPECT_EQ(finished, 1);
  // Had this replaced the first request, its empty page list would have ended it at once and added
  // 100.
  waiting.begin({}, [&] { finished += 100; });  // a second request while closing
  waiting.ready("other");
  EXPECT_EQ(finished, 2);
  waiting.expire();
  waiting.ready("other");
  EXPECT_EQ(finished, 2) << "ends once";

  shell::CloseHandshake late;
  late.begin({"main"}, [&] { ++finished; });
  late.expire();
  late.ready("main");
  EXPECT_EQ(finished, 3);
}

TEST(CloseHandshake, APageThatAsksItsUserHoldsTheCloseBeyondTheBoundAndMayCancelIt) {
  int finished = 0;
  shell::CloseHandshake close;
  close.begin({"main"}, [&] { ++finished; });
  close.hold("stranger");
  EXPECT_FALSE(close.held());
  close.hold("main");
  close.expire();
  EXPECT_EQ(finished, 0) << "held: the bound does not end it";
  close.ready("main");
  EXPECT_EQ(finished, 1) << "the user chose to close";

  shell::CloseHandshake kept;
  kept.begin({"main"}, [&] { finished += 10; });
  kept.hold("main");
  kept.cancel("main");
  EXPECT_FALSE(kept.active());
  kept.ready("main");
  kept.expire();
  EXPECT_EQ(finished, 1) << "a cancelled close never finishes";
  // The next request asks again, and its bound applies again.
  kept.begin({"main"}, [&] { finished += 100; });
  EXPECT_FALSE(kept.held());
  kept.expire();
  // The 1 from before plus this request's 100; the cancelled request's 10 never arrives.
  EXPECT_EQ(finished, 101);
  kept.cancel("main");
  EXPECT_TRUE(kept.active()) << "a close that has ended is not taken back";
}

}  // namespace
}  // namespace quorvane::test
