#include "commands/file_operations/staged_text.hpp"

#include <malloc.h>

#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "commands/file_operations/atomic_write_texts.hpp"
#include "shell/application.hpp"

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
  if (index < staging.next || staging.early.contains(index)) {
    return fail(std::string(text::kStagedPieceTaken) + std::to_string(index));
  }
  if (index > staging.next) {
    staging.early.emplace(index, std::move(piece));
    return staging.id;
  }
  staging.text.append(piece);
  ++staging.next;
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
    const std::uint64_t missing = it->next;
    std::string text = std::move(it->text);
    s.held.erase(it);
    if (!whole) return fail(std::string(text::kStagedPieceMissing) + std::to_string(missing));
    return text;
  }
  return not_held(id);
}

void release_staged_text(std::string text) {
  text = std::string();
  ::malloc_trim(0);
}

namespace {

constexpr std::string_view kStageCommand = "stage_text_piece";

class StagingFsService final : public shell::Service {
 public:
  explicit StagingFsService(std::unique_ptr<shell::Service> fs) : Service(fs->name()), fs_(std::move(fs)) {}

  Result<void> setup(shell::Application& app) override { return fs_->setup(app); }
  void window_created(shell::Application& app, shell::Window& window) override { fs_->window_created(app, window); }
  void cleanup(shell::Application& app) override { fs_->cleanup(app); }

  bool handle(shell::Application& app, const shell::CallPtr& call, std::string_view command) override {
    if (command != kStageCommand) return fs_->handle(app, call, command);
    Result<std::uint64_t> staged = stage(call->mutable_args());
    if (staged) call->resolve(Json(staged.value()));
    else call->reject(staged.error());
    return true;
  }

 private:
  // The call's arguments are its own: the text is moved out, not copied.
  static Result<std::uint64_t> stage(Json& args) {
    auto text = args.find("text");
    if (text == args.end()) return fail(std::string(text::kStageMissingText));
    if (!text->is_string()) return fail(std::string(text::kStageTextNotString));
    auto id = optional_number(args, "id", text::kStageIdNotNumber);
    if (!id) return fail(id.error());
    auto index = optional_number(args, "index", text::kStageIndexNotNumber);
    if (!index) return fail(index.error());
    return stage_text_piece(id.value(), std::move(text->get_ref<std::string&>()), index.value());
  }

  static Result<std::optional<std::uint64_t>> optional_number(const Json& args, const char* key,
                                                              std::string_view wrong_type) {
    auto given = args.find(key);
    if (given == args.end() || given->is_null()) return std::optional<std::uint64_t>();
    if (!given->is_number_unsigned()) return fail(std::string(wrong_type));
    return std::optional<std::uint64_t>(given->get<std::uint64_t>());
  }

  std::unique_ptr<shell::Service> fs_;
};

}  // namespace

std::unique_ptr<shell::Service> with_text_staging(std::unique_ptr<shell::Service> fs) {
  return std::make_unique<StagingFsService>(std::move(fs));
}

}  // namespace quorvane::commands::file_operations
