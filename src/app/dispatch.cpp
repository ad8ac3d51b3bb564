#include "app/dispatch.hpp"

#include <functional>
#include <stdexcept>
#include <optional>
#include <utility>

#include "app/decode.hpp"
#include "app/types.hpp"
#include "commands/application/get_startup_file.hpp"
#include "commands/application/show_window.hpp"
#include "commands/bluetooth/bluetooth.hpp"
#include "commands/bluetooth/texts.hpp"
#include "commands/file_operations/atomic_write.hpp"
#include "commands/file_operations/staged_text.hpp"
#include "commands/mqtt/mqtt.hpp"
#include "commands/print_lp/print_lp.hpp"
#include "commands/printing/printing.hpp"
#include "commands/updater/updater.hpp"
#include "context/build_config.hpp"
#include "shell/failure_observer.hpp"

// Decodes one argument or answers the call with the decoder's text.
#define DECODE(var, expr)                              \
  auto var##_decoded = (expr);                         \
  if (!var##_decoded) return fail(var##_decoded.error()); \
  auto& var = var##_decoded.value()

namespace quorvane::app {
namespace {

using shell::Application;
using shell::CallPtr;
using Body = std::function<Result<Json>(Application&, const CallPtr&, const Args&)>;
// A body that hands its work on and answers through the reply once that is
// done; a failure it returns (a decoding one) answers the call at once.
using Reply = std::function<void(Result<Json>)>;
using LaterBody = std::function<Result<void>(Application&, const Args&, Reply)>;
// Commands whose calls must not overlap name the queue they run on.
using QueueKey = std::function<std::optional<std::string>(const Json& args)>;

struct CommandEntry {
  const char* name;
  Answered answered;
  Body body;
  QueueKey queue;
  LaterBody later = nullptr;
};

Result<Json> done(Result<void> r) {
  if (!r) return fail(r.error());
  return Json(nullptr);
}

std::optional<std::string> by_target_path(const Json& args) {
  auto it = args.find("filePath");
  return atomic_write_queue(it != args.end() && it->is_string() ? it->get<std::string>() : std::string());
}

// Bluetooth calls are decoded in arrival order; each command then queues its
// work on the Bluetooth state's own lock, after writing its first log line.
std::optional<std::string> bluetooth_queue(const Json&) { return "bluetooth"; }

commands::bluetooth::BluetoothState& bluetooth(Application& app) {
  return app.state<commands::bluetooth::BluetoothState>();
}

CommandEntry bluetooth_entry(const char* name, LaterBody later) {
  return {name, Answered::Task, nullptr, bluetooth_queue, std::move(later)};
}

const std::vector<CommandEntry>& table() {
  namespace printing = commands::printing;
  namespace bt = commands::bluetooth;
  namespace mqtt = commands::mqtt;
  namespace updater = commands::updater;
  static const std::vector<CommandEntry> entries = {
      {"print", Answered::AtOnce,
       [](Application&, const CallPtr&, const Args& a) -> Result<Json> {
         DECODE(printer, a.text("printer"));
         DECODE(data, a.bytes("data"));
         return printing::print(printer, data);
       }, nullptr},
      {"show_window", Answered::AtOnce,
       [](Application& app, const CallPtr& call, const Args&) -> Result<Json> {
         shell::WindowHandle* window = app.window(call->window_label());
         if (!window) return fail("Failed to show window: the window no longer exists");
         return done(commands::application::show_window(*window));
       }, nullptr},
      {"atomic_write", Answered::Task,
       [](Application&, const CallPtr&, const Args& a) -> Result<Json> {
         DECODE(path, a.text("filePath"));
         DECODE(content, a.text("content"));
         DECODE(staged, a.optional_u64("stagedText"));
         // A long text came in pieces: they come first, then this call's content.
         if (!staged) return done(commands::file_operations::atomic_write(path, content));
         auto text = commands::file_operations::take_staged_text(*staged);
         if (!text) return fail(text.error());
         text.value().append(content);
         content.clear();
         auto written = commands::file_operations::atomic_write(path, text.value());
         commands::file_operations::release_staged_text(std::move(text.value()));
         return done(std::move(written));
       }, by_target_path},
      bluetooth_entry(bt::texts::kPrintCommand,
                      [](Application& app, const Args& a, Reply reply) -> Result<void> {
                        DECODE(data, a.bytes("data"));
                        bt::print_bluetooth(bluetooth(app), std::move(data), std::move(reply));
                        return {};
                      }),
      {"get_all_printers", Answered::AtOnce,
       [](Application&, const CallPtr&, const Args&) -> Result<Json> { return printing::get_all_printers(); },
       nullptr},
      {"get_startup_file", Answered::AtOnce,
       [](Application& app, const CallPtr&, const Args&) -> Result<Json> {
         return commands::application::get_startup_file(app.state<AppState>());
       }, nullptr},
      {"check_for_update", Answered::Task,
       [](Application& app, const CallPtr&, const Args& a) -> Result<Json> {
         DECODE(target, a.optional_text("target"));
         return updater::check_for_update(app, updater::updater_config(app.context()), target);
       }, nullptr},
      {"send_mqtt_message", Answered::Task,
       [](Application&, const CallPtr&, const Args& a) -> Result<Json> {
         DECODE(broker, a.text("brokerUrl"));
         DECODE(topic, a.text("topic"));
         DECODE(message, a.text("message"));
         DECODE(qos, a.u8("qos"));
         DECODE(retain, a.boolean("retain"));
         DECODE(auth, a.optional_auth("auth"));
         return mqtt::send_mqtt_message({broker, topic, qos, retain, auth}, std::move(message));
       }, nullptr},
      {"print_image_to_printer", Answered::AtOnce,
       [](Application&, const CallPtr&, const Args& a) -> Result<Json> {
         DECODE(printer, a.text("printerName"));
         DECODE(png, a.bytes("pngData"));
         DECODE(width, a.u32("widthMm"));
         DECODE(height, a.u32("heightMm"));
         return commands::print_lp::print_image_to_printer(printer, png, width, height);
       }, nullptr},
      bluetooth_entry(bt::texts::kScanCommand,
                      [](Application& app, const Args&, Reply reply) -> Result<void> {
                        bt::scan_bluetooth_printers(bluetooth(app), std::move(reply));
                        return {};
                      }),
      {"send_mqtt_messages_batch", Answered::Task,
       [](Application&, const CallPtr&, const Args& a) -> Result<Json> {
         DECODE(broker, a.text("brokerUrl"));
         DECODE(topic, a.text("topic"));
         DECODE(messages, a.texts("messages"));
         DECODE(qos, a.u8("qos"));
         DECODE(retain, a.boolean("retain"));
         DECODE(auth, a.optional_auth("auth"));
         DECODE(delay, a.optional_u64("delayMs"));
         return mqtt::send_mqtt_messages_batch({broker, topic, qos, retain, auth}, std::move(messages), delay);
       }, nullptr},
      bluetooth_entry(bt::texts::kConnectCommand,
                      [](Application& app, const Args& a, Reply reply) -> Result<void> {
                        DECODE(device, a.text("deviceId"));
                        bt::connect_bluetooth_printer(bluetooth(app), std::move(device), std::move(reply));
                        return {};
                      }),
      {"download_and_install_update", Answered::Task,
       [](Application& app, const CallPtr&, const Args&) -> Result<Json> {
         return updater::download_and_install_update(app, updater::updater_config(app.context()));
       }, nullptr},
      bluetooth_entry(bt::texts::kDisconnectCommand,
                      [](Application& app, const Args&, Reply reply) -> Result<void> {
                        bt::disconnect_bluetooth_printer(bluetooth(app), std::move(reply));
                        return {};
                      }),
      bluetooth_entry(bt::texts::kStatusCommand,
                      [](Application& app, const Args&, Reply reply) -> Result<void> {
                        bt::get_bluetooth_connection_status(bluetooth(app), std::move(reply));
                        return {};
                      }),
  };
  return entries;
}

void answer(const CallPtr& call, const Result<Json>& result) {
  if (result) call->resolve(result.value());
  else call->reject(result.error());
}

void run_body(const CommandEntry& entry, Application& app, const CallPtr& call) {
  Args args(call->name(), call->args());
  if (entry.later) {
    auto handed_on = entry.later(app, args, [call](Result<Json> result) { answer(call, result); });
    if (!handed_on) call->reject(handed_on.error());
    return;
  }
  answer(call, entry.body(app, call, args));
}

// A task body that throws answers its call and is reported, instead of
// ending the worker and with it the program.
void run_task(const CommandEntry& entry, Application& app, const CallPtr& call) {
  Result<Json> thrown = shell::guarded(call->name(), [&]() -> Result<Json> {
    run_body(entry, app, call);
    return Json(nullptr);
  });
  if (!thrown) call->reject(thrown.error());
}

// Test builds only: a task command whose body throws.
const CommandEntry* test_entry(const std::string& name) {
  static const CommandEntry raise_in_task{
      "test_raise_in_task", Answered::Task,
      [](Application&, const CallPtr&, const Args& a) -> Result<Json> {
        DECODE(message, a.text("message"));
        throw std::runtime_error(message);
      }, nullptr};
  if constexpr (build::test_hooks) {
    if (name == raise_in_task.name) return &raise_in_task;
  }
  return nullptr;
}

const CommandEntry* find_entry(const std::string& name) {
  for (const auto& entry : table())
    if (name == entry.name) return &entry;
  return test_entry(name);
}

}  // namespace

std::string atomic_write_queue(const std::string& file_path) { return "atomic_write:" + file_path; }

bool dispatch_command(Application& app, const CallPtr& call) {
  const CommandEntry* found = find_entry(call->name());
  if (!found) return false;
  const CommandEntry& entry = *found;
  if (entry.answered == Answered::AtOnce) {
    run_body(entry, app, call);
  } else if (entry.queue) {
    app.runtime().spawn_serial(*entry.queue(call->args()), [&entry, &app, call] { run_task(entry, app, call); });
  } else {
    app.runtime().spawn([&entry, &app, call] { run_task(entry, app, call); });
  }
  return true;
}

std::vector<std::pair<std::string, Answered>> command_names() {
  std::vector<std::pair<std::string, Answered>> names;
  for (const auto& e : table()) names.emplace_back(e.name, e.answered);
  return names;
}

}  // namespace quorvane::app
