/*
 * Answers two commands on the GTK clipboard. A read returns at once and is resolved later from
 * GTK's callback, while a write is answered before handle returns. True means that the call has
 * been or will be answered, false that the command is unknown here.
 */
#include "shell/services/clipboard_service.hpp"

#include <gtk/gtk.h>

#include "shell/services/command_table.hpp"

namespace quorvane::shell {
namespace {

GtkClipboard* clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

class ClipboardService final : public Service {
 public:
  ClipboardService() : Service("clipboard-manager") {}

  bool handle(Application&, const CallPtr& call, std::string_view command) override {
    if (command == "read_text") {
      // The owner may be another program: the text arrives later on the loop.
      gtk_clipboard_request_text(
          clipboard(),
          [](GtkClipboard*, const gchar* text, gpointer data) {
            // Takes over the heap copy of the call made for this request and frees it after the
            // answer.
            std::unique_ptr<CallPtr> pending(static_cast<CallPtr*>(data));
            (*pending)->resolve(text ? Json(text) : Json(nullptr));
          },
          new CallPtr(call));
      return true;
    }
    if (command == "write_text") {
      auto text = string_arg(call->args(), "text");
      if (!text) {
        call->reject(text.error());
        return true;
      }
      // The length is in bytes, not characters, and GTK keeps its own copy, so text may go when
      // this returns.
      gtk_clipboard_set_text(clipboard(), text.value().data(), gint(text.value().size()));
      call->resolve(nullptr);
      return true;
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<Service> make_clipboard_service() { return std::make_unique<ClipboardService>(); }

}  // namespace quorvane::shell
