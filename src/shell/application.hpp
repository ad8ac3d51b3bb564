#pragma once
// The application builder and the running application: services in
// registration order, managed state by type, the command handler, windows by
// label, events to pages, and the run loop.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app_handle.hpp"
#include "shell/call.hpp"
#include "shell/close_handshake.hpp"
#include "shell/context.hpp"
#include "shell/result.hpp"
#include "shell/runtime.hpp"
#include "shell/state_registry.hpp"

typedef struct _WebKitWebView WebKitWebView;

namespace quorvane::shell {

class Application;
class Window;

class Service {
 public:
  explicit Service(std::string name) : name_(std::move(name)) {}
  virtual ~Service() = default;
  const std::string& name() const { return name_; }

  // Called in registration order while the application is built.
  virtual Result<void> setup(Application&) { return {}; }
  // Answers "plugin:<name>|<command>"; false when the service has no such command.
  virtual bool handle(Application&, const CallPtr&, std::string_view /*command*/) { return false; }
  // Called on the main thread for each window, once it exists.
  virtual void window_created(Application&, Window&) {}
  // Called once when the event loop has ended.
  virtual void cleanup(Application&) {}

 private:
  std::string name_;
};

enum class RunEventKind { Ready, ExitRequested, Exit, Opened };

struct RunEvent {
  RunEventKind kind;
  std::vector<std::string> urls;  // Opened
};

using CommandHandler = std::function<bool(Application&, const CallPtr&)>;
using SetupHook = std::function<Result<void>(Application&)>;
using RunEventHook = std::function<void(Application&, const RunEvent&)>;
// Host side of an event that a page emitted: the emitting window's label and the payload.
using PageEventHook = std::function<void(Application&, const std::string& window_label, const Json& payload)>;
// The web process of a window's page ended; reload loads the page again (main
// thread) and must be called once, at once or later.
using PageEndedHook =
    std::function<void(Application&, const std::string& window_label, std::function<void()> reload)>;

class Builder {
 public:
  Builder();
  ~Builder();

  // A second service under one name removes the first and is appended at the end.
  Builder& service(std::unique_ptr<Service> service);
  template <class T>
  Builder& manage(std::shared_ptr<T> value) {
    states_->manage<T>(std::move(value));
    return *this;
  }
  Builder& command_handler(CommandHandler handler);
  Builder& setup(SetupHook hook);

  // Sets up the services in order and opens the display.
  Result<std::unique_ptr<Application>> build(AppContext context, std::vector<std::string> args);

  const std::vector<std::unique_ptr<Service>>& services() const { return services_; }

 private:
  std::vector<std::unique_ptr<Service>> services_;
  std::shared_ptr<StateRegistry> states_ = std::make_shared<StateRegistry>();
  CommandHandler command_handler_;
  SetupHook setup_;
};

class Application final : public AppHandle {
 public:
  ~Application() override;

  const AppContext& context() const { return context_; }
  const std::vector<std::string>& args() const { return args_; }
  bool automation() const { return automation_; }
  Runtime& runtime() { return *runtime_; }

  Result<void> emit(std::string_view event, const Json& payload) override;
  Result<void> emit_to(std::string_view label, std::string_view event, const Json& payload);
  WindowHandle* window(std::string_view label) override;
  Window* find_window(std::string_view label);
  // The window showing this web view, or none.
  Window* window_of(const WebKitWebView* view);
  Service* find_service(std::string_view name);

  // Puts a value under management (services do so while they are set up).
  template <class T>
  void manage(std::shared_ptr<T> value) {
    states_->manage<T>(std::move(value));
  }

  // Host hooks for events emitted by pages (main thread), run before the
  // event reaches the pages' listeners.
  void on_page_event(std::string event, PageEventHook hook);
  void page_emitted(const std::string& window_label, const std::string& event, const Json& payload);

  // Decides when a page whose web process ended is loaded again (main thread);
  // without a hook it is loaded again at once.
  void on_page_process_ended(PageEndedHook hook) { page_ended_hook_ = std::move(hook); }
  void page_process_ended(const std::string& window_label, std::function<void()> reload);

  // Runs the loop; never returns (the process ends, or starts again on restart).
  [[noreturn]] void run(RunEventHook on_event);
  // Ends the loop at once.
  void exit(int code);
  void restart();
  // An orderly end (main thread): pages that listen to "close-requested" are
  // asked to write what is pending and awaited ("close-ready") within a bound;
  // then the loop ends, and the program starts again when restart is set. A
  // page that asks its user first ("close-held") is awaited without a bound,
  // and may keep its window ("close-cancelled").
  void request_close(int code, bool restart);
  bool closing() const { return closing_.active(); }

  // Entry of every page message: permission check, then services or commands.
  void dispatch(const CallPtr& call);

 protected:
  void* state_ptr(std::type_index type) override;
  void* find_state_ptr(std::type_index type) override { return states_->get(type); }

 private:
  friend class Builder;
  Application() = default;
  void route(const CallPtr& call);
  void stop_close_timer();

  AppContext context_;
  std::vector<std::string> args_;
  bool automation_ = false;
  std::vector<std::unique_ptr<Service>> services_;
  std::shared_ptr<StateRegistry> states_;
  CommandHandler command_handler_;
  SetupHook setup_;
  RunEventHook on_event_;
  std::unique_ptr<Runtime> runtime_;
  std::vector<std::unique_ptr<Window>> windows_;
  std::vector<std::pair<std::string, PageEventHook>> page_hooks_;
  PageEndedHook page_ended_hook_;
  CloseHandshake closing_;
  unsigned close_timer_ = 0;
  int exit_code_ = 0;
  bool restart_ = false;
};

}  // namespace quorvane::shell
