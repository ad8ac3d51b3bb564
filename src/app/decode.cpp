/*
 * Turns the JSON arguments of a command into typed C++ values, or into an error text that says
 * what was found and what was expected. Args looks up the key and hands the value to the Rule of
 * the wanted type. Rules build on one another for lists and for Auth, and they pass an inner error
 * up unchanged. Args::required alone puts the argument and command names before it, which is why
 * Args::optional goes through it for its errors. The public accessors only choose the type.
 */
#include "app/decode.hpp"

#include <limits>

#include "shell/unrepresentable.hpp"

namespace quorvane::app {
namespace {

using shell::is_unrepresentable_marker;

// What was found, in the words of the mismatch texts.
std::string describe(const Json& value) {
  // Asked before the switch, which would otherwise describe such a value by the JSON type that
  // stands in for it.
  if (shell::is_unrepresentable(value)) return shell::unrepresentable_found(value);
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_unsigned:
    case Json::value_t::number_integer: return "integer `" + value.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    // Writes the string quoted and escaped. Invalid UTF-8 is replaced, since dump would throw on
    // it by default and lose the error text.
    case Json::value_t::string: return "string " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "unexpected value";
  }
}

// For a value of the right kind that does not fit: 300 for a byte gives "invalid value: integer
// `300`, expected u8". The wrong kind goes to invalid_type.
Error invalid_value(const Json& found, std::string_view expected) {
  return fail("invalid value: " + describe(found) + ", expected " + std::string(expected));
}

// A value the page sent that JSON cannot hold (a string with a lone surrogate,
// say) matches no type: it is refused as an invalid value.
Error invalid_type(const Json& found, std::string_view expected) {
  if (is_unrepresentable_marker(found)) return invalid_value(found, expected);
  return fail("invalid type: " + describe(found) + ", expected " + std::string(expected));
}

// One decoding rule per argument type; errors hold only the description.
template <class T>
struct Rule;

// Accepts whole numbers from 0 to the largest Int. A number stored as floating point is refused as
// a wrong type even when it is whole, such as 3.0.
template <class Int>
Result<Int> decode_unsigned(const Json& value, std::string_view expected) {
  // Comes first because is_number_integer is also true for unsigned numbers, and those above the
  // int64 range would not survive being read as signed.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > std::numeric_limits<Int>::max()) return invalid_value(value, expected);
    return static_cast<Int>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    // The sign is tested before the cast, which would turn -1 into the largest 64-bit number.
    if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<Int>::max())
      return invalid_value(value, expected);
    return static_cast<Int>(n);
  }
  return invalid_type(value, expected);
}

template <>
struct Rule<std::uint8_t> {
  static Result<std::uint8_t> decode(const Json& v) { return decode_unsigned<std::uint8_t>(v, "u8"); }
};
template <>
struct Rule<std::uint32_t> {
  static Result<std::uint32_t> decode(const Json& v) { return decode_unsigned<std::uint32_t>(v, "u32"); }
};
template <>
struct Rule<std::uint64_t> {
  static Result<std::uint64_t> decode(const Json& v) { return decode_unsigned<std::uint64_t>(v, "u64"); }
};

template <>
struct Rule<std::string> {
  static Result<std::string> decode(const Json& v) {
    if (!v.is_string()) return invalid_type(v, "a string");
    return v.get<std::string>();
  }
};

template <>
struct Rule<bool> {
  static Result<bool> decode(const Json& v) {
    if (!v.is_boolean()) return invalid_type(v, "a boolean");
    return v.get<bool>();
  }
};

// Stops at the first element that fails and returns its error without the index: [1, 300] read as
// bytes reports only the integer 300.
template <class Element>
Result<std::vector<Element>> decode_sequence(const Json& v) {
  if (!v.is_array()) return invalid_type(v, "a sequence");
  std::vector<Element> out;
  out.reserve(v.size());
  for (const Json& element : v) {
    auto decoded = Rule<Element>::decode(element);
    if (!decoded) return fail(decoded.error());
    out.push_back(std::move(decoded.value()));
  }
  return out;
}

template <>
struct Rule<std::vector<std::uint8_t>> {
  static Result<std::vector<std::uint8_t>> decode(const Json& v) { return decode_sequence<std::uint8_t>(v); }
};
template <>
struct Rule<std::vector<std::string>> {
  static Result<std::vector<std::string>> decode(const Json& v) { return decode_sequence<std::string>(v); }
};

// A null pointer stands for a missing key and is treated like a JSON null: both give no text. An
// empty string is still a text.
Result<std::optional<std::string>> decode_optional_text(const Json* v) {
  if (!v || v->is_null()) return std::optional<std::string>();
  auto text = Rule<std::string>::decode(*v);
  if (!text) return fail(text.error());
  return std::optional<std::string>(std::move(text.value()));
}

// Accepts an object with the two keys or an array holding username and password in that order.
// Either may be null, and other keys of an object are ignored.
template <>
struct Rule<Auth> {
  static constexpr std::string_view kExpected = "struct Auth";

