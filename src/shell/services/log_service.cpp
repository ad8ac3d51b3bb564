/*
 * Connects the page's log calls and the configured targets to the shell's log. setup turns each
 * LogTarget into an output and installs them all at once, the log command turns a page's message
 * into a record, and cleanup flushes what is pending.
 */
#include "shell/services/log_service.hpp"

#include "shell/log.hpp"
#include "shell/paths.hpp"
#include "shell/services/command_table.hpp"

namespace quorvane::shell {
namespace {

// The page counts levels from 1, one above the enum's own value.
int level_number(log::Level level) { return int(level) + 1; }

// Inverse of level_number, with numbers outside the range pulled to its ends: 0 gives Trace, 3
// gives Level(2) and 9 gives Error.
log::Level level_from_number(int n) {
  if (n <= 1) return log::Level::Trace;
  if (n >= 5) return log::Level::Error;
  return log::Level(n - 1);
}

class LogService final : public Service {
 public:
  explicit LogService(std::vector<LogTarget> targets) : Service("log"), targets_(std::move(targets)) {}

  Result<void> setup(Application& app) override {
    std::vector<std::unique_ptr<log::Output>> outputs;
    const auto folder = log_folder(app.context().identity.identifier);
    for (const auto& t : targets_) {
      switch (t.kind) {
        case LogTarget::Kind::Stdout: outputs.push_back(log::stdout_output()); break;
        case LogTarget::Kind::LogFolder: {
          std::string name = t.file_name.empty() ? app.context().identity.product_name : t.file_name;
          outputs.push_back(log::file_output(folder / (name + ".log"), log_file_size_limit));
          break;
        }
        case LogTarget::Kind::Page:
          // Holds a reference to the application, which must therefore outlive this output. A
          // failed emit is dropped.
          outputs.push_back(log::callback_output([&app](log::Level level, std::string_view message) {
            (void)app.emit("log://log", Json{{"message", std::string(message)}, {"level", level_number(level)}});
          }));
          break;
      }
    }
    log::configure(std::move(outputs));
    return {};
  }

  bool handle(Application& app, const CallPtr& call, std::string_view command) override {
    static const ServiceCommands table = {
        {"log", [](Application&, const CallPtr& c) -> Result<Json> {
           auto message = string_arg(c->args(), "message");
           if (!message) return fail(message.error());
           auto level_arg = c->args().find("level");
           // A missing or non-integer level counts as 3 instead of failing the call.
           int level = level_arg != c->args().end() && level_arg->is_number_integer() ? level_arg->get<int>() : 3;
           // With a location the target becomes "webview:" followed by it, which sets page records
           // apart by origin.
           std::string target = "webview";
           if (auto loc = c->args().find("location"); loc != c->args().end() && loc->is_string())
             target += ":" + loc->get<std::string>();
           log::record(level_from_number(level), target, message.value());
           return Json(nullptr);
         }},
    };
    return answer_from_table(table, app, call, command);
  }

  // Writes out pending records before the service goes away.
  void cleanup(Application&) override { log::flush(); }

 private:
  std::vector<LogTarget> targets_;
};

}  // namespace

std::vector<LogTarget> default_log_targets() {
  return {{LogTarget::Kind::Stdout, ""}, {LogTarget::Kind::LogFolder, ""}};
}

std::unique_ptr<Service> make_log_service(std::vector<LogTarget> targets) {
  return std::make_unique<LogService>(std::move(targets));
}

}  // namespace quorvane::shell
