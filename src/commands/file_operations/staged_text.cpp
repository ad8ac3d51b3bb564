#include "commands/file_operations/staged_text.hpp"

#include <deque>
#include <mutex>
#include <utility>

#include "commands/file_operations/atomic_write_texts.hpp"
#include "shell/application.hpp"

namespace quorvane::commands::file_operations {
namespace {

struct Staging {
  std::uint64_t id;
  std::string text;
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

}  // namespace

Result<std::uint64_t> stage_text_piece(std::optional<std::uint64_t> id, std::string_view piece) {
  Stagings& s = stagings();
  std::lock_guard lock(s.mutex);
  if (!id) {
    if (s.held.size() == kMaxStagings) s.held.pop_front();
    s.held.push_back({s.next_id++, std::string(piece)});
    return s.held.back().id;
  }
  for (Staging& staging : s.held) {
    if (staging.id != *id) continue;
    staging.text.append(piece);
    return staging.id;
  }
  return not_held(*id);
}

Result<std::string> take_staged_text(std::uint64_t id) {
  Stagings& s = stagings();
  std::lock_guard lock(s.mutex);
  for (auto it = s.held.begin(); it != s.held.end(); ++it) {
    if (it->id != id) continue;
    std::string text = std::move(it->text);
    s.held.erase(it);
    return text;
  }
  return not_held(id);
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
    Result<std::uint64_t> staged = stage(call->args());
    if (staged) call->resolve(Json(staged.value()));
    else call->reject(staged.error());
    return true;
  }

 private:
  static Result<std::uint64_t> stage(const Json& args) {
    auto text = args.find("text");
    if (text == args.end()) return fail(std::string(text::kStageMissingText));
    if (!text->is_string()) return fail(std::string(text::kStageTextNotString));
    std::optional<std::uint64_t> id;
    auto given = args.find("id");
    if (given != args.end() && !given->is_null()) {
      if (!given->is_number_unsigned()) return fail(std::string(text::kStageIdNotNumber));
      id = given->get<std::uint64_t>();
    }
    return stage_text_piece(id, text->get_ref<const std::string&>());
  }

  std::unique_ptr<shell::Service> fs_;
};

}  // namespace

std::unique_ptr<shell::Service> with_text_staging(std::unique_ptr<shell::Service> fs) {
  return std::make_unique<StagingFsService>(std::move(fs));
}

}  // namespace quorvane::commands::file_operations
