#include "shell/services/window_service.hpp"

#include <gtk/gtk.h>

#include "shell/services/command_table.hpp"
#include "shell/window.hpp"

namespace quorvane::shell {
namespace {

using WindowOp = std::function<Result<Json>(Window&, const Json& args)>;

Json physical_size(int w, int h, int scale) { return Json{{"width", w * scale}, {"height", h * scale}}; }
Json physical_position(int x, int y, int scale) { return Json{{"x", x * scale}, {"y", y * scale}}; }

int scale_of(Window& w) { return gtk_widget_get_scale_factor(GTK_WIDGET(w.gtk_window())); }

bool has_state(Window& w, GdkWindowState flag) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.gtk_window()));
  return gdk && (gdk_window_get_state(gdk) & flag);
}

const std::map<std::string, WindowOp, std::less<>>& operations() {
  static const std::map<std::string, WindowOp, std::less<>> ops = {
      {"set_focus", [](Window& w, const Json&) -> Result<Json> {
         auto done = w.set_focus();
         if (!done) return fail(done.error());
         return Json(nullptr);
       }},
      {"is_visible", [](Window& w, const Json&) -> Result<Json> {
         return Json(bool(gtk_widget_get_visible(GTK_WIDGET(w.gtk_window()))));
       }},
      {"is_focused", [](Window& w, const Json&) -> Result<Json> { return Json(bool(gtk_window_is_active(w.gtk_window()))); }},
      {"is_maximized", [](Window& w, const Json&) -> Result<Json> { return Json(bool(gtk_window_is_maximized(w.gtk_window()))); }},
      {"is_minimized", [](Window& w, const Json&) -> Result<Json> { return Json(has_state(w, GDK_WINDOW_STATE_ICONIFIED)); }},
      {"is_fullscreen", [](Window& w, const Json&) -> Result<Json> { return Json(has_state(w, GDK_WINDOW_STATE_FULLSCREEN)); }},
      {"scale_factor", [](Window& w, const Json&) -> Result<Json> { return Json(double(scale_of(w))); }},
      {"title", [](Window& w, const Json&) -> Result<Json> {
         const char* t = gtk_window_get_title(w.gtk_window());
         return Json(t ? t : "");
       }},
      {"inner_size", [](Window& w, const Json&) -> Result<Json> {
         int width = 0, height = 0;
         gtk_window_get_size(w.gtk_window(), &width, &height);
         return physical_size(width, height, scale_of(w));
       }},
      {"outer_position", [](Window& w, const Json&) -> Result<Json> {
         int x = 0, y = 0;
         gtk_window_get_position(w.gtk_window(), &x, &y);
         return physical_position(x, y, scale_of(w));
       }},
  };
  return ops;
}

class WindowService final : public Service {
 public:
  WindowService() : Service("window") {}
  bool handle(Application& app, const CallPtr& call, std::string_view command) override {
    auto it = operations().find(command);
    if (it == operations().end()) return false;
    std::string label = call->args().value("label", call->window_label());
    Window* w = app.find_window(label);
    if (!w) {
      call->reject("window not found");
      return true;
    }
    auto result = it->second(*w, call->args());
    if (result) call->resolve(result.value());
    else call->reject(result.error());
    return true;
  }
};

}  // namespace

std::unique_ptr<Service> make_window_service() { return std::make_unique<WindowService>(); }

}  // namespace quorvane::shell
