/*
 * Builds the application, runs its GTK main loop and carries calls, events and shutdown between
 * pages and services. build() sets up the services before GTK is initialised; run() creates the
 * web context and the windows from inside the loop, then calls the setup hook and reports Ready.
 * Page calls enter at dispatch(), while emit() sends events the other way through post_main().
 * request_close() awaits the listening pages before exit() stops the loop, after which run()
 * cleans up the services and ends or re-executes the process.
 */
#include "shell/application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "shell/acl.hpp"
#include "shell/events.hpp"
#include "shell/failure_observer.hpp"
#include "shell/log.hpp"
#include "shell/paths.hpp"
#include "shell/services/core_services.hpp"
#include "shell/timing.hpp"
#include "shell/unrepresentable.hpp"
#include "shell/window.hpp"

namespace quorvane::shell {
namespace {

// _Exit runs no destructors or exit handlers and need not flush stdio, hence the flush by hand.
[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(101);
}

// Automation drives the first configured window that already exists; no new view is made for it.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  auto* app = static_cast<Application*>(data);
  Window* main = app->find_window(app->context().windows.empty() ? "" : app->context().windows.front().label);
  return main ? main->web_view() : nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* app = static_cast<Application*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->context().identity.product_name.c_str());
  unsigned major = 0, minor = 0, micro = 0;
  // Parts that don't parse stay 0: "2.5" is reported as 2.5.0, and "1.2.3-rc" as 1.2.3.
  std::sscanf(app->context().identity.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, guint64(major), guint64(minor), guint64(micro));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), app);
}

// The web context; its web process measures its own memory only now and then.
WebKitWebContext* new_web_context() {
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_poll_interval(memory, double(timing::web_memory_poll.count()));
  // The memory settings can only be given at construction, so the context is made with
  // g_object_new. It keeps its own copy, which is why they are freed right after.
  auto* web = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  return web;
}

// The tests' loopback servers present a certificate of their own; the web
// view accepts exactly that certificate, and only for 127.0.0.1.
void trust_loopback_certificate(WebKitWebContext* web, const std::string& pem_file) {
  if (pem_file.empty()) return;
  GError* error = nullptr;
  GTlsCertificate* certificate = g_tls_certificate_new_from_file(pem_file.c_str(), &error);
  if (!certificate) {
    log::warn("quorvan_lib::shell", "Cannot read the loopback certificate: " + std::string(error->message));
    g_error_free(error);
    return;
  }
  webkit_web_context_allow_tls_certificate_for_host(web, certificate, "127.0.0.1");
  g_object_unref(certificate);
}

// A second signal while the pages are being awaited ends the program at once.
gboolean on_quit_signal(gpointer data) {
  auto* app = static_cast<Application*>(data);
  if (app->closing()) app->exit(0);
  else app->request_close(0, false);
  // The source stays installed, otherwise the second signal would not get here.
  return G_SOURCE_CONTINUE;
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<Application*>(data)->request_close(0, false);
  // TRUE stops GTK's default handling, which would destroy the window before its page has answered
  // the close request.
  return TRUE;
}

}  // namespace

Builder::Builder() = default;
Builder::~Builder() = default;

Builder& Builder::service(std::unique_ptr<Service> service) {
  std::erase_if(services_, [&](const auto& s) { return s->name() == service->name(); });
  services_.push_back(std::move(service));
  return *this;
}

