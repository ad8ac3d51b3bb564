#pragma once
// The desktop's dialogs: GtkFileChooserNative (the portal where there is one)
// and GtkMessageDialog, shown without blocking the loop and kept above the
// calling window.
#include <memory>

#include "shell/dialogs/dialog_host.hpp"

typedef struct _GtkWindow GtkWindow;

namespace quorvane::shell::dialogs {

// parent may be null. Main thread only.
std::shared_ptr<DialogHost> gtk_dialog_host(GtkWindow* parent);

}  // namespace quorvane::shell::dialogs
