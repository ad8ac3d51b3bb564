#pragma once
// The dialog commands over a dialog host; each answers with its JSON value:
//   open     -> a path, a list of paths (multiple), or null when cancelled
//   save     -> a path (the filter's extension added when the name has none;
//               a taken name asks before it is replaced) or null
//   ask, confirm -> true or false
//   message  -> null once dismissed
// Files that open and save choose are handed to the recent files, when given.
#include <functional>
#include <memory>
#include <string_view>

#include "shell/dialogs/dialog_host.hpp"
#include "shell/dialogs/recent_files.hpp"
#include "shell/json.hpp"

namespace quorvane::shell::dialogs {

using Answer = std::function<void(Result<Json>)>;

// false when there is no such command.
bool run_dialog(std::shared_ptr<DialogHost> host, std::string_view command, const Json& args, Answer answer,
                std::shared_ptr<RecentFiles> recent = nullptr);

}  // namespace quorvane::shell::dialogs
