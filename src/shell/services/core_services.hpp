#pragma once
#include <memory>
#include <vector>

#include "shell/application.hpp"

namespace quorvane::shell {
// The services every application has: events, windows and application information.
std::vector<std::unique_ptr<Service>> core_services();
}  // namespace quorvane::shell
