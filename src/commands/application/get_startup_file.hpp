#pragma once
#include "app/types.hpp"
#include "shell/json.hpp"

namespace quorvane::commands::application {

// Takes the pending startup path: a JSON string, or null when none is pending.
Json get_startup_file(app::AppState& state);

}  // namespace quorvane::commands::application
