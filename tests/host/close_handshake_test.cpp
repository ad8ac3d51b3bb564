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

}  // namespace
}  // namespace quorvane::test
