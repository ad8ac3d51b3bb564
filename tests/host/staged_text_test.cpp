// Texts handed over in pieces: joined in order, taken once, bounded in number.
#include <gtest/gtest.h>

#include "commands/file_operations/staged_text.hpp"

namespace quorvane::test {
namespace {

using namespace commands::file_operations;

TEST(StagedText, PiecesJoinInOrderAndAreTakenOnce) {
  // Without an id a new text is started and its id returned; with one, the piece joins that text
  // and the same id comes back.
  auto id = stage_text_piece(std::nullopt, "[{\"a\":1}");
  ASSERT_TRUE(id.ok());
  ASSERT_EQ(stage_text_piece(id.value(), ",{\"b\":2}").value(), id.value());
  auto other = stage_text_piece(std::nullopt, "other");
  ASSERT_NE(other.value(), id.value());
  EXPECT_EQ(take_staged_text(id.value()).value(), "[{\"a\":1},{\"b\":2}");
  EXPECT_EQ(take_staged_text(id.value()).error(), "No text is staged under " + std::to_string(id.value()));
  // Taking a text ends its id, so a late piece is refused and does not start the text anew.
  EXPECT_EQ(stage_text_piece(id.value(), "late").error(), "No text is staged under " + std::to_string(id.value()));
  EXPECT_EQ(take_staged_text(other.value()).value(), "other");
}

TEST(StagedText, NumberedPiecesTakeTheirPlacesWhateverOrderTheyArriveIn) {
  auto id = stage_text_piece(std::nullopt, "[").value();
  // Numbering starts after the opening piece, which has no index. Pieces 2, 0 and 3 arrive first
  // and 1 fills the gap later, giving 0123 between the brackets.
  for (std::uint64_t index : {2u, 0u, 3u}) ASSERT_TRUE(stage_text_piece(id, std::to_string(index), index).ok());
  EXPECT_EQ(stage_text_piece(id, "again", 0).error(), "The staged text already has its piece 0");
  EXPECT_EQ(stage_text_piece(id, "again", 2).error(), "The staged text already has its piece 2");
  ASSERT_TRUE(stage_text_piece(id, "1", 1).ok());
  ASSERT_TRUE(stage_text_piece(id, "]").ok());  // no index: after the last placed
  EXPECT_EQ(take_staged_text(id).value(), "[0123]");

  // A text with a hole is never taken whole.
  auto holed = stage_text_piece(std::nullopt, "[").value();
  // Piece 1 is placed while 0 never comes, so the error names the first index that is absent.
  ASSERT_TRUE(stage_text_piece(holed, "b", 1).ok());
  EXPECT_EQ(take_staged_text(holed).error(), "The staged text lacks its piece 0");
  EXPECT_FALSE(take_staged_text(holed).ok());
}

TEST(StagedText, StartingOneTooManyDropsTheOldest) {
  std::vector<std::uint64_t> ids;
  // Runs kMaxStagings + 1 times, one more than are kept, so the first text is dropped and the
  // others can still be taken.
  for (std::size_t i = 0; i <= kMaxStagings; ++i) ids.push_back(stage_text_piece(std::nullopt, std::to_string(i)).value());
  EXPECT_FALSE(take_staged_text(ids.front()).ok());
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(take_staged_text(ids[i]).value(), std::to_string(i));
}

}  // namespace
}  // namespace quorvane::test
