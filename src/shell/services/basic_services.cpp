/*
 * Provides a service that turns exit and restart into close requests on the application, and one
 * that adds no handling to its base class. The handlers post the close to the main loop and return
 * null, with which answer_from_table resolves the call.
 */
#include "shell/services/basic_services.hpp"

#include "shell/runtime.hpp"
#include "shell/services/command_table.hpp"

namespace quorvane::shell {
namespace {

class ProcessService final : public Service {
 public:
  ProcessService() : Service("process") {}
  bool handle(Application& app, const CallPtr& call, std::string_view command) override {
    // One table serves all calls, so the handlers capture nothing and take the application and the
    // call as arguments.
    static const ServiceCommands table = {
        {"exit", [](Application& a, const CallPtr& c) -> Result<Json> {
           auto code_arg = c->args().find("code");
           // Anything but an integer counts as 0: 3 gives 3, while 2.5, "3" or a missing code
           // gives 0.
           int code = code_arg != c->args().end() && code_arg->is_number_integer() ? code_arg->get<int>() : 0;
           // The application is held by reference and must still exist when the main loop runs
           // this.
           post_main([&a, code] { a.request_close(code, false); });
           return Json(nullptr);
         }},
        {"restart", [](Application& a, const CallPtr&) -> Result<Json> {
           post_main([&a] { a.request_close(0, true); });
           return Json(nullptr);
         }},
    };
    return answer_from_table(table, app, call, command);
  }
};

class PlaceholderService final : public Service {
 public:
  explicit PlaceholderService(std::string name) : Service(std::move(name)) {}
};

}  // namespace

std::unique_ptr<Service> make_process_service() { return std::make_unique<ProcessService>(); }
std::unique_ptr<Service> make_placeholder_service(std::string name) {
  return std::make_unique<PlaceholderService>(std::move(name));
}

}  // namespace quorvane::shell
