#pragma once
// A top-level window holding one web view whose page talks to the host.
#include <map>
#include <set>
#include <string>

#include "shell/app_handle.hpp"
#include "shell/context.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitUserScript WebKitUserScript;

namespace quorvane::shell {

class Application;

class Window final : public WindowHandle {
 public:
  Window(Application& app, WebKitWebContext* web_context, const WindowDefinition& definition);
  ~Window() override;

  std::string label() const override { return label_; }
  Result<void> show() override;
  Result<void> set_focus() override;
  Result<void> request_focus() override;

  GtkWindow* gtk_window() const { return window_; }
  WebKitWebView* web_view() const { return view_; }

  // Page listeners registered through the event service.
  void add_listener(const std::string& event, long long id) { listeners_[event].insert(id); }
  void remove_listener(const std::string& event, long long id);
  bool has_listener(const std::string& event) const;
  void clear_listeners() { listeners_.clear(); }
  // Delivers an event to the page's listeners (main thread).
  void deliver(const std::string& event, const std::string& payload_json);
  // The origin whose pages may reach the channel.
  const std::string& origin() const { return origin_; }
  bool page_is_trusted() const;

  // The page's web process ended: the application is told, and the page is
  // loaded again, marked as recovered (window.__QUORVANE__.pageRecovered)
  // until that load has finished.
  void page_process_ended(int reason);
  void load_finished();

 private:
  void reload();

  Application& app_;
  std::string label_;
  std::string origin_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserScript* recovery_script_ = nullptr;
  std::map<std::string, std::set<long long>> listeners_;
};

// Serves the embedded files under the app scheme on this web context.
void register_app_scheme(WebKitWebContext* context, Application& app);
inline constexpr const char* app_scheme = "quorvane";
inline constexpr const char* app_origin = "quorvane://localhost";

}  // namespace quorvane::shell
