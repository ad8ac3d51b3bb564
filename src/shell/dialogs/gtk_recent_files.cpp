/*
 * Applies corrections to the desktop's recent files and keeps them applied for a while. apply
 * stores a fix with a deadline and carries it out at once; each change signal from the manager
 * then drops the expired fixes and checks the others again. Fixes and signals both end in
 * put_right, which compares before it writes. It relies on the main loop to deliver the signals.
 */
#include "shell/dialogs/gtk_recent_files.hpp"

#include <gtk/gtk.h>

#include <chrono>

#include "shell/timing.hpp"

namespace quorvane::shell::dialogs {
namespace {

using Clock = std::chrono::steady_clock;

// Gives an empty string when the path cannot be made a URI, for instance because it is relative;
// put_right skips such a path.
std::string uri_of(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string out = uri ? uri : "";
  g_free(uri);
  return out;
}

// "<executable name> %u".
std::string launch_line() {
  // Reads the link for the running program's own file; if that fails, GLib's program name stands
  // in, and then an empty name.
  gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
  gchar* name = exe ? g_path_get_basename(exe) : nullptr;
  std::string line = std::string(name ? name : g_get_prgname() ? g_get_prgname() : "") + " %u";
  g_free(name);
  g_free(exe);
  return line;
}

class GtkRecentFiles final : public RecentFiles {
 public:
  GtkRecentFiles(std::vector<DocumentType> types, std::string app_name)
      : RecentFiles(std::move(types)),
        manager_(gtk_recent_manager_get_default()),
        app_name_(std::move(app_name)),
        app_exec_(launch_line()) {
    changed_ = g_signal_connect(manager_, "changed", G_CALLBACK(+[](GtkRecentManager*, gpointer self) {
                                  static_cast<GtkRecentFiles*>(self)->changed();
                                }),
                                this);
  }
  // The default manager is shared and outlives this object, so a handler left connected would be
  // called with a dangling pointer.
  ~GtkRecentFiles() override { g_signal_handler_disconnect(manager_, changed_); }

 protected:
  void apply(const RecentFix& fix) override {
    // Stored before it is carried out, so the fix is already held when the change it causes is
    // signalled.
    held_.push_back({fix, Clock::now() + timing::recent_fix_window});
    put_right(fix);
  }

 private:
  struct Held {
    RecentFix fix;
    Clock::time_point until;
  };

  void changed() {
    const auto now = Clock::now();
    // Expired fixes go first and are not applied again. This runs only on a signal, so in a quiet
    // list they stay stored without effect.
    std::erase_if(held_, [&](const Held& h) { return h.until < now; });
    for (const Held& h : held_) put_right(h.fix);
  }

  // Changes the list only where it is wrong, so that a change of ours ends the round.
  void put_right(const RecentFix& fix) {
    // The drop comes before the keep and does not depend on it: a fix may carry either part alone.
    if (fix.drop) {
      std::string uri = uri_of(*fix.drop);
      if (!uri.empty() && gtk_recent_manager_has_item(manager_, uri.c_str()))
        gtk_recent_manager_remove_item(manager_, uri.c_str(), nullptr);
    }
    if (!fix.keep) return;
    std::string uri = uri_of(fix.keep->path);
    if (uri.empty()) return;
    GtkRecentInfo* info = gtk_recent_manager_lookup_item(manager_, uri.c_str(), nullptr);
    const char* mime = info ? gtk_recent_info_get_mime_type(info) : nullptr;
    // An entry with another MIME type counts as wrong and is added again with the right one.
    const bool right = mime && fix.keep->mime_type == mime;
    // Released only after the comparison, since mime points into info.
    if (info) gtk_recent_info_unref(info);
    if (right) return;
    // Fields not set here stay null. The casts only suit the C structure; the strings outlive the
    // call.
    GtkRecentData data{};
    data.mime_type = const_cast<gchar*>(fix.keep->mime_type.c_str());
    data.app_name = const_cast<gchar*>(app_name_.c_str());
    data.app_exec = const_cast<gchar*>(app_exec_.c_str());
    gtk_recent_manager_add_full(manager_, uri.c_str(), &data);
  }

  GtkRecentManager* manager_;
  std::string app_name_;
  std::string app_exec_;
  gulong changed_ = 0;
  std::vector<Held> held_;
};

}  // namespace

std::shared_ptr<RecentFiles> gtk_recent_files(std::vector<DocumentType> types, std::string app_name) {
  return std::make_shared<GtkRecentFiles>(std::move(types), std::move(app_name));
}

}  // namespace quorvane::shell::dialogs
