/*
 * Reads typed arguments from a call's JSON: find the key, check the type, return a copy or an
 * error text naming the key. Nothing is converted between types, so "1" is refused where a number
 * is wanted.
 */
#include "shell/services/command_table.hpp"

namespace quorvane::shell {
namespace {
Result<const Json*> member(const Json& args, const char* key) {
  auto it = args.find(key);
  // find also gives the end when args is not an object, so null or an array reads as a missing
  // key.
  if (it == args.end()) return fail(std::string("missing required key ") + key);
  // Points into args and is valid only while args is unchanged.
  return &*it;
}
}  // namespace

Result<std::string> string_arg(const Json& args, const char* key) {
  auto m = member(args, key);
  if (!m) return fail(m.error());
  if (!m.value()->is_string()) return fail(std::string("invalid type for ") + key + ", expected a string");
  return m.value()->get<std::string>();
}

Result<bool> bool_arg(const Json& args, const char* key) {
  auto m = member(args, key);
  if (!m) return fail(m.error());
  if (!m.value()->is_boolean()) return fail(std::string("invalid type for ") + key + ", expected a boolean");
  return m.value()->get<bool>();
}

Result<double> number_arg(const Json& args, const char* key) {
  auto m = member(args, key);
  if (!m) return fail(m.error());
  if (!m.value()->is_number()) return fail(std::string("invalid type for ") + key + ", expected a number");
  return m.value()->get<double>();
}

}  // namespace quorvane::shell
