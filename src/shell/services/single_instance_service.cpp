#include "shell/services/single_instance_service.hpp"

#include <cstdlib>
#include <filesystem>

#include "shell/log.hpp"
#include "shell/single_instance.hpp"
#include "shell/single_instance_texts.hpp"

namespace quorvane::shell {
namespace {

namespace texts = single_instance_texts;

// Exit status of a later launch whose arguments the running instance did not take.
constexpr int kNotHandedOver = 1;

class SingleInstanceService final : public Service {
 public:
  SingleInstanceService(std::string identifier, HandOverHook hook)
      : Service("single-instance"), identifier_(std::move(identifier)), hook_(std::move(hook)) {}

  Result<void> setup(Application& app) override {
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    auto role = guard_.acquire(identifier_, app.args(), cwd, [this, &app](std::vector<std::string> args, std::string cwd) {
      // Hand-overs are answered on a worker, like every task.
      app.runtime().spawn_serial("second-instance", [this, &app, args = std::move(args), cwd = std::move(cwd)] { hook_(app, args, cwd); });
    });
    if (role == InstanceRole::HandedOver) std::_Exit(0);
    if (role == InstanceRole::Refused) end_not_handed_over(app);
    return {};
  }

  // Logging is set up by now; the notes of the start reach the log files.
  void window_created(Application&, Window&) override {
    if (logged_notes_) return;
    for (const std::string& note : guard_.notes()) log::warn(texts::target, note);
    logged_notes_ = true;
  }

  void cleanup(Application&) override { guard_.release(); }

 private:
  // Logging is not set up yet this early: the logging service is set up
  // first so that the reason reaches the log files as well as standard error.
  [[noreturn]] void end_not_handed_over(Application& app) {
    const std::string text = texts::not_handed_over(guard_.refusal());
    log::write_line(stderr, text);
    if (Service* logging = app.find_service("log")) (void)logging->setup(app);
    for (const std::string& note : guard_.notes()) log::warn(texts::target, note);
    log::error(texts::target, text);
    log::flush();
    std::_Exit(kNotHandedOver);
  }

  std::string identifier_;
  HandOverHook hook_;
  SingleInstance guard_;
  bool logged_notes_ = false;
};

}  // namespace

std::unique_ptr<Service> make_single_instance_service(std::string identifier, HandOverHook hook) {
  return std::make_unique<SingleInstanceService>(std::move(identifier), std::move(hook));
}

}  // namespace quorvane::shell
