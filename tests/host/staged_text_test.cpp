// Texts handed over in pieces: joined in order, taken once, bounded in number.
#include <gtest/gtest.h>

#include "commands/file_operations/staged_text.hpp"

namespace quorvane::test {
namespace {

using namespace commands::file_operations;

TEST(StagedText, PiecesJoinInOrderAndAreTakenOnce) {
  auto id = stage_text_piece(std::nullopt, "[{\"a\":1}");
  ASSERT_TRUE(id.ok());
  ASSERT_EQ(stage_text_piece(id.value(), ",{\"b\":2}").value(), id.value());
  auto other = stage_text_piece(std::nullopt, "other");
  ASSERT_NE(other.value(), id.value());
  EXPECT_EQ(take_staged_text(id.value()).value(), "[{\"a\":1},{\"b\":2}");
  EXPECT_EQ(take_staged_text(id.value()).error(), "No text is staged under " + std::to_string(id.value()));
  EXPECT_EQ(stage_text_piece(id.value(), "late").error(), "No text is staged under " + std::to_string(id.value()));
  EXPECT_EQ(take_staged_text(other.value()).value(), "other");
}

TEST(StagedText, StartingOneTooManyDropsTheOldest) {
  std::vector<std::uint64_t> ids;
  for (std::size_t i = 0; i <= kMaxStagings; ++i) ids.push_back(stage_text_piece(std::nullopt, std::to_string(i)).value());
  EXPECT_FALSE(take_staged_text(ids.front()).ok());
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(take_staged_text(ids[i]).value(), std::to_string(i));
}

}  // namespace
}  // namespace quorvane::test
