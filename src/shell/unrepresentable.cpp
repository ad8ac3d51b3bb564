/*
 * Carries values that JSON has no form for through a Json tree as tagged binary values, and turns
 * the first one found into a refusal text. The marker's bytes are the description itself:
 * unrepresentable() stores them and unrepresentable_found() reads them back. Floats that are not
 * finite count too, without being wrapped. unrepresentable_refusal() searches one top-level
 * argument at a time, so that it can name the key.
 */
#include "shell/unrepresentable.hpp"

#include <cmath>
#include <vector>

namespace quorvane::shell {
namespace {

// Binary values never come from JSON text; this subtype marks ours.
constexpr std::uint8_t kMarkerSubtype = 0x51;

constexpr std::string_view kInvalidArgs = "invalid args `";
constexpr std::string_view kForCommand = "` for command `";
constexpr std::string_view kInvalidValue = "`: invalid value: ";
constexpr std::string_view kExpectedValue = ", expected a JSON value";
constexpr std::string_view kInvalidArgsObject = "invalid args for command `";
constexpr std::string_view kExpectedObject = ", expected a JSON object";

}  // namespace

bool is_unrepresentable_marker(const Json& value) {
  return value.is_binary() && value.get_binary().has_subtype() && value.get_binary().subtype() == kMarkerSubtype;
}

Json unrepresentable(std::string_view found) {
  return Json::binary(std::vector<std::uint8_t>(found.begin(), found.end()), kMarkerSubtype);
}

bool is_unrepresentable(const Json& value) {
  return is_unrepresentable_marker(value) || (value.is_number_float() && !std::isfinite(value.get<double>()));
}

// Call it only on a value that is_unrepresentable() accepts: whatever is not a marker is read as a
// double.
std::string unrepresentable_found(const Json& value) {
  if (is_unrepresentable_marker(value)) {
    const auto& bytes = value.get_binary();
    return std::string(bytes.begin(), bytes.end());
  }
  const double d = value.get<double>();
  // NaN is tested first because NaN > 0 is false, which would show it as -Infinity.
  return std::string("floating point `") + (std::isnan(d) ? "NaN" : d > 0 ? "Infinity" : "-Infinity") + "`";
}

// The result points into json, so it holds only while json lives unchanged.
const Json* find_unrepresentable(const Json& json) {
  if (is_unrepresentable(json)) return &json;
  if (json.is_array()) {
    for (const Json& element : json) {
      // Byte arrays are long lists of sound numbers: only values that can hold something are entered.
      if (element.is_number_integer() || element.is_string() || element.is_boolean()) continue;
      if (const Json* found = find_unrepresentable(element)) return found;
    }
  } else if (json.is_object()) {
    for (const auto& [key, member] : json.items())
      if (const Json* found = find_unrepresentable(member)) return found;
  }
  return nullptr;
}

std::optional<std::string> unrepresentable_refusal(std::string_view command, const Json& args) {
  if (is_unrepresentable(args)) {
    return std::string(kInvalidArgsObject) + std::string(command) + std::string(kInvalidValue) +
           unrepresentable_found(args) + std::string(kExpectedObject);
  }
  if (!args.is_object()) return std::nullopt;
  // For {"a": 1, "b": [2, NaN]} the refusal names key b and the NaN, not the place inside the
  // array.
  for (const auto& [key, member] : args.items()) {
    if (const Json* found = find_unrepresentable(member)) {
      return std::string(kInvalidArgs) + key + std::string(kForCommand) + std::string(command) +
             std::string(kInvalidValue) + unrepresentable_found(*found) + std::string(kExpectedValue);
    }
  }
  return std::nullopt;
}

}  // namespace quorvane::shell
