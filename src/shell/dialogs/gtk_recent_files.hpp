#pragma once
// The recent files of the desktop through GtkRecentManager.
#include <memory>
#include <string>
#include <vector>

#include "shell/dialogs/recent_files.hpp"

namespace quorvane::shell::dialogs {

// Entries are registered for `app_name`, launched with the running executable. Main thread only.
std::shared_ptr<RecentFiles> gtk_recent_files(std::vector<DocumentType> types, std::string app_name);

}  // namespace quorvane::shell::dialogs
