#include "shell/jsc_json.hpp"

#include <jsc/jsc.h>

#include <cmath>

namespace quorvane::shell {
namespace {

constexpr int max_depth = 64;

Json through_text(JSCValue* value) {
  char* text = jsc_value_to_json(value, 0);
  Json json = text ? parse_json(text) : Json();
  g_free(text);
  return json.is_discarded() ? Json() : json;
}

Json number(double d) {
  if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9007199254740992.0) {
    if (d >= 0) return Json(static_cast<std::uint64_t>(d));
    return Json(static_cast<std::int64_t>(d));
  }
  if (!std::isfinite(d)) return Json();  // JSON.stringify writes null
  return Json(d);
}

Json read(JSCValue* value, int depth) {
  if (jsc_value_is_string(value)) {
    char* s = jsc_value_to_string(value);
    Json json = std::string(s ? s : "");
    g_free(s);
    return json;
  }
  if (jsc_value_is_number(value)) return number(jsc_value_to_double(value));
  if (jsc_value_is_boolean(value)) return Json(bool(jsc_value_to_boolean(value)));
  if (jsc_value_is_null(value) || jsc_value_is_undefined(value) || jsc_value_is_function(value)) return Json();
  // Arrays (byte arrays are long lists of numbers) and deep values go through the engine's own writer.
  if (jsc_value_is_array(value) || depth >= max_depth || !jsc_value_is_object(value)) return through_text(value);
  Json object = Json::object();
  gchar** names = jsc_value_object_enumerate_properties(value);
  for (gchar** name = names; name && *name; ++name) {
    JSCValue* member = jsc_value_object_get_property(value, *name);
    if (!jsc_value_is_undefined(member) && !jsc_value_is_function(member)) object[*name] = read(member, depth + 1);
    g_object_unref(member);
  }
  g_strfreev(names);
  return object;
}

JSCValue* write(JSCContext* context, const Json& json, int depth) {
  switch (json.type()) {
    case Json::value_t::string: {
      const auto& s = json.get_ref<const std::string&>();
      GBytes* bytes = g_bytes_new_static(s.data(), s.size());
      JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
      g_bytes_unref(bytes);
      return value;
    }
    case Json::value_t::object: {
      if (depth >= max_depth) break;
      JSCValue* object = jsc_value_new_object(context, nullptr, nullptr);
      for (const auto& [key, member] : json.items()) {
        JSCValue* value = write(context, member, depth + 1);
        jsc_value_object_set_property(object, key.c_str(), value);
        g_object_unref(value);
      }
      return object;
    }
    case Json::value_t::null: return jsc_value_new_null(context);
    case Json::value_t::boolean: return jsc_value_new_boolean(context, json.get<bool>());
    default: break;
  }
  // Numbers, arrays and deep values through the engine's own reader.
  std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  JSCValue* value = jsc_value_new_from_json(context, text.c_str());
  return value ? value : jsc_value_new_null(context);
}

}  // namespace

Json jsc_to_json(JSCValue* value) { return read(value, 0); }

JSCValue* json_to_jsc(JSCContext* context, const Json& json) { return write(context, json, 0); }

}  // namespace quorvane::shell
