// Any JSON value as the arguments of every command in the table. Each call
// either decodes to exactly the values sent or is refused with the text of the
// first argument, in table order, that is missing or of another type. Only the
// decoding runs: decoded_arguments never reaches a body.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/dispatch.hpp"
#include "check.hpp"
#include "shell/json.hpp"

namespace quorvane::fuzz {
namespace {

// The argument types of the table; accepted() holds the rule for each.
enum class Type { Text, Bytes, U8, U32, U64, Boolean, Auth, Texts };

struct Argument {
  const char* key;
  Type type;
  // An optional argument may be absent or null, and both decode to null. Any other value must
  // still fit the type.
  bool optional = false;
};

struct Command {
  const char* name;
  // The order counts: the first bad argument decides the refusal text, and decoded values are
  // compared by position.
  std::vector<Argument> arguments;
};

// The command table as the interface relies on it.
const std::vector<Command>& commands() {
  using enum Type;
  // Built once and reused for every input. The order of the rows must match app::command_names(),
  // which LLVMFuzzerInitialize compares with it.
  static const std::vector<Command> table = {
      {"print", {{"printer", Text}, {"data", Bytes}}},
      {"show_window", {}},
      {"atomic_write", {{"filePath", Text}, {"content", Text}, {"stagedText", U64, true}, {"lastSeen", Text, true}}},
      {"print_bluetooth", {{"data", Bytes}}},
      {"get_all_printers", {}},
      {"get_startup_file", {}},
      {"check_for_update", {{"target", Text, true}}},
      {"send_mqtt_message",
       {{"brokerUrl", Text}, {"topic", Text}, {"message", Text}, {"qos", U8}, {"retain", Boolean}, {"auth", Auth, true}}},
      {"print_image_to_printer", {{"printerName", Text}, {"pngData", Bytes}, {"widthMm", U32}, {"heightMm", U32}}},
      {"scan_bluetooth_printers", {}},
      {"send_mqtt_messages_batch",
       {{"brokerUrl", Text},
        {"topic", Text},
        {"messages", Texts},
        {"qos", U8},
        {"retain", Boolean},
        {"auth", Auth, true},
        {"delayMs", U64, true}}},
      {"connect_bluetooth_printer", {{"deviceId", Text}}},
      {"download_and_install_update", {}},
      {"disconnect_bluetooth_printer", {}},
      {"get_bluetooth_connection_status", {}},
  };
  return table;
}

// Unsigned values are tested first because is_number_integer() is true for them as well, and
// 18446744073709551615 read as a signed number would turn into -1. Floats are refused even when
// whole, so 1.0 is not an integer here.
bool integer_up_to(const Json& v, std::uint64_t max) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= max;
  if (v.is_number_integer()) return v.get<std::int64_t>() >= 0 && static_cast<std::uint64_t>(v.get<std::int64_t>()) <= max;
  return false;
}

// Nothing means refused, while a JSON null means accepted but absent; a caller must keep the two
// apart.
std::optional<Json> optional_text(const Json* v) {
  if (!v || v->is_null()) return Json(nullptr);
  if (v->is_string()) return *v;
  return std::nullopt;
}

std::optional<Json> if_accepted(bool accepted, const Json& v) { return accepted ? std::optional<Json>(v) : std::nullopt; }

template <class Rule>
bool array_of(const Json& v, Rule rule) {
  // An empty array passes, whatever the rule.
  return v.is_array() && std::all_of(v.begin(), v.end(), rule);
}

// The value the body receives, as JSON; nothing when the type refuses it.
std::optional<Json> accepted(Type type, const Json& v) {
  switch (type) {
    case Type::Text: return if_accepted(v.is_string(), v);
    case Type::Bytes: return if_accepted(array_of(v, [](const Json& e) { return integer_up_to(e, 255); }), v);
    case Type::U8: return if_accepted(integer_up_to(v, 255), v);
    case Type::U32: return if_accepted(integer_up_to(v, std::numeric_limits<std::uint32_t>::max()), v);
    // The limit is the largest value of the type, so this refuses only negative numbers and values
    // that are not integers.
    case Type::U64: return if_accepted(integer_up_to(v, std::numeric_limits<std::uint64_t>::max()), v);
    case Type::Boolean: return if_accepted(v.is_boolean(), v);
    case Type::Texts: return if_accepted(array_of(v, [](const Json& e) { return e.is_string(); }), v);
    // Two shapes are accepted: an object, in which either member may be missing, or an array of
    // exactly two, username first. An empty object gives two nulls, and an array of one or three
    // is refused.
    case Type::Auth: {
      const Json* user = nullptr;
      const Json* pass = nullptr;
      if (v.is_object()) {
        if (auto it = v.find("username"); it != v.end()) user = &*it;
        if (auto it = v.find("password"); it != v.end()) pass = &*it;
      } else if (v.is_array() && v.size() == 2) {
        user = &v[0];
        pass = &v[1];
      } else {
        return std::nullopt;
      }
      auto u = optional_text(user);
      auto p = optional_text(pass);
      if (!u || !p) return std::nullopt;
      // Both shapes are rebuilt as the same object, so ["u", null] is expected as username u and
      // password null. Other members of a sent object are dropped.
      return Json{{"username", *u}, {"password", *p}};
    }
  }
  return std::nullopt;
}

// Works out the expected outcome on its own and compares it with the decoder's. It walks the
// arguments in table order and returns at the first one that must be refused, since later ones
// cannot change the text.
void check_command(const Command& command, const Json& args) {
  const std::string name = command.name;
  // The result has two layers: the outer one is empty for an unknown command, the inner one holds
  // either the decoded values or the refusal.
  const auto actual = app::decoded_arguments(name, args);
  check(actual.has_value(), "a command of the table is found", name);
  // The replace handler keeps dump() from throwing on text that is not valid UTF-8 while the
  // report is being built.
  const std::string shown = name + " " + args.dump(-1, ' ', false, Json::error_handler_t::replace);

  Json values = Json::array();
  for (const Argument& argument : command.arguments) {
    const std::string key = argument.key;
    const std::string prefix = "invalid args `" + key + "` for command `" + name + "`: ";
    const std::string missing = "command " + name + " missing required key " + key;
    // When the arguments are not an object, every key counts as absent. The value 5 is therefore
    // fine for show_window, but for print it is refused over the missing printer.
    const auto found = args.is_object() ? args.find(key) : args.end();
    // A null for a required key is not absence: it goes on to accepted() and must be refused as a
    // mismatch.
    if (found == args.end() || (argument.optional && found->is_null())) {
      if (argument.optional) {
        values.push_back(nullptr);
        continue;
      }
      // The whole text is compared here, and the failure is tested first because error() may be
      // read only on a refusal.
      check(!*actual && actual->error() == prefix + missing, "an absent key is refused with the missing-key text",
            shown + "\n=> " + (*actual ? actual->value().dump() : actual->error()));
      return;
    }
    const auto value = accepted(argument.type, *found);
    if (!value) {
      check(!*actual, "a value of another type is refused", shown);
      const std::string& text = actual->error();
      // Only the opening of a mismatch text is checked, as the rest depends on the value sent. It
      // must name this key and must not be the missing-key text, which would mean that a present
      // value was taken for an absent one.
      const bool described = text.starts_with(prefix) && text.size() > prefix.size() &&
                             text.substr(prefix.size()) != missing &&
                             (text.substr(prefix.size()).starts_with("invalid type: ") ||
                              text.substr(prefix.size()).starts_with("invalid value: ") ||
                              text.substr(prefix.size()).starts_with("invalid length "));
      check(described, "a mismatch is refused with the mismatch text of its key", shown + "\n=> " + text);
      return;
    }
    values.push_back(*value);
  }
  check(static_cast<bool>(*actual), "sound arguments decode", shown + "\n=> " + (*actual ? "" : actual->error()));
  // Absent optional arguments were pushed as null, so both arrays have one entry for each argument
  // in the table.
  check(actual->value() == values, "the body receives the values sent",
        shown + "\n=> " + actual->value().dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace
}  // namespace quorvane::fuzz

// Runs once before the first input, so a table that has drifted from the application's stops the
// run at once.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace quorvane;
  const auto names = app::command_names();
  std::vector<std::string> expected;
  for (const auto& command : fuzz::commands()) expected.push_back(command.name);
  std::vector<std::string> actual;
  for (const auto& [name, answered] : names) actual.push_back(name);
  fuzz::check(actual == expected, "the table holds the fifteen commands in order");
  // Near misses: another case, a trailing space, an empty name and a name with a prefix must not
  // be matched loosely.
  for (const char* name : {"Print", "print ", "", "plugin:fs|exists"})
    fuzz::check(!app::decoded_arguments(name, Json::object()).has_value(), "only exact names are found", name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace quorvane;
  const Json args = parse_json(fuzz::as_text(data, size));
  if (args.is_discarded()) return -1;  // not JSON: not worth keeping
  // One input is tried on every command, so the same value meets each argument type in the table.
  for (const auto& command : fuzz::commands()) fuzz::check_command(command, args);
  return 0;
}
