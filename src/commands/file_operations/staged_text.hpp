#pragma once
// Long document texts reach the host in pieces, so that the page never posts
// one huge message: the first piece starts a staging, the pieces after it are
// numbered from 0 and take their places in that order whatever order they
// arrive in, and one atomic_write naming the staging commits the whole text
// (the staged pieces, then its own content). Stagings live in memory only; the
// file is touched by the atomic write alone. At most kMaxStagings are held;
// starting one more drops the oldest.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::file_operations {

inline constexpr std::size_t kMaxStagings = 4;

// Starts a staging holding the piece when id is none; otherwise puts the
// piece at its place `index` in the staging `id` (a piece without an index
// follows the last one placed). Answers the staging's id, or the failure text
// for an id that is not held or a place already taken.
Result<std::uint64_t> stage_text_piece(std::optional<std::uint64_t> id, std::string piece,
                                       std::optional<std::uint64_t> index = std::nullopt);

// Takes the staged text out (the staging is then gone); the failure text when
// no staging has that id or a piece before the last one is missing.
Result<std::string> take_staged_text(std::uint64_t id);

// Frees a text taken out, and hands the memory of the pieces it was made of
// back to the system: the allocator would otherwise keep the peak of every
// large save.
void release_staged_text(std::string text);

}  // namespace quorvane::commands::file_operations
