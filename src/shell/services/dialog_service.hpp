#pragma once
#include <memory>

#include "shell/application.hpp"

namespace quorvane::shell {
// The service "dialog": open, save, ask, confirm and message, asynchronous on
// the main thread and kept above the calling window (see dialogs/dialog_flows.hpp).
std::unique_ptr<Service> make_dialog_service();
}  // namespace quorvane::shell
