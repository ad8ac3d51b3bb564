/*
 * Maps a command name to an entry that decodes the call's JSON arguments, runs a body on them and
 * answers the call. Helper templates hide the argument types: an entry's decode puts a tuple in a
 * std::any, and its show and run cast back to that same tuple. Dispatch looks the name up, then
 * runs the entry on the spot, as a free task or on a named serial queue. On each route decoding
 * comes first, and a refusal rejects the call before the body is reached. The entries are built
 * once and live as long as the program, so tasks may refer to them.
 */
#include "app/dispatch.hpp"

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <tuple>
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

namespace quorvane::app {
namespace {

using shell::Application;
using shell::CallPtr;
using Bytes = std::vector<std::uint8_t>;
template <class T>
using Opt = std::optional<T>;
// Answers a call whose body handed its work on, once that is done.
using Reply = std::function<void(Result<Json>)>;
// Commands whose calls must not overlap name the queue they run on.
using QueueKey = std::function<std::optional<std::string>(const Json& args)>;

// How each argument type is taken from the call's object.
template <class T>
struct Take;
// Writes two specialisations per type, one for a required argument and one for its Opt form, which
// goes to the optional_ method of the same name. An argument type without a TAKE line fails to
// compile when a command uses it.
#define TAKE(T, method)                                                                          \
  template <>                                                                                    \
  struct Take<T> {                                                                               \
    static Result<T> from(const Args& a, std::string_view key) { return a.method(key); }         \
  };                                                                                             \
  template <>                                                                                    \
  struct Take<Opt<T>> {                                                                          \
    static Result<Opt<T>> from(const Args& a, std::string_view key) { return a.optional_##method(key); } \
  }
TAKE(std::string, text);
TAKE(Bytes, bytes);
TAKE(std::uint8_t, u8);
TAKE(std::uint32_t, u32);
TAKE(std::uint64_t, u64);
TAKE(bool, boolean);
TAKE(Auth, auth);
TAKE(std::vector<std::string>, texts);
#undef TAKE

// A decoded argument as JSON, the form the decoder's tests compare.
template <class T>
Json shown(const T& value) { return value; }
// Both keys are written even when a value is absent: a username "a" without a password gives
// {"username": "a", "password": null}.
Json shown(const Auth& auth) {
  return {{"username", auth.username ? Json(*auth.username) : Json(nullptr)},
          {"password", auth.password ? Json(*auth.password) : Json(nullptr)}};
}
template <class T>
Json shown(const Opt<T>& value) { return value ? shown(*value) : Json(nullptr); }

// The keys of a command's arguments, in table order; T are their types.
template <class... T>
struct Signature {
  // Views, not copies: the texts must outlive the table, which the string literals passed to
  // arguments() do.
  std::array<std::string_view, sizeof...(T)> keys;
};
// T is spelled out by the caller and Key is deduced, so the types and the keys pair up by
// position.
template <class... T, class... Key>
Signature<T...> arguments(Key... keys) {
  static_assert(sizeof...(T) == sizeof...(Key), "one key per argument");
  return {{std::string_view(keys)...}};
}

// Decodes in table order; the first failure ends the decoding with its text.
template <class... T, std::size_t... I>
Result<std::tuple<T...>> decode_all(const Signature<T...>& signature, const Args& args, std::index_sequence<I...>) {
  // A slot is empty until its argument is decoded, so T needs no default constructor. An absent
  // optional argument still fills its slot: the outer optional then holds an empty inner one.
  std::tuple<Opt<T>...> slots;
  Opt<Error> failed;
  // The index arrives as a type, so its value can serve as a template argument although it is a
  // lambda parameter.
  auto take = [&](auto index) {
    // The fold below visits every index, left to right, so after a failure the rest return here.
    // If send_mqtt_message lacks both "topic" and "qos", index 0 is decoded, index 1 fails, 2 to 5
    // are skipped, and the text returned is the one for "topic".
    if (failed) return;
    constexpr std::size_t i = decltype(index)::value;
    auto decoded = Take<std::tuple_element_t<i, std::tuple<T...>>>::from(args, signature.keys[i]);
    if (decoded) std::get<i>(slots) = std::move(decoded.value());
    else failed = fail(decoded.error());
  };
  (take(std::integral_constant<std::size_t, I>{}), ...);
  (void)take;  // a command without arguments
  if (failed) return std::move(*failed);
  // Without a failure all slots are filled, so each can be dereferenced and its value moved out.
  return std::tuple<T...>(std::move(*std::get<I>(slots))...);
}

// One row of the table. The three functions share the hidden tuple type, so they must be made
// together, as entry_for does.
struct CommandEntry {
  const char* name;
  // AtOnce runs the body inside dispatch_command, on its caller's thread; Task hands it to the
  // runtime.
  Answered answered;
  // Decodes the call's arguments (a std::tuple of the argument types) or
  // refuses them with the text the call is answered with.
  std::function<Result<std::any>(const Args&)> decode;
  // The decoded arguments as a JSON array, in table order.
  std::function<Json(const std::any&)> show;
  // Runs the body on decoded arguments; it answers through the reply, now or
  // once the work it handed on is done.
  std::function<void(Application&, const CallPtr&, std::any&, Reply)> run;
  // Null means that calls may overlap. It is looked at for Task entries alone; an AtOnce entry
  // runs without a queue.
  QueueKey queue = nullptr;
};

// Turns a typed signature into the untyped functions of an entry. The run function passed in must
// cast to std::tuple<T...> exactly, since any_cast throws on any other type.
template <class... T>
CommandEntry entry_for(const char* name, Answered answered, Signature<T...> signature,
                       std::function<void(Application&, const CallPtr&, std::any&, Reply)> run, QueueKey queue) {
  using Tuple = std::tuple<T...>;
  return {name, answered,
          [signature](const Args& args) -> Result<std::any> {
            // The signature is captured by value, as the entry outlives this call.
            auto decoded = decode_all(signature, args, std::index_sequence_for<T...>{});
            if (!decoded) return fail(decoded.error());
            return std::any(std::move(decoded.value()));
          },
          [](const std::any& decoded) {
            Json shown_args = Json::array();
            std::apply([&](const T&... value) { (shown_args.push_back(shown(value)), ...); },
                       std::any_cast<const Tuple&>(decoded));
            return shown_args;
          },
          std::move(run), std::move(queue)};
}

// A body that answers with its result: body(app, call, arguments...).
template <class... T, class Body>
CommandEntry command(const char* name, Answered answered, Signature<T...> signature, Body body,
                     QueueKey queue = nullptr) {
  // The arguments are moved out of the tuple into the body, so a decoded set is good for one run.
  // The reply is called before run returns, with whatever the body returned.
  return entry_for(name, answered, signature,
                   [body](Application& app, const CallPtr& call, std::any& decoded, Reply reply) {
                     reply(std::apply([&](T&... value) -> Result<Json> { return body(app, call, std::move(value)...); },
                                      std::any_cast<std::tuple<T...>&>(decoded)));
                   },
                   std::move(queue));
}

// Fits a result without a value to the JSON answer: success becomes null, a failure keeps its
// text.
Result<Json> done(Result<void> r) {
  if (!r) return fail(r.error());
  return Json(nullptr);
}

// Works on the raw JSON because the queue is chosen before the arguments are decoded. A missing or
// non-string "filePath" counts as an empty path here; the call is still queued, and the decoding
// then refuses it.
std::optional<std::string> by_target_path(const Json& args) {
  auto it = args.is_object() ? args.find("filePath") : args.end();
  return atomic_write_queue(it != args.end() && it->is_string() ? it->get<std::string>() : std::string());
}

// Bluetooth calls are decoded in arrival order; each command then queues its
// work on the Bluetooth state's own lock, after writing its first log line.
std::optional<std::string> bluetooth_queue(const Json&) { return "bluetooth"; }

// The state is the one that run() puts under the application's management before any command is
// handled.
commands::bluetooth::BluetoothState& bluetooth(Application& app) {
  return app.state<commands::bluetooth::BluetoothState>();
}

// A Bluetooth task: body(state, arguments..., reply) answers through the reply.
template <class... T, class Body>
CommandEntry bluetooth_command(const char* name, Signature<T...> signature, Body body) {
  // Unlike command(), the body gets the reply itself and returns nothing, so it can answer after
  // this worker has gone on. It must call the reply, or the call stays unanswered.
  return entry_for(name, Answered::Task, signature,
                   [body](Application& app, const CallPtr&, std::any& decoded, Reply reply) {
                     std::apply([&](T&... value) { body(bluetooth(app), std::move(value)..., std::move(reply)); },
                                std::any_cast<std::tuple<T...>&>(decoded));
                   },
                   bluetooth_queue);
}

const std::vector<CommandEntry>& table() {
  namespace printing = commands::printing;
  namespace bt = commands::bluetooth;
  namespace mqtt = commands::mqtt;
  namespace updater = commands::updater;
  using Text = std::string;
  using Texts = std::vector<std::string>;
  // Built on the first call and unchanged after that, so pointers and references to its entries
  // stay valid. A signature's types, its keys and the body's parameters must keep the same order;
  // changing one means changing all three.
  static const std::vector<CommandEntry> entries = {
      command("print", Answered::AtOnce, arguments<Text, Bytes>("printer", "data"),
              [](Application&, const CallPtr&, Text printer, Bytes data) { return printing::print(printer, data); }),
      command("show_window", Answered::AtOnce, arguments<>(),
              [](Application& app, const CallPtr& call) -> Result<Json> {
                // Looked up by the calling window's own label; the window may have been closed
                // since the call was sent.
                shell::WindowHandle* window = app.window(call->window_label());
                if (!window) return fail("Failed to show window: the window no longer exists");
                return done(commands::application::show_window(*window));
              }),
      command("atomic_write", Answered::Task,
              arguments<Text, Text, Opt<std::uint64_t>, Opt<Text>>("filePath", "content", "stagedText", "lastSeen"),
              [](Application&, const CallPtr&, Text path, Text content, Opt<std::uint64_t> staged,
                 Opt<Text> last_seen) -> Result<Json> {
                // A long text came in pieces: they come first, then this call's content.
                if (staged) {
                  auto text = commands::file_operations::take_staged_text(*staged);
                  if (!text) return fail(text.error());
                  // With "ab" staged and "c" as this call's content, "abc" is what gets written.
                  text.value().append(content);
                  content = std::move(text.value());
                }
                auto written = commands::file_operations::atomic_write(path, content, last_seen);
                // Comes after the write, which still reads content, and before the error check, so
                // the text is released whether or not the write succeeded.
                if (staged) commands::file_operations::release_staged_text(std::move(content));
                if (!written) return fail(written.error());
                // Only a caller that tells what it last saw is told what is on disk now.
                if (!last_seen) return Json(nullptr);
                const auto& kept = written.value().kept_copy;
                // keptCopy is present even when no copy was kept, and is then null.
                return Json{{"stamp", written.value().stamp}, {"keptCopy", kept ? Json(*kept) : Json(nullptr)}};
              },
              by_target_path),
      bluetooth_command(bt::texts::kPrintCommand, arguments<Bytes>("data"), bt::print_bluetooth),
      command("get_all_printers", Answered::AtOnce, arguments<>(),
              [](Application&, const CallPtr&) { return printing::get_all_printers(); }),
      command("get_startup_file", Answered::AtOnce, arguments<>(),
              [](Application& app, const CallPtr&) {
                return commands::application::get_startup_file(app.state<AppState>());
              }),
      command("check_for_update", Answered::Task, arguments<Opt<Text>>("target"),
              [](Application& app, const CallPtr&, Opt<Text> target) {
                return updater::check_for_update(app, updater::updater_config(app.context()), target);
              }),
      command("send_mqtt_message", Answered::Task,
              arguments<Text, Text, Text, std::uint8_t, bool, Opt<Auth>>("brokerUrl", "topic", "message", "qos",
                                                                          "retain", "auth"),
              [](Application&, const CallPtr&, Text broker, Text topic, Text message, std::uint8_t qos, bool retain,
                 Opt<Auth> auth) {
                // The first five arguments form one settings value in the order broker, topic,
                // qos, retain, auth; the message goes separately.
                return mqtt::send_mqtt_message({broker, topic, qos, retain, auth}, std::move(message));
              }),
      command("print_image_to_printer", Answered::AtOnce,
              arguments<Text, Bytes, std::uint32_t, std::uint32_t>("printerName", "pngData", "widthMm", "heightMm"),
              [](Application&, const CallPtr&, Text printer, Bytes png, std::uint32_t width, std::uint32_t height) {
                return commands::print_lp::print_image_to_printer(printer, png, width, height);
              }),
      bluetooth_command(bt::texts::kScanCommand, arguments<>(), bt::scan_bluetooth_printers),
      command("send_mqtt_messages_batch", Answered::Task,
              arguments<Text, Text, Texts, std::uint8_t, bool, Opt<Auth>, Opt<std::uint64_t>>(
                  "brokerUrl", "topic", "messages", "qos", "retain", "auth", "delayMs"),
              [](Application&, const CallPtr&, Text broker, Text topic, Texts messages, std::uint8_t qos, bool retain,
                 Opt<Auth> auth, Opt<std::uint64_t> delay) {
                return mqtt::send_mqtt_messages_batch({broker, topic, qos, retain, auth}, std::move(messages), delay);
              }),
      bluetooth_command(bt::texts::kConnectCommand, arguments<Text>("deviceId"), bt::connect_bluetooth_printer),
      command("download_and_install_update", Answered::Task, arguments<>(),
              [](Application& app, const CallPtr&) {
                return updater::download_and_install_update(app, updater::updater_config(app.context()));
              }),
      bluetooth_command(bt::texts::kDisconnectCommand, arguments<>(), bt::disconnect_bluetooth_printer),
      bluetooth_command(bt::texts::kStatusCommand, arguments<>(), bt::get_bluetooth_connection_status),
  };
  return entries;
}

void answer(const CallPtr& call, const Result<Json>& result) {
  if (result) call->resolve(result.value());
  else call->reject(result.error());
}

// A refused decoding answers the call and runs no body.
void run_body(const CommandEntry& entry, Application& app, const CallPtr& call) {
  // Args keeps a reference to the call's JSON, so the call must outlive the decoding. The decoded
  // values are copies of their own.
  auto decoded = entry.decode(Args(call->name(), call->args()));
  if (!decoded) return call->reject(decoded.error());
  // The lambda holds its own share of the call, so a late answer still finds it. The decoded tuple
  // dies when this function returns, so work that goes on longer must have taken its arguments
  // over.
  entry.run(app, call, decoded.value(), [call](Result<Json> result) { answer(call, result); });
}

// A task body that throws answers its call and is reported, instead of
// ending the worker and with it the program.
void run_task(const CommandEntry& entry, Application& app, const CallPtr& call) {
  // The null returned on success is no answer to the call, just a sign that nothing was thrown;
  // run_body has seen to the answer.
  Result<Json> thrown = shell::guarded(call->name(), [&]() -> Result<Json> {
    run_body(entry, app, call);
    return Json(nullptr);
  });
  if (!thrown) call->reject(thrown.error());
}

// Test builds only: a task command whose body throws.
const CommandEntry* test_entry(const std::string& name) {
  // Static like the table, because a running task keeps a reference to the entry.
  static const CommandEntry raise_in_task =
      command("test_raise_in_task", Answered::Task, arguments<std::string>("message"),
              [](Application&, const CallPtr&, std::string message) -> Result<Json> {
                throw std::runtime_error(message);
              });
  // In other builds this branch is dropped and the name is unknown, like any name outside the
  // table.
  if constexpr (build::test_hooks) {
    if (name == raise_in_task.name) return &raise_in_task;
  }
  return nullptr;
}

// Compares the names one by one in table order, so with a duplicate name the earlier entry would
// win.
const CommandEntry* find_entry(const std::string& name) {
  for (const auto& entry : table())
    if (name == entry.name) return &entry;
  return test_entry(name);
}

}  // namespace

// The prefix keeps these keys apart from others such as "bluetooth". Page recovery waits on the
// same key to let a pending save finish, so both sides must build it here.
std::string atomic_write_queue(const std::string& file_path) { return "atomic_write:" + file_path; }

// Returns once the call is answered, for AtOnce, or handed to the runtime, for a Task. True means
// the name was found, even if the arguments are refused later.
bool dispatch_command(Application& app, const CallPtr& call) {
  const CommandEntry* found = find_entry(call->name());
  if (!found) return false;
  const CommandEntry& entry = *found;
  if (entry.answered == Answered::AtOnce) {
    run_body(entry, app, call);
  } else if (entry.queue) {
    // The key is worked out here, before the task is spawned, so that calls join their queue in
    // the order they arrive. Both queue functions in use give a key for any input, so the optional
    // can be dereferenced.
    app.runtime().spawn_serial(*entry.queue(call->args()), [&entry, &app, call] { run_task(entry, app, call); });
  } else {
    app.runtime().spawn([&entry, &app, call] { run_task(entry, app, call); });
  }
  return true;
}

// The outer optional tells an unknown name from a refused call. For check_for_update, an empty
// object gives [null] and {"target": "x"} gives ["x"].
std::optional<Result<Json>> decoded_arguments(const std::string& name, const Json& args) {
  const CommandEntry* entry = find_entry(name);
  if (!entry) return std::nullopt;
  auto decoded = entry->decode(Args(name, args));
  if (!decoded) return Result<Json>(fail(decoded.error()));
  return Result<Json>(entry->show(decoded.value()));
}

std::vector<std::pair<std::string, Answered>> command_names() {
  std::vector<std::pair<std::string, Answered>> names;
  // Goes through the table alone, so the test command is not listed even in builds that answer it.
  for (const auto& e : table()) names.emplace_back(e.name, e.answered);
  return names;
}

}  // namespace quorvane::app
