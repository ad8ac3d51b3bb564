/*
 * Shows the host's requests as native GTK dialogs and reports each result through the callback it
 * was given. Both calls return once the dialog is shown; the callback then lives on the heap until
 * the response signal arrives. For a chooser, ChooserState carries the callback with the dialog
 * and its filters, and the response handler frees them all. For a question, the signal connection
 * owns the callback and releases it when the connection goes.
 */
#include "shell/dialogs/gtk_dialogs.hpp"

#include <gtk/gtk.h>
#include <sys/stat.h>

#include "shell/dialogs/texts.hpp"

namespace quorvane::shell::dialogs {
namespace {

// Only an absent label takes the fallback; an empty one is used as given.
std::string label(const std::optional<std::string>& given, std::string_view fallback) {
  return given ? *given : std::string(fallback);
}

// stat follows links, so a link to a folder counts as a folder.
bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "*.[qQ][vV][nN]": GTK 3 patterns are case-sensitive.
std::string case_blind_pattern(const std::string& extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  // Letters match in both cases, so 7z becomes *.7[zZ]. Pattern characters are put in brackets to
  // stand for themselves: a? becomes *.[aA][?].
  for (char c : extension) {
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += g_ascii_tolower(c);
      pattern += g_ascii_toupper(c);
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// An existing folder is opened itself. For any other path the last part is taken as a file name:
// saving to /tmp/new.qvn starts in /tmp with new.qvn filled in, while opening selects the file if
// it exists and otherwise shows just its folder.
void place_default_path(GtkFileChooser* chooser, ChooserAction action, const std::string& path) {
  if (is_folder(path)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  gchar* folder = g_path_get_dirname(path.c_str());
  gchar* name = g_path_get_basename(path.c_str());
  if (action == ChooserAction::Save) {
    if (is_folder(folder)) gtk_file_chooser_set_current_folder(chooser, folder);
    gtk_file_chooser_set_current_name(chooser, name);
  } else if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  } else if (is_folder(folder)) {
    gtk_file_chooser_set_current_folder(chooser, folder);
  }
  g_free(folder);
  g_free(name);
}

// Belongs to the pending response: choose creates it and on_chooser_response deletes it. It holds
// one reference to the dialog and one to each filter.
struct ChooserState {
  GtkFileChooserNative* native;
  std::vector<GtkFileFilter*> filters;
  std::function<void(Result<Chosen>)> answer;
};

void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<ChooserState> state(static_cast<ChooserState*>(data));
  // Starts as an empty choice, which callers read as cancelled; any response but accept leaves it
  // so.
  Result<Chosen> result = Chosen{};
  if (response == GTK_RESPONSE_ACCEPT) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    Chosen chosen;
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* n = names; n; n = n->next) {
      const char* name = static_cast<const char*>(n->data);
      // File names on disk may be any bytes, but the paths go on as JSON text, which must be
      // UTF-8. One bad name fails the whole choice instead of returning part of it.
      if (!g_utf8_validate(name, -1, nullptr)) {
        gchar* shown = g_filename_display_name(name);
        result = fail(std::string(text::kNotUtf8) + shown);
        g_free(shown);
        break;
      }
      chosen.paths.emplace_back(name);
    }
    g_slist_free_full(names, g_free);
    GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
    // The filters were stored in the order of the request, so the position of the matching pointer
    // is the index that the caller expects.
    for (std::size_t i = 0; i < state->filters.size(); ++i)
      if (state->filters[i] == current) chosen.filter = i;
    // Skipped after a bad name, so that the error is not overwritten by the paths gathered before
    // it.
    if (result) result = std::move(chosen);
  }
  for (GtkFileFilter* f : state->filters) g_object_unref(f);
  g_object_unref(state->native);
  // Called last, when the dialog has been released, because the answer may open another dialog, as
  // a save does before it replaces a file.
  state->answer(std::move(result));
}

class GtkDialogHost final : public DialogHost {
 public:
  explicit GtkDialogHost(GtkWindow* parent) : parent_(parent) {
    // GTK sets parent_ to null when the window goes away, so later dialogs open without a parent
    // instead of using a dangling pointer.
    if (parent_) g_object_add_weak_pointer(G_OBJECT(parent_), reinterpret_cast<gpointer*>(&parent_));
  }
  ~GtkDialogHost() override {
    // GLib holds the address of parent_, which must be withdrawn before this object is gone. A
    // null parent_ means there is nothing left to withdraw.
    if (parent_) g_object_remove_weak_pointer(G_OBJECT(parent_), reinterpret_cast<gpointer*>(&parent_));
  }

