/*
 * Builds a GTK window around a WebKit view, injects the bridge script and turns page messages into
 * calls for the application. A message goes from on_message to Application::dispatch, and its
 * answer comes back through the sender built by make_sender. Navigation is held to the window's
 * origin, and on_message tests the page's address again before it serves a call. Events go the
 * other way, as script evaluated by deliver(). When the web process ends, page_process_ended()
 * adds a recovery script and hands the application a reload callback; load_finished() takes the
 * script out again.
 */
#include "shell/window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "context/build_config.hpp"
#include "shell/application.hpp"
#include "shell/bridge_script.hpp"
#include "shell/jsc_json.hpp"
#include "shell/log.hpp"
#include "shell/paths.hpp"
#include "shell/runtime.hpp"
#include "shell/unrepresentable.hpp"

namespace quorvane::shell {
namespace {

// The signal detail in the constructor repeats this name as a literal, so the two must change
// together or on_message is not called.
constexpr const char* handler_name = "quorvane";

// Holds one reference to each object; the deleter in make_sender gives both back.
struct ReplyRef {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
};

// Sends an envelope back through WebKit's reply, always on the main thread.
Call::Sender make_sender(WebKitScriptMessageReply* reply, JSCContext* context) {
  // The answer can come after on_message has returned, so the reply and its context are referenced
  // here. Copies of the sender and the posted tasks share this one holder, and the last of them to
  // go releases both.
  auto ref = std::shared_ptr<ReplyRef>(
      new ReplyRef{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(context))}, [](ReplyRef* r) {
        webkit_script_message_reply_unref(r->reply);
        g_object_unref(r->context);
        delete r;
      });
  return [ref](bool ok, Json answer) {
    // The JavaScript value is built inside the posted task too, because it belongs to the page's
    // context. The lambda is mutable so that the answer can be moved into the envelope.
    post_main([ref, ok, answer = std::move(answer)]() mutable {
      JSCValue* value = json_to_jsc(ref->context, Call::envelope(ok, std::move(answer)));
      webkit_script_message_reply_return_value(ref->reply, value);
      g_object_unref(value);
    });
  };
}

// Allocated in the constructor and freed by the signal connection's destroy callback, so it lives
// as long as the connection. Both pointers are borrowed.
struct HandlerData {
  Application* app;
  Window* window;
};

// TRUE tells WebKit that the reply is taken care of, even if it is sent later, so each path here
// either answers or hands the sender to the call.
gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* d = static_cast<HandlerData*>(data);
  auto sender = make_sender(reply, jsc_value_get_context(value));
  if (!d->window->page_is_trusted()) {
    sender(false, Json("Command channel refused for this page"));
    return TRUE;
  }
  Json message = jsc_to_json(value);
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
    sender(false, Json("Malformed command call"));
    return TRUE;
  }
  // Absent arguments, or arguments of another kind such as a number or an array, become an empty
  // object.
  Json args = Json::object();
  // An arguments object holding a key JSON cannot hold stays marked, for the decoders to refuse.
  if (auto it = message.find("args"); it != message.end() && (it->is_object() || is_unrepresentable_marker(*it)))
    args = std::move(*it);
  // Only the args member was moved out of the message, so cmd can still be read.
  auto call = std::make_shared<Call>(message["cmd"].get<std::string>(), std::move(args), d->window->label(),
                                     std::move(sender));
  d->app->dispatch(call);
  return TRUE;
}

// The added slash ends the host name: with an origin ending in localhost, localhost/page matches
// but localhost2/page does not. This relies on the origin having no trailing slash of its own.
bool is_app_url(const std::string& uri, const std::string& origin) {
  return uri == origin || uri.starts_with(origin + "/");
}

// FALSE leaves the decision to WebKit's default; TRUE says it was made here. Requests for a new
// window are refused whatever their address, since only plain navigation actions can pass. A blank
// page may load, but page_is_trusted() still keeps it off the command channel.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto* window = static_cast<Window*>(data);
  // Response decisions are of another class, so they must leave before the cast to a navigation
  // decision.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  std::string uri = webkit_uri_request_get_uri(request);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && (is_app_url(uri, window->origin()) || uri == "about:blank"))
    return FALSE;
  log::warn("quorvan_lib::shell", "Navigation refused: " + uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
  // TRUE keeps WebKit from showing its menu.
  return build::devtools ? FALSE : TRUE;
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  static_cast<Window*>(data)->page_process_ended(int(reason));
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // A new document starts without listeners.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<Window*>(data)->clear_listeners();
  // WebKit also reports a load as finished after it failed, so the recovery script goes in that
  // case too.
  if (event == WEBKIT_LOAD_FINISHED) static_cast<Window*>(data)->load_finished();
}

// Runs after the bridge script, in the page loaded after its process ended.
constexpr const char* recovery_script = "window.__QUORVANE__ && (window.__QUORVANE__.pageRecovered = true);";

}  // namespace

