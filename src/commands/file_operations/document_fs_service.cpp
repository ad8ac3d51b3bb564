/*
 * Wraps a service so that two document commands are answered here, while other commands and the
 * setup, window and cleanup calls pass through to it. Staging only touches memory, so it is
 * answered before handle returns; opening may wait, so it runs as a blocking task. Both turn their
 * Result into a resolved or rejected call through answer.
 */
#include "commands/file_operations/document_fs_service.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "commands/file_operations/atomic_write.hpp"
#include "commands/file_operations/atomic_write_texts.hpp"
#include "commands/file_operations/staged_text.hpp"
#include "shell/application.hpp"

namespace quorvane::commands::file_operations {
namespace {

constexpr std::string_view kStageCommand = "stage_text_piece";
constexpr std::string_view kOpenCommand = "open_document";

class DocumentFsService final : public shell::Service {
 public:
  // The base class is initialised before fs_, so the name is read while fs still owns the service.
  explicit DocumentFsService(std::unique_ptr<shell::Service> fs) : Service(fs->name()), fs_(std::move(fs)) {}

  Result<void> setup(shell::Application& app) override { return fs_->setup(app); }
  void window_created(shell::Application& app, shell::Window& window) override { fs_->window_created(app, window); }
  void cleanup(shell::Application& app) override { fs_->cleanup(app); }

  bool handle(shell::Application& app, const shell::CallPtr& call, std::string_view command) override {
    if (command == kStageCommand) {
      answer(call, stage(call->mutable_args()));
    } else if (command == kOpenCommand) {
      // The task captures its own copy of the call pointer and nothing of this object, since
      // handle may have returned before it runs.
      app.runtime().spawn_blocking([call] { answer(call, open(call->args())); });
    } else {
      return fs_->handle(app, call, command);
    }
    // A call rejected for bad arguments still counts as handled; it must not reach the wrapped
    // service as well.
    return true;
  }

 private:
  template <class T>
  static void answer(const shell::CallPtr& call, const Result<T>& result) {
    if (result) call->resolve(Json(result.value()));
    else call->reject(result.error());
  }

  // The call's arguments are its own: the text is moved out, not copied.
  static Result<std::uint64_t> stage(Json& args) {
    auto text = args.find("text");
    if (text == args.end()) return fail(std::string(text::kStageMissingText));
    if (!text->is_string()) return fail(std::string(text::kStageTextNotString));
    auto id = optional_number(args, "id", text::kStageIdNotNumber);
    if (!id) return fail(id.error());
    auto index = optional_number(args, "index", text::kStageIndexNotNumber);
    if (!index) return fail(index.error());
    // The move comes last: when the id or the index is refused, the arguments still hold their
    // text.
    return stage_text_piece(id.value(), std::move(text->get_ref<std::string&>()), index.value());
  }

  static Result<std::string> open(const Json& args) {
    auto path = args.find("filePath");
    if (path == args.end()) return fail(std::string(text::kOpenMissingPath));
    if (!path->is_string()) return fail(std::string(text::kOpenPathNotString));
    return open_document(path->get<std::string>());
  }

  // Separates "not given" from "wrong": a missing or null key succeeds with an empty optional,
  // while a value such as -1 or 1.5 or a string is the failure text.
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

std::unique_ptr<shell::Service> with_document_commands(std::unique_ptr<shell::Service> fs) {
  return std::make_unique<DocumentFsService>(std::move(fs));
}

}  // namespace quorvane::commands::file_operations