Builder& Builder::command_handler(CommandHandler handler) {
  command_handler_ = std::move(handler);
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Result<std::unique_ptr<Application>> Builder::build(AppContext context, std::vector<std::string> args) {
  std::unique_ptr<Application> app(new Application());
  app->context_ = std::move(context);
  app->args_ = std::move(args);
  (void)program_file();  // fixed now, before an update can replace the file
  app->automation_ = std::find(app->args_.begin(), app->args_.end(), "--automation") != app->args_.end();
  // The moves use the builder up: its states_ is null afterwards, so it can build only once.
  app->services_ = std::move(services_);
  // Core services go behind the builder's own, without the duplicate check of Builder::service().
  // Should both hold one name, both are set up, but find_service() returns the builder's.
  for (auto& s : core_services()) app->services_.push_back(std::move(s));
  app->states_ = std::move(states_);
  app->command_handler_ = std::move(command_handler_);
  app->setup_ = std::move(setup_);
  // hardware_concurrency() may return 0 when the count is unknown. Two cores give 4 and sixteen
  // give 16.
  app->runtime_ = std::make_unique<Runtime>(std::max(4u, std::thread::hardware_concurrency()));
  app->on_page_event(events::close_ready, [](Application& a, const std::string& label, const Json&) {
    a.closing_.ready(label);
  });
  app->on_page_event(events::close_held, [](Application& a, const std::string& label, const Json&) {
    a.closing_.hold(label);
    // The user may take any time to decide. A timer left running would expire the handshake while
    // the question is still open.
    if (a.closing_.held()) a.stop_close_timer();
  });
  app->on_page_event(events::close_cancelled, [](Application& a, const std::string& label, const Json&) {
    a.closing_.cancel(label);
    if (!a.closing_.active()) {
      a.stop_close_timer();
      log::info("quorvan_lib::shell", "The page keeps its window open; the close is cancelled");
    }
  });

  // The first failure ends the build, and later services are not set up. GTK is not initialised
  // yet, so setup() must not create widgets; window_created() is the place for that.
  for (auto& service : app->services_) {
    auto done = service->setup(*app);
    if (!done) return fail("service " + service->name() + ": " + done.error());
  }
  // The backend choice counts only if made before GTK opens the display.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");
  return app;
}

Application::~Application() = default;

void Application::on_page_event(std::string event, PageEventHook hook) {
  page_hooks_.emplace_back(std::move(event), std::move(hook));
}

// Matching hooks run in registration order. A hook must not call on_page_event(), since growing
// page_hooks_ would invalidate this loop.
void Application::page_emitted(const std::string& window_label, const std::string& event, const Json& payload) {
  for (const auto& [name, hook] : page_hooks_)
    if (name == event) hook(*this, window_label, payload);
}

void Application::page_process_ended(const std::string& window_label, std::function<void()> reload) {
  if (page_ended_hook_) page_ended_hook_(*this, window_label, std::move(reload));
  else reload();
}

// state<T>() dereferences the result without a test, so a missing type has to end the process
// here. find_state_ptr() is the way to ask without that risk.
void* Application::state_ptr(std::type_index type) {
  void* p = states_->get(type);
  if (!p) fatal(std::string("state not managed: ") + type.name());
  return p;
}

Window* Application::find_window(std::string_view label) {
  for (auto& w : windows_)
    if (w->label() == label) return w.get();
  return nullptr;
}

Window* Application::window_of(const WebKitWebView* view) {
  for (auto& w : windows_)
    if (view && w->web_view() == view) return w.get();
  return nullptr;
}

WindowHandle* Application::window(std::string_view label) { return find_window(label); }

Service* Application::find_service(std::string_view name) {
  for (auto& s : services_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Result<void> Application::emit(std::string_view event, const Json& payload) {
  std::string name(event);
  // Serialised on the calling thread, so the posted task owns its text and the payload may go
  // away. Invalid UTF-8 is replaced instead of throwing. Success means the event was queued, not
  // that a page received it.
  std::string json = payload.dump(-1, ' ', false, Json::error_handler_t::replace);
  post_main([this, name, json] {
    for (auto& w : windows_) w->deliver(name, json);
  });
  return {};
}

Result<void> Application::emit_to(std::string_view label, std::string_view event, const Json& payload) {
  std::string target(label), name(event);
  std::string json = payload.dump(-1, ' ', false, Json::error_handler_t::replace);
  post_main([this, target, name, json] {
    // The label is looked up when the task runs, so a window gone by then, or one that never
    // existed, drops the event without an error.
    if (Window* w = find_window(target)) w->deliver(name, json);
  });
  return {};
}

void Application::dispatch(const CallPtr& call) {
  // A handler that throws (a JSON value of an unexpected type, say) answers
  // the call instead of ending the program.
  try {
    // Only exceptions thrown during this call are caught. Work that a handler passes to another
    // thread must reject the call by itself.
    route(call);
  } catch (const std::exception&) {
    const std::string text = failed_text(call->name(), std::current_exception());
    log::error("quorvan_lib::shell", text);
    call->reject(text);
  }
}

void Application::route(const CallPtr& call) {
  const std::string& name = call->name();
  const std::string not_found = "Command " + name + " not found";
  if (name.starts_with("plugin:")) {
    // Permission comes before the lookup, so a window without the grant gets the ACL refusal even
    // for a service that doesn't exist. Names without the "plugin:" prefix don't pass this check
    // and go to the command handler.
    auto allowed = check_permission(context_.grant, call->window_label(), name, call->args());
    if (!allowed) return call->reject(allowed.error());
    auto parsed = parse_service_command(name);
    Service* service = parsed ? find_service(parsed->service) : nullptr;
    if (!service) return call->reject(not_found);
    // Services read their arguments as JSON: a value JSON cannot hold is refused before any of them runs.
    if (auto refusal = unrepresentable_refusal(parsed->command, call->args())) return call->reject(*refusal);
    // A handler that returns true has taken over the answer and may give it later. One that
    // returns false must not have answered, because the call is rejected here.
    if (!service->handle(*this, call, parsed->command)) call->reject(not_found);
    return;
  }
  if (!command_handler_ || !command_handler_(*this, call)) call->reject(not_found);
}

void Application::exit(int code) {
  exit_code_ = code;
  // gtk_main_quit() needs a running loop; outside one, only the exit code is stored.
  if (gtk_main_level() > 0) gtk_main_quit();
}

void Application::restart() {
  restart_ = true;
  exit(0);
}

void Application::request_close(int code, bool restart) {
  // A request made while a close is under way is dropped, along with its code and restart flag.
  if (closing_.active()) return;
  std::set<std::string> asked;
  for (auto& w : windows_) {
    if (!w->has_listener(events::close_requested)) continue;
    asked.insert(w->label());
    w->deliver(events::close_requested, "null");
  }
  // The timer starts before begin(), so the finishing callback below can stop it. With no page to
  // wait for, none is needed.
  if (!asked.empty()) {
    close_timer_ = g_timeout_add_full(
        G_PRIORITY_DEFAULT, guint(timing::close_ready_bound.count()),
        [](gpointer data) -> gboolean {
          auto* app = static_cast<Application*>(data);
          // Returning G_SOURCE_REMOVE drops this source, so its id is cleared first.
          // stop_close_timer() then finds 0 and doesn't remove it a second time.
          app->close_timer_ = 0;
          log::warn("quorvan_lib::shell", "The page did not answer the close request in time; closing");
          app->closing_.expire();
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }
  closing_.begin(std::move(asked), [this, code, restart] {
    stop_close_timer();
    if (restart) this->restart();
    else exit(code);
  });
}

void Application::stop_close_timer() {
  if (close_timer_) g_source_remove(close_timer_);
  close_timer_ = 0;
}

void Application::run(RunEventHook on_event) {
  on_event_ = std::move(on_event);
  g_unix_signal_add(SIGTERM, on_quit_signal, this);
  g_unix_signal_add(SIGINT, on_quit_signal, this);

  // Runs once inside gtk_main(), so an exit() from a service or the setup hook finds a loop to
  // quit.
  g_idle_add_full(G_PRIORITY_HIGH, [](gpointer data) -> gboolean {
    auto* app = static_cast<Application*>(data);
    WebKitWebContext* web = new_web_context();
    // The scheme and the certificate must be in place before a window uses the context.
    register_app_scheme(web, *app);
    trust_loopback_certificate(web, app->context_.trusted_loopback_certificate);
    if (app->automation_) {
      webkit_web_context_set_automation_allowed(web, TRUE);
      g_signal_connect(web, "automation-started", G_CALLBACK(on_automation_started), app);
    }
    for (const auto& def : app->context_.windows) {
      // The window is stored before the services hear of it, so find_window() already finds it in
      // window_created(). Windows defined later don't exist yet at that point.
      app->windows_.push_back(std::make_unique<Window>(*app, web, def));
      Window& window = *app->windows_.back();
      g_signal_connect(window.gtk_window(), "delete-event", G_CALLBACK(on_delete_event), app);
      // A window destroyed without a delete-event ends the loop at once, with no close handshake.
      g_signal_connect(window.gtk_window(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer d) {
                         static_cast<Application*>(d)->exit(0);
                       }), app);
      for (auto& service : app->services_) service->window_created(*app, window);
    }
    if (app->setup_) {
      auto done = app->setup_(*app);
      if (!done) fatal("Failed to setup app: " + done.error());
    }
    if (app->on_event_) app->on_event_(*app, RunEvent{RunEventKind::Ready, {}});
    return G_SOURCE_REMOVE;
  }, this, nullptr);

  gtk_main();

  if (on_event_) on_event_(*this, RunEvent{RunEventKind::Exit, {}});
  // Neither execv nor _Exit runs destructors, so whatever a service must finish belongs in
  // cleanup(), and the log is flushed after it.
  for (auto& service : services_) service->cleanup(*this);
  log::flush();
  if (restart_) {
    std::vector<char*> argv;
    // The pointers refer to the strings in args_, which must stay unchanged until execv.
    for (auto& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The file as installed now: after an update /proc/self/exe is the old one.
    const auto& program = program_file();
    // execv returns only on failure; the process then ends below with exit_code_.
    execv(program.empty() ? "/proc/self/exe" : program.c_str(), argv.data());
    std::fprintf(stderr, "restart failed\n");
  }
  std::fflush(stdout);
  std::_Exit(exit_code_);
}

}  // namespace quorvane::shell
