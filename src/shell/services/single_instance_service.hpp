#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/application.hpp"

namespace quorvane::shell {

using HandOverHook =
    std::function<void(Application&, const std::vector<std::string>& args, const std::string& cwd)>;

// A later launch hands its arguments and working folder to the running instance
// and ends with status 0; when the running instance does not take them, it says
// why on standard error and in the log and ends with status 1. The running one
// passes each hand-over to the hook on a worker thread. What the guard found at
// start (repairs, reasons for not listening) is logged once logging is set up.
std::unique_ptr<Service> make_single_instance_service(std::string identifier, HandOverHook hook);

}  // namespace quorvane::shell
