/*
 * Passes the page's dialog commands to run_dialog, choosing for each call the host that shows the
 * dialog. A test host installed by setup takes every call; without one, each call gets a GTK host
 * for its own window.
 */
#include "shell/services/dialog_service.hpp"

#include "shell/dialogs/dialog_flows.hpp"
#include "shell/dialogs/gtk_dialogs.hpp"
#include "shell/dialogs/gtk_recent_files.hpp"
#include "shell/dialogs/test_answers.hpp"
#include "shell/window.hpp"

namespace quorvane::shell {
namespace {

class DialogService final : public Service {
 public:
  DialogService() : Service("dialog") {}

  Result<void> setup(Application&) override {
    // Without an answers file test_host_ stays null, which is what makes handle choose GTK.
    if (auto file = dialogs::test_answers_file()) test_host_ = std::make_shared<dialogs::TestAnswerHost>(*file);
    return {};
  }

  bool handle(Application& app, const CallPtr& call, std::string_view command) override {
    std::shared_ptr<dialogs::DialogHost> host = test_host_;
    if (!host) {
      Window* window = app.find_window(call->window_label());
      host = dialogs::gtk_dialog_host(window ? window->gtk_window() : nullptr);
    }
    // Created on the first call and then shared by all later dialogs.
    if (!recent_)
      recent_ = dialogs::gtk_recent_files(app.context().document_types, app.context().identity.product_name);
    // The callback holds its own CallPtr, so the call can still be answered after handle has
    // returned.
    return dialogs::run_dialog(
        std::move(host), command, call->args(),
        [call](Result<Json> result) {
          if (result) call->resolve(result.value());
          else call->reject(result.error());
        },
        recent_);
  }

 private:
  std::shared_ptr<dialogs::DialogHost> test_host_;
  std::shared_ptr<dialogs::RecentFiles> recent_;
};

}  // namespace

std::unique_ptr<Service> make_dialog_service() { return std::make_unique<DialogService>(); }

}  // namespace quorvane::shell
