#pragma once
#include <memory>

#include "shell/application.hpp"

namespace quorvane::shell {
// Operations on the calling window (or the window named by "label"). Getters
// answer physical pixels; set_size and set_position take a typed value (see
// window_geometry.hpp). A window that is not resizable keeps GTK resizable and
// is pinned by geometry hints (min = max = its size). Each move of a window is
// sent to its page as events::window_moved with the physical frame position.
std::unique_ptr<Service> make_window_service();
}  // namespace quorvane::shell
