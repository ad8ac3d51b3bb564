#pragma once
// Answer of the command bodies whose feature this build does not have yet.
#include <string>

#include "shell/result.hpp"

namespace quorvane::commands {
inline Error not_built(const char* feature) { return fail(std::string(feature) + " is not built yet"); }
}  // namespace quorvane::commands
