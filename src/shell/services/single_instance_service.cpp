#include "shell/services/single_instance_service.hpp"

#include <cstdlib>
#include <filesystem>

#include "shell/single_instance.hpp"

namespace quorvane::shell {
namespace {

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
    return {};
  }

  void cleanup(Application&) override { guard_.release(); }

 private:
  std::string identifier_;
  HandOverHook hook_;
  SingleInstance guard_;
};

}  // namespace

std::unique_ptr<Service> make_single_instance_service(std::string identifier, HandOverHook hook) {
  return std::make_unique<SingleInstanceService>(std::move(identifier), std::move(hook));
}

}  // namespace quorvane::shell
