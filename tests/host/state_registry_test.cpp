/*
 * Checks that the registry hands back the very object it was given, looked up by type, and null
 * for a type it does not hold.
 */
#include "shell/state_registry.hpp"

#include <gtest/gtest.h>

#include "app/types.hpp"

namespace quorvane::shell {
namespace {

TEST(StateRegistry, KeepsOneValuePerType) {
  StateRegistry registry;
  auto state = std::make_shared<app::AppState>();
  auto update = std::make_shared<app::PendingUpdate>();
  registry.manage(state);
  registry.manage(update);

  EXPECT_EQ(registry.get(typeid(app::AppState)), state.get());
  EXPECT_EQ(registry.find<app::PendingUpdate>(), update.get());
  EXPECT_EQ(registry.get(typeid(int)), nullptr);
}

TEST(StateRegistryDeathTest, SecondValueOfATypeEndsTheProgram) {
  StateRegistry registry;
  registry.manage(std::make_shared<app::AppState>());
  // The statement runs in a child process, so the test program survives. The anchored pattern has
  // to match the whole error output.
  EXPECT_DEATH(registry.manage(std::make_shared<app::AppState>()),
               "^state for type 'quorvane::app::AppState' is already being managed\n$");
}

}  // namespace
}  // namespace quorvane::shell