Window::Window(Application& app, WebKitWebContext* web_context, const WindowDefinition& def)
    : app_(app), label_(def.label) {
  const auto& ctx = app.context();
  const bool dev = !ctx.dev_url.empty();
  origin_ = dev ? ctx.dev_url : std::string(app_origin);
  // is_app_url() and the page address below both add their own slash.
  if (origin_.ends_with('/')) origin_.pop_back();

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Injected at document start, so the bridge exists before the page's own scripts run.
  WebKitUserScript* script = webkit_user_script_new(
      bridge_script("linux", app.automation(), ctx.page_error_endpoint, ctx.page_settings, home_folders()).c_str(),
      WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler_name, nullptr);
  g_signal_connect_data(content, "script-message-with-reply-received::quorvane", G_CALLBACK(on_message),
                        new HandlerData{&app, this},
                        [](gpointer d, GClosure*) { delete static_cast<HandlerData*>(d); }, GConnectFlags(0));

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, build::devtools);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, build::test_hooks || build::devtools);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);

  // The web context, the content manager and the automation flag can be set only while the view is
  // being constructed. The view takes its own references, so ours are dropped right after.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                       content, "settings", settings, "is-controlled-by-automation",
                                       app.automation() ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  g_object_unref(settings);
  GdkRGBA background{0x1b / 255.0, 0x1d / 255.0, 0x21 / 255.0, 1.0};
  webkit_web_view_set_background_color(view_, &background);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(on_context_menu), nullptr);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // GTK holds its own reference to a top-level window and drops it on destroy. This one keeps the
  // pointer readable for the checks in show() and the focus methods until the destructor.
  g_object_ref_sink(window_);
  gtk_window_set_title(window_, def.title.c_str());
  gtk_window_set_default_size(window_, def.width, def.height);
  gtk_window_set_role(window_, def.label.c_str());
  if (ctx.window_icon.width > 0) {
    // The pixbuf borrows the pixels without copying or freeing them, so the context's icon data
    // must outlive it. Rows are packed at four bytes a pixel: a width of 64 gives a stride of 256.
    GdkPixbuf* icon = gdk_pixbuf_new_from_data(ctx.window_icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                               ctx.window_icon.width, ctx.window_icon.height,
                                               ctx.window_icon.width * 4, nullptr, nullptr);
    gtk_window_set_icon(window_, icon);
    g_object_unref(icon);
  }
  if (def.maximized) gtk_window_maximize(window_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));

  // A page with a scheme is taken as a full address; any other is a path below the origin, so
  // index.html becomes the origin, a slash and index.html.
  std::string url = def.page.find("://") != std::string::npos ? def.page : origin_ + "/" + def.page;
  webkit_web_view_load_uri(view_, url.c_str());
  // The view inside is already shown, so a window that starts hidden needs no more than show()
  // later.
  if (def.visible) gtk_widget_show(GTK_WIDGET(window_));
}

Window::~Window() {
  if (recovery_script_) webkit_user_script_unref(recovery_script_);
  if (window_) {
    gtk_widget_destroy(GTK_WIDGET(window_));
    g_object_unref(window_);
  }
}

Result<void> Window::show() {
  if (!window_ || !GTK_IS_WINDOW(window_)) return fail("the window no longer exists");
  gtk_widget_show(GTK_WIDGET(window_));
  return {};
}

Result<void> Window::set_focus() {
  if (!window_ || !GTK_IS_WINDOW(window_)) return fail("the window no longer exists");
  // Presenting also shows a hidden window and restores a minimised one, which request_focus()
  // takes care not to do.
  gtk_window_present_with_time(window_, GDK_CURRENT_TIME);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
  return {};
}

// Leaving a hidden or minimised window alone counts as success; only a window that is gone fails.
Result<void> Window::request_focus() {
  if (!window_ || !GTK_IS_WINDOW(window_)) return fail("the window no longer exists");
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
  // Not shown yet (the page shows it) or minimised: left as it is.
  if (!gtk_widget_get_visible(GTK_WIDGET(window_)) || !surface ||
      (gdk_window_get_state(surface) & GDK_WINDOW_STATE_ICONIFIED))
    return {};
  gdk_window_focus(surface, GDK_CURRENT_TIME);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
  return {};
}

void Window::page_process_ended(int reason) {
  log::error("quorvan_lib::shell", "Web process ended (" + std::to_string(reason) + "), reloading the page");
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  // If the process ends again before a load has finished, the script is still in place and must
  // not be added twice.
  if (!recovery_script_) {
    recovery_script_ = webkit_user_script_new(recovery_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, recovery_script_);
  }
  // The callback holds the label and not this window, which may be gone by the time it runs; the
  // lookup then finds nothing and no reload happens.
  app_.page_process_ended(label_, [&app = app_, label = label_] {
    if (Window* window = app.find_window(label)) window->reload();
  });
}

void Window::reload() { webkit_web_view_reload(view_); }

// Runs after every finished load and does nothing unless a recovery is pending. Removing the
// script here keeps later loads from being marked as recovered.
void Window::load_finished() {
  if (!recovery_script_) return;
  webkit_user_content_manager_remove_script(webkit_web_view_get_user_content_manager(view_), recovery_script_);
  webkit_user_script_unref(recovery_script_);
  recovery_script_ = nullptr;
}

void Window::remove_listener(const std::string& event, long long id) {
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return;
  it->second.erase(id);
  // has_listener() looks only for the key, so an empty set left behind would count as a listener.
  if (it->second.empty()) listeners_.erase(it);
}

bool Window::has_listener(const std::string& event) const { return listeners_.contains(event); }

bool Window::page_is_trusted() const {
  // Null until the view has an address, hence the test before the comparison.
  const char* uri = webkit_web_view_get_uri(view_);
  return uri && is_app_url(uri, origin_);
}

// The event name is quoted by dump(), but payload_json goes into the script as it is, so it must
// already be valid JSON text. Event saved with payload {"n":1} calls deliver("saved",{"n":1}). The
// guard in front makes the script do nothing on a page without the bridge.
void Window::deliver(const std::string& event, const std::string& payload_json) {
  if (!has_listener(event)) return;
  Json name = event;
  std::string js = "window.__QUORVANE__ && window.__QUORVANE__.deliver(" + name.dump() + "," + payload_json + ");";
  webkit_web_view_evaluate_javascript(view_, js.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace quorvane::shell
