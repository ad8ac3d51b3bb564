#pragma once
#include <memory>
#include <string>

#include "shell/application.hpp"

namespace quorvane::shell {
// Process control: exit and restart.
std::unique_ptr<Service> make_process_service();
// A registered service that answers none of its commands.
std::unique_ptr<Service> make_placeholder_service(std::string name);
}  // namespace quorvane::shell
