/*
 * Opens URLs and paths with the desktop's default handlers and shows items in the file manager. A
 * command checks its arguments and either returns a failure, which handle turns into a rejection,
 * or starts an asynchronous GIO operation whose callback answers the call. open_url and open_path
 * end in launched. Revealing goes through on_bus and shown, and falls back to opening the parent
 * folder when either step fails. The state of a pending operation is a heap object handed from
 * callback to callback as a raw pointer, with one owner at a time.
 */
#include "shell/services/opener_service.hpp"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cerrno>
#include <map>

#include "shell/files/posix_file.hpp"
#include "shell/log.hpp"
#include "shell/services/command_table.hpp"
#include "shell/timing.hpp"

namespace quorvane::shell {
namespace {

constexpr std::string_view kLogTarget = "quorvane::shell::opener";
constexpr std::string_view kFailedToOpen = "Failed to open ";        // + what + ": " + cause
constexpr std::string_view kFailedToReveal = "Failed to reveal ";    // + path + ": " + cause
constexpr std::string_view kNotAbsolute = "the path is not absolute";

// State of one pending launch; what is the URL or path as the page gave it, for the error text.
struct Launch {
  CallPtr call;
  std::string what;
};

void launched(GObject*, GAsyncResult* result, gpointer data) {
  // Takes back the object released to GIO in launch_default, so it is freed on both ways out.
  std::unique_ptr<Launch> launch(static_cast<Launch*>(data));
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri_finish(result, &error)) {
    launch->call->resolve(nullptr);
    return;
  }
  std::string text = std::string(kFailedToOpen) + launch->what + ": " + (error ? error->message : "unknown error");
  g_clear_error(&error);
  log::warn(kLogTarget, text);
  launch->call->reject(text);
}

// Opens uri with its default handler; the call is answered when it started.
void launch_default(const std::string& uri, const CallPtr& call, std::string what) {
  GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gdk_display_get_default());
  g_app_info_launch_default_for_uri_async(uri.c_str(), G_APP_LAUNCH_CONTEXT(context), nullptr, launched,
                                          new Launch{call, std::move(what)});
  // Drops only this function's reference; GIO holds its own while the launch is pending.
  g_object_unref(context);
}

// The file URI of an existing absolute path, or the failure text.
Result<std::string> file_uri(const std::string& path, std::string_view failure_prefix) {
  auto failed = [&](std::string_view cause) { return fail(std::string(failure_prefix) + path + ": " + std::string(cause)); };
  // The order counts: the later checks pass a C string, which would end at the NUL and test a
  // different path.
  if (files::has_nul(path)) return failed(files::kNulInPath);
  if (!g_path_is_absolute(path.c_str())) return failed(kNotAbsolute);
  struct stat st {};
  // stat follows links, so a dangling link fails here with the system's cause instead of later in
  // the handler.
  if (::stat(path.c_str(), &st) != 0) return failed(files::os_cause(errno));
  GError* error = nullptr;
  // Escapes what a URI cannot hold, so a space in the path becomes %20. The result belongs to the
  // caller and is freed below once copied.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!uri) {
    std::string cause = error ? error->message : "unknown error";
    g_clear_error(&error);
    return failed(cause);
  }
  std::string out(uri);
  g_free(uri);
  return out;
}

struct Reveal {
  CallPtr call;
  std::string path;
  std::string uri;
};

void open_parent_folder(std::unique_ptr<Reveal> reveal) {
  gchar* folder = g_path_get_dirname(reveal->path.c_str());
  // The folder gets the same checks as the item, as it may have vanished in the meantime. For
  // /tmp/a.txt it is /tmp.
  auto uri = file_uri(folder, kFailedToReveal);
  g_free(folder);
  if (!uri) return reveal->call->reject(uri.error());
  // Passes the item's path, not the folder's, so that an error names what the page asked for.
  launch_default(uri.value(), reveal->call, reveal->path);
}

void shown(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Reveal> reveal(static_cast<Reveal*>(data));
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply) {
    g_variant_unref(reply);
    reveal->call->resolve(nullptr);
    return;
  }
  // Any failure ends here, a missing file manager service or a timeout alike. The call is still
  // unanswered, and the fallback answers it.
  log::debug(kLogTarget, std::string("The file manager did not show the item (") + (error ? error->message : "") +
                             "); opening its folder");
  g_clear_error(&error);
  open_parent_folder(std::move(reveal));
}

void on_bus(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Reveal> reveal(static_cast<Reveal*>(data));
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  if (!bus) {
    log::debug(kLogTarget, std::string("No session bus (") + (error ? error->message : "") + "); opening the folder");
    g_clear_error(&error);
    return open_parent_folder(std::move(reveal));
  }
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  // The builder copies the string, so the Reveal can move on to the next callback. ShowItems takes
  // a list of URIs and a startup id, hence the type (ass).
  g_variant_builder_add(&uris, "s", reveal->uri.c_str());
  // The call takes over the floating variant, and release hands the Reveal to shown, which frees
  // it.
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, int(timing::reveal_call_timeout.count()), nullptr, shown,
                         reveal.release());
  // The pending call keeps its own reference to the connection.
  g_object_unref(bus);
}

// Each command answers its call itself once the launch has started, or
// returns the failure that answers it at once.
using Command = Result<void> (*)(const CallPtr&);

Result<void> open_url(const CallPtr& c) {
  auto url = string_arg(c->args(), "url");
  if (!url) return fail(url.error());
  launch_default(url.value(), c, url.value());
  return {};
}

Result<void> open_path(const CallPtr& c) {
  auto path = string_arg(c->args(), "path");
  if (!path) return fail(path.error());
  auto uri = file_uri(path.value(), kFailedToOpen);
  if (!uri) return fail(uri.error());
  launch_default(uri.value(), c, path.value());
  return {};
}

Result<void> reveal_item_in_dir(const CallPtr& c) {
  auto path = string_arg(c->args(), "path");
  if (!path) return fail(path.error());
  // Checked before the bus is asked, so a bad path is answered at once and never reaches the
  // fallback.
  auto uri = file_uri(path.value(), kFailedToReveal);
  if (!uri) return fail(uri.error());
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus, new Reveal{c, path.value(), uri.value()});
  return {};
}

// The transparent comparison lets find take the string_view without building a string.
const std::map<std::string, Command, std::less<>> kCommands = {
    {"open_url", open_url},
    {"open_path", open_path},
    {"reveal_item_in_dir", reveal_item_in_dir},
};

class OpenerService final : public Service {
 public:
  OpenerService() : Service("opener") {}

  bool handle(Application&, const CallPtr& call, std::string_view command) override {
    auto it = kCommands.find(command);
    if (it == kCommands.end()) return false;
    // A command that returns a failure must not have started a launch, or the call would be
    // answered twice.
    if (auto started = it->second(call); !started) call->reject(started.error());
    return true;
  }
};

}  // namespace

std::unique_ptr<Service> make_opener_service() { return std::make_unique<OpenerService>(); }

}  // namespace quorvane::shell
