#pragma once
#include <memory>

#include "shell/application.hpp"

namespace quorvane::shell {
// Operations on the calling window (or the window named by "label").
std::unique_ptr<Service> make_window_service();
}  // namespace quorvane::shell