  void choose(const ChooserRequest& request, std::function<void(Result<Chosen>)> answer) override {
    const auto& o = request.options;
    GtkFileChooserAction action = request.action == ChooserAction::Save         ? GTK_FILE_CHOOSER_ACTION_SAVE
                                  : request.action == ChooserAction::OpenFolder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                                : GTK_FILE_CHOOSER_ACTION_OPEN;
    std::string_view accept = request.action == ChooserAction::Save         ? text::kSave
                              : request.action == ChooserAction::OpenFolder ? text::kSelect
                                                                            : text::kOpen;
    std::string title = o.title.value_or("");
    // Copied into strings because GTK needs text that ends in a null character, which a
    // string_view does not promise.
    std::string accept_label(accept), cancel_label(text::kCancel);
    auto* state = new ChooserState{gtk_file_chooser_native_new(title.c_str(), parent_, action, accept_label.c_str(),
                                                               cancel_label.c_str()),
                                   {}, std::move(answer)};
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(state->native);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(state->native), TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // Folder requests stay single even if multiple was asked for.
    gtk_file_chooser_set_select_multiple(chooser, request.action == ChooserAction::Open && o.multiple);
    if (request.action == ChooserAction::Save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (request.action != ChooserAction::OpenFolder) {
      for (const FileFilter& f : o.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        // A new filter has a floating reference. Sinking it gives the state a reference of its
        // own, so the pointer stays valid for the comparison in the response handler.
        g_object_ref_sink(filter);
        gtk_file_filter_set_name(filter, f.name.c_str());
        for (const std::string& ext : f.extensions) gtk_file_filter_add_pattern(filter, case_blind_pattern(ext).c_str());
        gtk_file_chooser_add_filter(chooser, filter);
        state->filters.push_back(filter);
      }
    }
    if (o.default_path && !o.default_path->empty()) place_default_path(chooser, request.action, *o.default_path);
    g_signal_connect(state->native, "response", G_CALLBACK(on_chooser_response), state);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(state->native));
  }

  void question(const QuestionRequest& request, std::function<void(Result<bool>)> answer) override {
    const auto& o = request.options;
    GtkMessageType type = o.kind == MessageKind::Error     ? GTK_MESSAGE_ERROR
                          : o.kind == MessageKind::Warning ? GTK_MESSAGE_WARNING
                                                           : GTK_MESSAGE_INFO;
    // A request with a choice and no stronger kind is shown as a question; warnings and errors
    // keep their own look.
    if (request.buttons != Buttons::Ok && o.kind == MessageKind::Info) type = GTK_MESSAGE_QUESTION;
    // The message goes in as an argument to %s, so percent signs in it are shown as they are.
    GtkWidget* dialog = gtk_message_dialog_new(parent_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               type, GTK_BUTTONS_NONE, "%s", o.message.c_str());
    if (o.title) gtk_window_set_title(GTK_WINDOW(dialog), o.title->c_str());
    const bool yes_no = request.buttons == Buttons::YesNo;
    // A plain message gets no cancel button, so a cancel label given with it has no effect.
    if (request.buttons != Buttons::Ok) {
      std::string cancel = label(o.cancel_label, yes_no ? text::kNo : text::kCancel);
      gtk_dialog_add_button(GTK_DIALOG(dialog), cancel.c_str(), GTK_RESPONSE_CANCEL);
    }
    std::string ok = label(o.ok_label, yes_no ? text::kYes : text::kOk);
    gtk_dialog_add_button(GTK_DIALOG(dialog), ok.c_str(), GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    auto* pending = new std::function<void(Result<bool>)>(std::move(answer));
    g_signal_connect_data(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                            auto* answer = static_cast<std::function<void(Result<bool>)>*>(data);
                            // Moved out and cleared before the dialog is destroyed: destroying it
                            // drops the connection, and the notify below would answer a second
                            // time if it still found a callback.
                            auto done = std::move(*answer);
                            *answer = nullptr;
                            gtk_widget_destroy(GTK_WIDGET(d));
                            // Closing the window or pressing Escape gives another response code
                            // and so counts as false.
                            if (done) done(response == GTK_RESPONSE_ACCEPT);
                          }),
                          pending, [](gpointer data, GClosure*) {
                            auto* answer = static_cast<std::function<void(Result<bool>)>*>(data);
                            // Destroyed without an answer (its window went away): closed.
                            if (*answer) (*answer)(false);
                            delete answer;
                          }, GConnectFlags(0));
    gtk_widget_show(dialog);
  }

 private:
  GtkWindow* parent_;
};

}  // namespace

std::shared_ptr<DialogHost> gtk_dialog_host(GtkWindow* parent) { return std::make_shared<GtkDialogHost>(parent); }

}  // namespace quorvane::shell::dialogs
