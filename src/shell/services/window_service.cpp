/*
 * Answers a page's window commands through GTK 3 and GDK. handle looks the command up in a static
 * table, finds the window and gives the operation a Target, which joins the window to its stored
 * WindowFlags. Those flags hold state that setters record and later getters or operations rely on.
 * GTK works in logical pixels, so values are converted with the window's scale factor on their way
 * in and out. Apart from the commands, window_created connects a configure handler that reports
 * moves to the page and shares the same flags.
 */
#include "shell/services/window_service.hpp"

#include <gtk/gtk.h>

#include <map>
#include <optional>

#include "shell/events.hpp"
#include "shell/services/command_table.hpp"
#include "shell/window.hpp"
#include "shell/window_geometry.hpp"

namespace quorvane::shell {
namespace {

using geometry::Point;
using geometry::Rect;
using geometry::Size;

// The answer to "theme" is fixed; the desktop's own setting is not consulted.
constexpr const char* kTheme = "dark";

// What GTK 3 does not keep for us.
struct WindowFlags {
  // Asking GTK would give the wrong answer, since a pinned window stays resizable there and only
  // its geometry hints hold it.
  bool resizable = true;
  bool minimizable = true;
  // Honoured by internal_toggle_maximize; setting it makes no GTK call.
  bool maximizable = true;
  bool always_on_top = false;
  // Empty until the first configure event, so that event counts as a move and is sent to the page.
  std::optional<Point> last_position;
};

// Built for a single call. Both members are references, so the window and its entry in the flags
// map must outlive the operation.
struct Target {
  Window& window;
  WindowFlags& flags;
  GtkWindow* gtk() const { return window.gtk_window(); }
  int scale() const { return gtk_widget_get_scale_factor(GTK_WIDGET(gtk())); }
  // Null until the widget is realized, so operations that need it check first and fall back to
  // what GTK alone can tell.
  GdkWindow* gdk() const { return gtk_widget_get_window(GTK_WIDGET(gtk())); }
};

using Operation = Result<Json> (*)(Target&, const Json& args);

Json nothing() { return Json(nullptr); }

// A window that is not realized yet has no GDK state and counts as having none of the flags.
bool has_state(Target& t, GdkWindowState flag) { return t.gdk() && (gdk_window_get_state(t.gdk()) & flag); }

Size window_size(Target& t) {
  Size s;
  gtk_window_get_size(t.gtk(), &s.width, &s.height);
  return s;
}

Point frame_position(GtkWindow* window) {
  Point p;
  // With GTK's default gravity this is the top left corner of the frame, not of the content.
  gtk_window_get_position(window, &p.x, &p.y);
  return p;
}

// min = max = size: the user cannot resize, and the WM offers no maximize.
void pin(Target& t, Size size) {
  GdkGeometry hints{};
  // A size of 800 by 600 becomes both the minimum and the maximum, which leaves the window no
  // other size to take.
  hints.min_width = hints.max_width = size.width;
  hints.min_height = hints.max_height = size.height;
  gtk_window_set_geometry_hints(t.gtk(), nullptr, &hints, GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

// An empty mask withdraws the limits that pin has set.
void unpin(Target& t) { gtk_window_set_geometry_hints(t.gtk(), nullptr, nullptr, GdkWindowHints(0)); }

Result<bool> flag_arg(const Json& args) { return bool_arg(args, "value"); }

GdkDevice* pointer() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  // Both the seat and its pointer can be missing, and callers get null in either case.
  return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

std::optional<Point> pointer_position() {
  GdkDevice* device = pointer();
  if (!device) return std::nullopt;
  Point p;
  // The position is relative to the whole screen, in logical pixels; the first null skips the
  // screen, which nobody needs here.
  gdk_device_get_position(device, nullptr, &p.x, &p.y);
  return p;
}

Json monitor(GdkMonitor* m) {
  // GDK may know no primary monitor, for instance; the page then receives null instead of a
  // monitor.
  if (!m) return nothing();
  GdkRectangle r{}, w{};
  gdk_monitor_get_geometry(m, &r);
  gdk_monitor_get_workarea(m, &w);
  const char* model = gdk_monitor_get_model(m);
  return geometry::monitor_json(model ? std::optional<std::string>(model) : std::nullopt,
                                Rect{{r.x, r.y}, {r.width, r.height}}, Rect{{w.x, w.y}, {w.width, w.height}},
                                gdk_monitor_get_scale_factor(m));
}

// For setters that only record their value. A bad argument returns before the assignment, so the
// flag keeps its old value.
Result<Json> set_flag(Target&, const Json& args, bool& flag) {
  auto value = flag_arg(args);
  if (!value) return fail(value.error());
  flag = value.value();
  return nothing();
}

const std::map<std::string, Operation, std::less<>>& operations() {
  // Built once, on first use. The transparent comparison lets handle search with a string_view
  // without building a string, and the lambdas capture nothing, so they fit the plain function
  // pointer type.
  static const std::map<std::string, Operation, std::less<>> ops = {
      {"show", [](Target& t, const Json&) -> Result<Json> {
         auto done = t.window.show();
         if (!done) return fail(done.error());
         return nothing();
       }},
      {"set_focus", [](Target& t, const Json&) -> Result<Json> {
         auto done = t.window.set_focus();
         if (!done) return fail(done.error());
         return nothing();
       }},
      {"is_visible", [](Target& t, const Json&) -> Result<Json> { return Json(bool(gtk_widget_get_visible(GTK_WIDGET(t.gtk())))); }},
      {"is_focused", [](Target& t, const Json&) -> Result<Json> { return Json(bool(gtk_window_is_active(t.gtk()))); }},
      {"is_maximized", [](Target& t, const Json&) -> Result<Json> { return Json(bool(gtk_window_is_maximized(t.gtk()))); }},
      {"is_minimized", [](Target& t, const Json&) -> Result<Json> { return Json(has_state(t, GDK_WINDOW_STATE_ICONIFIED)); }},
      {"is_fullscreen", [](Target& t, const Json&) -> Result<Json> { return Json(has_state(t, GDK_WINDOW_STATE_FULLSCREEN)); }},
      {"scale_factor", [](Target& t, const Json&) -> Result<Json> { return Json(double(t.scale())); }},
      {"title", [](Target& t, const Json&) -> Result<Json> {
         // GTK returns null when no title was set, which the page sees as an empty string.
         const char* title = gtk_window_get_title(t.gtk());
         return Json(title ? title : "");
       }},
      {"theme", [](Target&, const Json&) -> Result<Json> { return Json(kTheme); }},

      {"inner_size", [](Target& t, const Json&) -> Result<Json> { return geometry::physical_size(window_size(t), t.scale()); }},
      {"outer_size", [](Target& t, const Json&) -> Result<Json> {
         // Without a GDK window there is no frame to measure yet, so the inner size is answered
         // instead.
         if (!t.gdk()) return geometry::physical_size(window_size(t), t.scale());
         GdkRectangle frame{};
         gdk_window_get_frame_extents(t.gdk(), &frame);
         return geometry::physical_size({frame.width, frame.height}, t.scale());
       }},
      {"inner_position", [](Target& t, const Json&) -> Result<Json> {
         Point p;
         // The origin is that of the window's own GDK surface on the screen. Until it exists, the
         // frame position stands in for it.
         if (t.gdk()) gdk_window_get_origin(t.gdk(), &p.x, &p.y);
         else p = frame_position(t.gtk());
         return geometry::physical_position(p, t.scale());
       }},
      {"outer_position", [](Target& t, const Json&) -> Result<Json> {
         return geometry::physical_position(frame_position(t.gtk()), t.scale());
       }},
      {"cursor_position", [](Target& t, const Json&) -> Result<Json> {
         auto p = pointer_position();
         if (!p) return fail("no pointer device");
         return geometry::physical_position(*p, t.scale());
       }},

      {"current_monitor", [](Target& t, const Json&) -> Result<Json> {
         GdkDisplay* display = gdk_display_get_default();
         if (t.gdk()) return monitor(gdk_display_get_monitor_at_window(display, t.gdk()));
         // A window without a GDK surface is placed by its frame position, and the monitor at that
         // point is taken.
         Point p = frame_position(t.gtk());
         return monitor(gdk_display_get_monitor_at_point(display, p.x, p.y));
       }},
      {"primary_monitor", [](Target&, const Json&) -> Result<Json> {
         return monitor(gdk_display_get_primary_monitor(gdk_display_get_default()));
       }},
      {"available_monitors", [](Target&, const Json&) -> Result<Json> {
         GdkDisplay* display = gdk_display_get_default();
         Json list = Json::array();
         for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
           list.push_back(monitor(gdk_display_get_monitor(display, i)));
         return list;
       }},

      {"is_decorated", [](Target& t, const Json&) -> Result<Json> { return Json(bool(gtk_window_get_decorated(t.gtk()))); }},
      {"set_decorations", [](Target& t, const Json& args) -> Result<Json> {
         auto value = flag_arg(args);
         if (!value) return fail(value.error());
         gtk_window_set_decorated(t.gtk(), value.value());
         return nothing();
       }},
      {"is_resizable", [](Target& t, const Json&) -> Result<Json> { return Json(t.flags.resizable); }},
      {"set_resizable", [](Target& t, const Json& args) -> Result<Json> {
         // Never gtk_window_set_resizable(FALSE): GTK then snaps the window back
         // to its natural size.
         auto value = flag_arg(args);
         if (!value) return fail(value.error());
         t.flags.resizable = value.value();
         // Pinning uses the size of this moment. The flag is stored as well because set_size must
         // know later whether to move the pin along.
         if (t.flags.resizable) unpin(t);
         else pin(t, window_size(t));
         return nothing();
       }},
      {"is_closable", [](Target& t, const Json&) -> Result<Json> { return Json(bool(gtk_window_get_deletable(t.gtk()))); }},
      {"set_closable", [](Target& t, const Json& args) -> Result<Json> {
         auto value = flag_arg(args);
         if (!value) return fail(value.error());
         gtk_window_set_deletable(t.gtk(), value.value());
         return nothing();
       }},
      {"is_minimizable", [](Target& t, const Json&) -> Result<Json> { return Json(t.flags.minimizable); }},
      {"set_minimizable", [](Target& t, const Json& args) -> Result<Json> { return set_flag(t, args, t.flags.minimizable); }},
      {"is_maximizable", [](Target& t, const Json&) -> Result<Json> { return Json(t.flags.maximizable); }},
      {"set_maximizable", [](Target& t, const Json& args) -> Result<Json> { return set_flag(t, args, t.flags.maximizable); }},
      {"is_always_on_top", [](Target& t, const Json&) -> Result<Json> { return Json(t.flags.always_on_top); }},
      {"set_always_on_top", [](Target& t, const Json& args) -> Result<Json> {
         auto value = flag_arg(args);
         if (!value) return fail(value.error());
         // GTK 3 offers no getter for keep-above, and the window manager may ignore the request,
         // so the flag tells what was asked for.
         t.flags.always_on_top = value.value();
         gtk_window_set_keep_above(t.gtk(), value.value());
         return nothing();
       }},
      {"set_title_bar_style", [](Target&, const Json&) -> Result<Json> { return nothing(); }},

      {"set_size", [](Target& t, const Json& args) -> Result<Json> {
         // The result is in GTK's units: a physical 1600 by 1200 at scale 2 becomes 800 by 600.
         auto size = geometry::logical_size_arg(args, t.scale());
         if (!size) return fail(size.error());
         // A maximized window ignores a new size until it leaves that state.
         if (gtk_window_is_maximized(t.gtk())) gtk_window_unmaximize(t.gtk());
         // The pin must move before the resize. With the old hints of 800 by 600 still in force, a
         // resize to 1000 by 700 would be held at the old size.
         if (!t.flags.resizable) pin(t, size.value());
         gtk_window_resize(t.gtk(), size.value().width, size.value().height);
         return nothing();
       }},
      {"set_position", [](Target& t, const Json& args) -> Result<Json> {
         auto position = geometry::logical_position_arg(args, t.scale());
         if (!position) return fail(position.error());
         // The point is where the frame's corner goes, the same point outer_position reports,
         // though the window manager has the last word.
         gtk_window_move(t.gtk(), position.value().x, position.value().y);
         return nothing();
       }},
      {"start_dragging", [](Target& t, const Json&) -> Result<Json> {
         auto p = pointer_position();
         if (!p) return fail("no pointer device");
         // Button 1 is the primary mouse button. The command carries no GTK event, so the
         // pointer's present position and the current time take the place of the event's own.
         gtk_window_begin_move_drag(t.gtk(), 1, p->x, p->y, GDK_CURRENT_TIME);
         return nothing();
       }},
      {"internal_toggle_maximize", [](Target& t, const Json&) -> Result<Json> {
         // A window that may not be maximized, or is pinned, stays as it is, and the page gets a
         // normal answer, not an error.
         if (!t.flags.maximizable || !t.flags.resizable) return nothing();
         if (gtk_window_is_maximized(t.gtk())) gtk_window_unmaximize(t.gtk());
         else gtk_window_maximize(t.gtk());
         return nothing();
       }},
  };
  return ops;
}

class WindowService final : public Service {
 public:
  WindowService() : Service("window") {}

  void window_created(Application& app, Window& window) override {
    // Creates default flags for a new label and leaves an existing entry alone.
    flags_[window.label()];
    auto* moved = new Moved{&app, this, window.label()};
    // The connection owns the Moved object: its destroy notifier deletes it when the handler goes
    // away. Moved points to the service and the application, so both must outlive the connection.
    g_signal_connect_data(window.gtk_window(), "configure-event", G_CALLBACK(on_configure), moved,
                          [](gpointer data, GClosure*) { delete static_cast<Moved*>(data); }, GConnectFlags(0));
  }

  bool handle(Application& app, const CallPtr& call, std::string_view command) override {
    auto it = operations().find(command);
    // False means the command is not one of these. Past this point the call is answered exactly
    // once, by resolve or reject, and the result is true.
    if (it == operations().end()) return false;
    std::string label = call->window_label();
    // A string "label" picks another window; a label of any other type is ignored and the calling
    // window is used.
    if (auto given = call->args().find("label"); given != call->args().end() && given->is_string())
      label = given->get<std::string>();
    Window* window = app.find_window(label);
    if (!window) {
      call->reject("window not found");
      return true;
    }
    // The flags are looked up only after the window was found, so an unknown label adds no entry.
    Target target{*window, flags_[label]};
    auto result = it->second(target, call->args());
    if (result) call->resolve(result.value());
    else call->reject(result.error());
    return true;
  }

 private:
  struct Moved {
    Application* app;
    WindowService* service;
    std::string label;
  };

  static gboolean on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
    auto* m = static_cast<Moved*>(data);
    // Read from GTK, not from the event, so the position compared and sent is the one
    // outer_position reports.
    Point now = frame_position(GTK_WINDOW(widget));
    auto& last = m->service->flags_[m->label].last_position;
    // Configure events also come for resizes. One that leaves the top left corner in place sends
    // nothing. FALSE lets GTK go on with its own handling.
    if (last && *last == now) return FALSE;
    last = now;
    (void)m->app->emit_to(m->label, events::window_moved,
                          geometry::physical_position(now, gtk_widget_get_scale_factor(widget)));
    return FALSE;
  }

  // Keyed by window label. A std::map keeps references to its entries valid when others are added,
  // which the reference in Target relies on.
  std::map<std::string, WindowFlags> flags_;
};

}  // namespace

std::unique_ptr<Service> make_window_service() { return std::make_unique<WindowService>(); }

}  // namespace quorvane::shell