  static Result<Auth> decode(const Json& v) {
    const Json* username = nullptr;
    const Json* password = nullptr;
    if (v.is_object()) {
      // The pointers lead into v and stay null for a missing key, which decode_optional_text reads
      // as no text.
      if (auto it = v.find("username"); it != v.end()) username = &*it;
      if (auto it = v.find("password"); it != v.end()) password = &*it;
    } else if (v.is_array()) {
      // The array form needs exactly two elements, so a missing password must be written as null.
      // A single element gives "invalid length 1, expected struct Auth with 2 elements".
      if (v.size() < 2)
        return fail("invalid length " + std::to_string(v.size()) + ", expected " + std::string(kExpected) +
                    " with 2 elements");
      if (v.size() > 2) return fail("invalid length " + std::to_string(v.size()) + ", expected fewer elements in array");
      username = &v[0];
      password = &v[1];
    } else {
      return invalid_type(v, kExpected);
    }
    auto user = decode_optional_text(username);
    if (!user) return fail(user.error());
    auto pass = decode_optional_text(password);
    if (!pass) return fail(pass.error());
    return Auth{std::move(user.value()), std::move(pass.value())};
  }
};

}  // namespace

Args::Args(std::string command, const Json& object) : command_(std::move(command)), object_(object) {}

template <class T>
Result<T> Args::required(std::string_view key) const {
  const std::string prefix = "invalid args `" + std::string(key) + "` for command `" + command_ + "`: ";
  // An arguments object the page sent with a key JSON cannot hold: no argument can be read from it.
  if (is_unrepresentable_marker(object_)) return fail(prefix + invalid_value(object_, "a map").text);
  // Arguments that are no object have no keys, so they end in the same missing key error. Both
  // branches give an iterator of object_, which keeps the comparison below valid.
  auto found = object_.is_object() ? object_.find(key) : object_.end();
  if (found == object_.end())
    return fail(prefix + "command " + command_ + " missing required key " + std::string(key));
  // A null that is present reaches the Rule, so a required text reports "invalid type: null,
  // expected a string" and not a missing key.
  auto decoded = Rule<T>::decode(*found);
  if (!decoded) return fail(prefix + decoded.error());
  return std::move(decoded.value());
}

template <class T>
Result<std::optional<T>> Args::optional(std::string_view key) const {
  // required is sure to fail on such a marker, so it is called only for its text, and both lookups
  // report the same error.
  if (is_unrepresentable_marker(object_)) return fail(required<T>(key).error());
  auto found = object_.is_object() ? object_.find(key) : object_.end();
  // Missing and null both mean no value. Anything else must decode, so a wrong type is an error
  // here and not an absent argument.
  if (found == object_.end() || found->is_null()) return std::optional<T>();
  // Looks the key up a second time so that a decoding error carries the argument and command
  // names.
  auto decoded = required<T>(key);
  if (!decoded) return fail(decoded.error());
  return std::optional<T>(std::move(decoded.value()));
}

// required and optional are templates defined in this file, so code elsewhere reaches them through
// these accessors. A new argument type needs a Rule and an accessor here.
Result<std::string> Args::text(std::string_view key) const { return required<std::string>(key); }
Result<std::vector<std::uint8_t>> Args::bytes(std::string_view key) const {
  return required<std::vector<std::uint8_t>>(key);
}
Result<std::uint8_t> Args::u8(std::string_view key) const { return required<std::uint8_t>(key); }
Result<std::uint32_t> Args::u32(std::string_view key) const { return required<std::uint32_t>(key); }
Result<std::uint64_t> Args::u64(std::string_view key) const { return required<std::uint64_t>(key); }
Result<bool> Args::boolean(std::string_view key) const { return required<bool>(key); }
Result<Auth> Args::auth(std::string_view key) const { return required<Auth>(key); }
Result<std::vector<std::string>> Args::texts(std::string_view key) const {
  return required<std::vector<std::string>>(key);
}

Result<std::optional<std::string>> Args::optional_text(std::string_view key) const {
  return optional<std::string>(key);
}
Result<std::optional<std::vector<std::uint8_t>>> Args::optional_bytes(std::string_view key) const {
  return optional<std::vector<std::uint8_t>>(key);
}
Result<std::optional<std::uint8_t>> Args::optional_u8(std::string_view key) const {
  return optional<std::uint8_t>(key);
}
Result<std::optional<std::uint32_t>> Args::optional_u32(std::string_view key) const {
  return optional<std::uint32_t>(key);
}
Result<std::optional<std::uint64_t>> Args::optional_u64(std::string_view key) const {
  return optional<std::uint64_t>(key);
}
Result<std::optional<bool>> Args::optional_boolean(std::string_view key) const {
  return optional<bool>(key);
}
// A null gives no Auth at all, while an empty object gives an Auth whose two texts are both
// absent.
Result<std::optional<Auth>> Args::optional_auth(std::string_view key) const { return optional<Auth>(key); }
Result<std::optional<std::vector<std::string>>> Args::optional_texts(std::string_view key) const {
  return optional<std::vector<std::string>>(key);
}

}  // namespace quorvane::app
