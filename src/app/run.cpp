/*
 * Starts the program: registers services, the command handler and shared state on a builder,
 * builds the application from a context made on its own thread, and runs it. The callbacks below
 * then take over. Setup opens documents named on the command line, the event callback handles
 * opened URLs and exit, and the second-instance callback opens documents passed on by a later
 * launch. A failed context or build ends the process with status 101.
 */
#include "app/run.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/dispatch.hpp"
#include "app/document_args.hpp"
#include "app/page_recovery.hpp"
#include "app/texts.hpp"
#include "app/types.hpp"
#include "commands/bluetooth/bluetooth.hpp"
#include "commands/file_operations/document_fs_service.hpp"
#include "context/context.hpp"
#include "file_handler/file_handler.hpp"
#include "sentry/sentry.hpp"
#include "shell/log.hpp"
#include "shell/runtime.hpp"
#include "shell/services/basic_services.hpp"
#include "shell/services/clipboard_service.hpp"
#include "shell/services/dialog_service.hpp"
#include "shell/services/fs_service.hpp"
#include "shell/services/log_service.hpp"
#include "shell/services/opener_service.hpp"
#include "shell/services/secrets_service.hpp"
#include "shell/services/single_instance_service.hpp"
#include "shell/services/store_service.hpp"

namespace quorvane::app {
namespace {

namespace log = shell::log;

// Builds the context on a thread of its own with an 8 MiB stack.
shell::AppContext build_context() {
  // Lives on the starting thread's stack and is filled by the new thread, so this function must
  // not leave or read it before the join.
  struct Job {
    shell::AppContext context;
    bool ok = false;
  } job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8 * 1024 * 1024);
  pthread_t thread;
  int err = pthread_create(
      &thread, &attr,
      [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        // A thread that can't be named still does its work; the failure is just written to stderr.
        if (int named = pthread_setname_np(pthread_self(), texts::context_thread); named != 0)
          log::write_line(stderr, std::string(texts::thread_not_named) + std::strerror(named));
        // An exception leaving a thread function would end the program at once. Here it leaves ok
        // false, and the starting thread reports the failure after the join.
        try {
          j->context = context::generate_context();
          j->ok = true;
        } catch (...) {
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  // pthread_create returns its error code instead of setting errno. No thread exists in this case,
  // so there is nothing to join.
  if (err != 0) {
    std::fprintf(stderr, "%s: %s\n", texts::thread_failed, std::strerror(err));
    std::exit(101);
  }
  // Waits for the thread to end, after which job can be read without a lock.
  pthread_join(thread, nullptr);
  if (!job.ok) {
    std::fprintf(stderr, "%s\n", texts::context_failed);
    std::exit(101);
  }
  return std::move(job.context);
}

// The default targets plus a file target named "logs" and the page; run() registers it as a second
// log service next to the one with the defaults alone.
std::vector<shell::LogTarget> second_log_configuration() {
  auto targets = shell::default_log_targets();
  targets.push_back({shell::LogTarget::Kind::LogFolder, "logs"});
  targets.push_back({shell::LogTarget::Kind::Page, ""});
  return targets;
}

}  // namespace

void run(int argc, char** argv) {
  // A copy, later moved into the application, where on_setup reads it back through app.args().
  std::vector<std::string> args(argv, argv + argc);
  log::info(texts::target, texts::announcement);

  shell::Builder builder;
  builder.service(shell::make_single_instance_service(context::identifier, on_second_instance))
      .service(shell::make_placeholder_service("http"))
      .service(shell::make_process_service())
      .service(shell::make_opener_service())
      .service(shell::make_placeholder_service("updater"))
      .service(shell::make_log_service(shell::default_log_targets()))
      .service(shell::make_log_service(second_log_configuration()))
      .service(shell::make_placeholder_service("autostart"))
      .service(shell::make_placeholder_service("os"))
      .service(std::make_unique<shell::StoreService>())
      .service(commands::file_operations::with_document_commands(shell::make_fs_service()))
      .service(shell::make_dialog_service())
      .service(shell::make_clipboard_service())
      .service(shell::make_secrets_service());
  builder.command_handler(dispatch_command);
  // These are the states that command bodies and page recovery fetch by type through app.state, so
  // they are registered before the application is built.
  builder.manage(std::make_shared<AppState>())
      .manage(std::make_shared<PendingUpdate>())
      .manage(commands::bluetooth::create_bluetooth_state());
  builder.setup(on_setup);

  auto built = builder.build(build_context(), std::move(args));
  if (!built) {
    std::fprintf(stderr, "%s%s\n", texts::build_failed, built.error().c_str());
    std::exit(101);
  }
  // Needs the finished application to hook into, and must be in place before run() starts handling
  // events.
  install_page_recovery(*built.value());
  built.value()->run(on_run_event);
}

Result<void> on_setup(shell::Application& app) {
  log::info(texts::target, texts::setup);
  sentry::init_sentry(app);
  log::info(texts::target, texts::setup_phase);
  log::info(texts::target, texts::platform_configuration);
  // Relative names are resolved against the folder the program was started in. If that folder is
  // unknown, the empty text makes them be skipped.
  auto paths = setup_document_paths(app.args(), working_folder());
  if (!paths.empty()) {
    log::info(texts::target, texts::processing_prefix + std::to_string(paths.size()) + texts::processing_suffix);
    file_handler::handle_file_associations(app, paths);
  }
  log::info(texts::target, texts::setup_completed);
  return {};
}

void on_run_event(shell::Application& app, const shell::RunEvent& event) {
  if (event.kind == shell::RunEventKind::Opened) file_handler::handle_opened_urls(app, event.urls);
  // Ends what init_sentry began in on_setup.
  if (event.kind == shell::RunEventKind::Exit) sentry::shutdown_sentry();
}

// Takes the later launch's arguments and its working folder, so relative names resolve against
// that folder and not this process's own.
void on_second_instance(shell::Application& app, const std::vector<std::string>& args, const std::string& cwd) {
  log::debug(texts::target, texts::second_instance);
  log::debug(texts::target, texts::argument_count + std::to_string(args.size()));
  for (std::size_t i = 0; i < args.size(); ++i)
    log::debug(texts::target, texts::argument + std::to_string(i) + ": " + args[i]);
  for (const auto& arg : args) {
    log::debug(texts::target, texts::checking + arg);
    if (!passes_second_launch_rule(arg)) {
      log::debug(texts::target, texts::not_document + arg);
      continue;
    }
    log::info(texts::target, texts::detected + arg);
    auto path = resolve_document_path(arg, cwd);
    // resolve_document_path has logged the reason already; the remaining arguments are still
    // handled.
    if (!path) continue;
    auto emitted = file_handler::emit_file_opened(app, *path);
    if (emitted) log::debug(texts::target, texts::emitted);
    else log::error(texts::target, texts::emission_failed + emitted.error());
  }
  // Runs even when no document was found, so a plain second launch brings the focus to the
  // existing window. The window is looked up when the posted work runs, and may be gone by then.
  shell::post_main([&app] {
    if (auto* main = app.window(context::main_window)) (void)main->request_focus();
  });
}

}  // namespace quorvane::app
