#pragma once
// Page values that JSON cannot hold as they were sent: a string holding a lone
// UTF-16 surrogate, an object with such a key, a value nested too deep or one
// JSON has no form for (Infinity, NaN, a cycle, a BigInt). They are kept in the
// arguments as what they are, so that every decoder refuses them instead of
// reading other data (a shorter string, or null read as an absent value).
#include <optional>
#include <string>
#include <string_view>

#include "shell/json.hpp"

namespace quorvane::shell {

// A marker standing for a value that could not be read; `found` describes it
// in the words of the decoders' mismatch texts ("string holding ...").
Json unrepresentable(std::string_view found);

// A marker made by unrepresentable().
bool is_unrepresentable_marker(const Json& value);

// A marker, or a number that is not finite.
bool is_unrepresentable(const Json& value);

// What the value is, for a mismatch text: the marker's description, or
// "floating point `Infinity`" (`-Infinity`, `NaN`).
std::string unrepresentable_found(const Json& value);

// The first unrepresentable value inside json (json itself included), depth first; null when none.
const Json* find_unrepresentable(const Json& json);

// The refusal of a service command whose arguments hold an unrepresentable
// value: "invalid args `key` for command `command`: invalid value: ..." for
// the top-level key that holds it; none when every value is sound.
std::optional<std::string> unrepresentable_refusal(std::string_view command, const Json& args);

}  // namespace quorvane::shell
