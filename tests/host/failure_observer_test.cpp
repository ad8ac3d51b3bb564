// A command's work that throws answers with a text instead of ending its thread.
#include "shell/failure_observer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "log_capture.hpp"

namespace quorvane::test {
namespace {

std::exception_ptr g_observed;

TEST(Guarded, WorkThatThrowsAnswersTheFailedTextOnItsOwnThread) {
  testing::LogCapture log;
  shell::set_failure_observer([](std::exception_ptr error) noexcept { g_observed = error; });
  Result<Json> thrown = Json();
  Result<Json> answered = Json();
  // As on a worker or the Bluetooth thread: an escaping exception would end the program.
  std::thread worker([&] {
    thrown = shell::guarded("print_bluetooth", []() -> Result<Json> { throw std::runtime_error("adapter gone"); });
    answered = shell::guarded("print_bluetooth", []() -> Result<Json> { return Json(7); });
  });
  worker.join();
  shell::set_failure_observer(nullptr);

  ASSERT_FALSE(thrown.ok());
  EXPECT_EQ(thrown.error(), "Command print_bluetooth failed: adapter gone");
  EXPECT_EQ(answered.value(), Json(7));
  ASSERT_TRUE(g_observed);
  EXPECT_THROW(std::rethrow_exception(g_observed), std::runtime_error);
  EXPECT_EQ(log.lines(), (std::vector<testing::LogLine>{{shell::log::Level::Error, "quorvan_lib::shell",
                                                         "Command print_bluetooth failed: adapter gone"}}));
}

}  // namespace
}  // namespace quorvane::test
