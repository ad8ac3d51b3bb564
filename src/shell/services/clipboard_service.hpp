#pragma once
#include <memory>

#include "shell/application.hpp"

namespace quorvane::shell {
// The service "clipboard-manager" on the desktop's clipboard (CLIPBOARD selection):
//   read_text            -> the text, or null when the clipboard holds no text
//   write_text {text}    -> null
std::unique_ptr<Service> make_clipboard_service();
}  // namespace quorvane::shell
