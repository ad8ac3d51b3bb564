/*
 * Collects the pieces of long texts in a small process-wide store until one call takes the whole.
 * The piece that opens a staging becomes the start of its text; numbered pieces are appended in
 * turn, and those ahead of their turn wait in a map. One mutex covers the store, so calls may come
 * from different threads.
 */
#include "commands/file_operations/staged_text.hpp"

#include <malloc.h>

#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "commands/file_operations/atomic_write_texts.hpp"

namespace quorvane::commands::file_operations {
namespace {

struct Staging {
  std::uint64_t id;
  std::string text;
  std::uint64_t next = 0;                   // index of the piece that follows the text
  std::map<std::uint64_t, std::string> early;  // pieces that came before their turn
};

struct Stagings {
  std::mutex mutex;
  std::deque<Staging> held;  // oldest first
  std::uint64_t next_id = 1;
};

Stagings& stagings() {
  static Stagings instance;
  return instance;
}

Error not_held(std::uint64_t id) { return fail(std::string(text::kNoStagedText) + std::to_string(id)); }

Result<std::uint64_t> place(Staging& staging, std::string piece, std::uint64_t index) {
  // A number below next is already in the text and one in early is waiting, so a repeated piece is
  // refused rather than added twice.
  if (index < staging.next || staging.early.contains(index)) {
    return fail(std::string(text::kStagedPieceTaken) + std::to_string(index));
  }
  if (index > staging.next) {
    staging.early.emplace(index, std::move(piece));
    return staging.id;
  }
  staging.text.append(piece);
  ++staging.next;
  // The map is sorted, so the waiting pieces that now fit are at its front. If 2 and 1 came early,
  // the arrival of 0 sets next to 1, then 1 and 2 are appended and next ends at 3.
  for (auto it = staging.early.begin(); it != staging.early.end() && it->first == staging.next;
       it = staging.early.erase(it)) {
    staging.text.append(it->second);
    ++staging.next;
  }
  return staging.id;
}

}  // namespace

Result<std::uint64_t> stage_text_piece(std::optional<std::uint64_t> id, std::string piece,
                                       std::optional<std::uint64_t> index) {
  Stagings& s = stagings();
  std::lock_guard lock(s.mutex);
  if (!id) {
    // Later calls with the dropped staging's id get the "not held" failure.
    if (s.held.size() == kMaxStagings) s.held.pop_front();
    Staging& staging = s.held.emplace_back();
    staging.id = s.next_id++;
    staging.text = std::move(piece);
    return staging.id;
  }
  for (Staging& staging : s.held) {
    if (staging.id == *id) return place(staging, std::move(piece), index.value_or(staging.next));
  }
  return not_held(*id);
}

Result<std::string> take_staged_text(std::uint64_t id) {
  Stagings& s = stagings();
  std::lock_guard lock(s.mutex);
  for (auto it = s.held.begin(); it != s.held.end(); ++it) {
    if (it->id != id) continue;
    const bool whole = it->early.empty();
    // Copied out before the erase below, which destroys the staging. A text with a gap is
    // therefore gone too, and must be staged anew.
    const std::uint64_t missing = it->next;
    std::string text = std::move(it->text);
    s.held.erase(it);
    if (!whole) return fail(std::string(text::kStagedPieceMissing) + std::to_string(missing));
    return text;
  }
  return not_held(id);
}

void release_staged_text(std::string text) {
  // Assigning a fresh string releases the buffer, where clear() would keep its capacity and leave
  // nothing to trim.
  text = std::string();
  ::malloc_trim(0);
}

}  // namespace quorvane::commands::file_operations
