#include "shell/runtime.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>

namespace quorvane::test {
namespace {

using shell::Runtime;

// A stuck read holds no worker, no queue and no other read.
TEST(Runtime, TasksThatNeverReturnHoldOnlyTheirOwnThreads) {
  constexpr unsigned kWorkers = 2;
  Runtime runtime(kWorkers);
  std::latch stuck_started(3 * kWorkers);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  for (unsigned i = 0; i < 3 * kWorkers; ++i) {
    runtime.spawn_blocking([&, released] {
      stuck_started.count_down();
      released.wait();
    });
  }
  stuck_started.wait();

  std::promise<void> task, serial, another_read;
  runtime.spawn([&] { task.set_value(); });
  runtime.spawn_serial("fs", [&] { serial.set_value(); });
  runtime.spawn_blocking([&] { another_read.set_value(); });
  // Bounds against a hang, not a measure of speed.
  constexpr auto kBound = std::chrono::seconds(30);
  EXPECT_EQ(task.get_future().wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(serial.get_future().wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(another_read.get_future().wait_for(kBound), std::future_status::ready);
  release.set_value();
}

}  // namespace
}  // namespace quorvane::test
