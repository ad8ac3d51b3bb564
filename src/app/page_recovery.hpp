#pragma once
// When the web process of the main window's page ends, the page is loaded
// again with the document it showed: the page reports each change of its
// document (the event current_document_event, payload the path or null), and
// that path is handed to the reloaded page as the start-up file.
#include "shell/application.hpp"

namespace quorvane::app {

inline constexpr const char* current_document_event = "current-document";

void install_page_recovery(shell::Application& app);

}  // namespace quorvane::app
