/*
 * Converts between JavaScriptCore values and Json in both directions. Reading walks objects member
 * by member, but sends arrays and very deep values through the engine's JSON text when a helper
 * script finds that this loses nothing. What JSON cannot carry becomes an unrepresentable value or
 * a non-finite number in the result, not a silent null. The helpers are stored in the page's
 * context, so later readers find them there. Writing builds strings and objects directly and sends
 * numbers, arrays and deep values through JSON text.
 */
#include "shell/jsc_json.hpp"

#include <jsc/jsc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "shell/unrepresentable.hpp"

namespace quorvane::shell {
namespace {

// Depth counts from 0 at the outermost value; the limit bounds the recursion of both read and
// write.
constexpr int max_depth = 64;
// What the decoders' texts say was found.
constexpr const char* kNoJsonForm = "a value JSON cannot hold";
const std::string kTooDeep = "a value nested deeper than " + std::to_string(max_depth) + " levels";
const std::string kStringHolding = "string holding ";
const std::string kKeyHolding = "map with a key holding ";

// Helpers evaluated once in each page-value context, under a name of their own.
constexpr const char* helpers_name = "__quorvaneJsonReader";
// loneFrom skips a valid surrogate pair as a whole. At the end of the string charCodeAt gives NaN,
// which fails both comparisons, so a trailing high surrogate counts as lone. For "ab" followed by
// a lone 0xD800 the answer is 2 * 65536 + 55296 = 186368, one number for both index and unit.
// plain gives up beyond 200 levels, which also ends its walk through a cyclic value.
constexpr const char* helpers_source = R"JS((() => {
  const loneFrom = (s) => {
    for (let i = 0; i < s.length; i++) {
      const c = s.charCodeAt(i);
      if (c < 0xd800 || c > 0xdfff) continue;
      if (c <= 0xdbff) {
        const d = s.charCodeAt(i + 1);
        if (d >= 0xdc00 && d <= 0xdfff) { i++; continue; }
      }
      return i * 65536 + c;
    }
    return -1;
  };
  const native = String.prototype.isWellFormed;
  const wellFormed = native ? (s) => native.call(s) : (s) => loneFrom(s) < 0;
  // JSON text carries it exactly: finite numbers, well-formed strings and keys, bounded nesting.
  const plain = (v, depth) => {
    switch (typeof v) {
      case 'string': return wellFormed(v);
      case 'number': return Number.isFinite(v);
      case 'boolean': case 'undefined': return true;
      case 'object':
        if (v === null) return true;
        if (depth > 200) return false;
        if (Array.isArray(v)) {
          for (const x of v) {
            if (typeof x === 'number' ? !Number.isFinite(x) : !plain(x, depth + 1)) return false;
          }
          return true;
        }
        for (const k of Object.keys(v)) if (!wellFormed(k) || !plain(v[k], depth + 1)) return false;
        return true;
      default: return false;
    }
  };
  return {
    // -1 for well-formed text, else index * 65536 + the code unit of the first lone surrogate.
    loneSurrogate: (s) => (wellFormed(s) ? -1 : loneFrom(s)),
    entries: (o) => Object.entries(o),
    plain: (v) => { try { return plain(v, 0); } catch { return false; } },
  };
})())JS";

class Reader {
 public:
  explicit Reader(JSCContext* context) : context_(context) {
    // The first reader in a context finds undefined under this name and evaluates the script;
    // later ones reuse the stored object.
    JSCValue* helpers = jsc_context_get_value(context, helpers_name);
    if (!jsc_value_is_object(helpers)) {
      g_object_unref(helpers);
      helpers = jsc_context_evaluate(context, helpers_source, -1);
      jsc_context_set_value(context, helpers_name, helpers);
    }
    // Without its helpers (they are constant text; this does not happen) every value is refused.
    const bool ready = jsc_value_is_object(helpers);
    // Each property is a new reference that the destructor releases, which is why copying a Reader
    // is deleted.
    lone_surrogate_ = ready ? jsc_value_object_get_property(helpers, "loneSurrogate") : jsc_value_new_undefined(context);
    entries_ = ready ? jsc_value_object_get_property(helpers, "entries") : jsc_value_new_undefined(context);
    plain_ = ready ? jsc_value_object_get_property(helpers, "plain") : jsc_value_new_undefined(context);
    g_object_unref(helpers);
  }
  ~Reader() {
    g_object_unref(lone_surrogate_);
    g_object_unref(entries_);
    g_object_unref(plain_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  Json read(JSCValue* value, int depth) {
    if (jsc_value_is_string(value)) return text(value);
    if (jsc_value_is_number(value)) return number(jsc_value_to_double(value));
    if (jsc_value_is_boolean(value)) return Json(bool(jsc_value_to_boolean(value)));
    // Functions must be caught before the object test below, since they are objects too and would
    // be read as their members.
    if (jsc_value_is_null(value) || jsc_value_is_undefined(value) || jsc_value_is_function(value)) return Json();
    if (!jsc_value_is_object(value)) return through_text(value);  // a BigInt, say: refused there
    // Arrays (byte arrays are long lists of numbers) go through the engine's own writer when it keeps them exact.
    const bool array = jsc_value_is_array(value);
    // [1, NaN] is not plain, because the engine would write NaN as null, so it goes to elements,
    // which keeps the NaN. Objects above the depth limit skip this test and go straight to
    // members.
    if ((array || depth >= max_depth) && is_plain(value)) return through_text(value);
    // A cyclic value ends here as well: is_plain has refused it and each round adds a level.
    if (depth >= max_depth) return unrepresentable(kTooDeep);
    return array ? elements(value, depth) : members(value, depth);
  }

 private:
  // A helper's answer for one value; a new reference.
  JSCValue* call(JSCValue* helper, JSCValue* argument) {
    // The callers read undefined as a refusal: not plain, a string holding a surrogate, or no
    // entries.
    if (!jsc_value_is_function(helper)) return jsc_value_new_undefined(context_);
    return jsc_value_function_call(helper, JSC_TYPE_VALUE, argument, G_TYPE_NONE);
  }

  bool is_plain(JSCValue* value) {
    JSCValue* answer = call(plain_, value);
    const bool plain = jsc_value_is_boolean(answer) && jsc_value_to_boolean(answer);
    g_object_unref(answer);
    return plain;
  }

  // The first lone surrogate of a string, described; none when the string is well-formed UTF-16.
  std::optional<std::string> lone_surrogate(JSCValue* string) {
    JSCValue* answer = call(lone_surrogate_, string);
    const double at = jsc_value_is_number(answer) ? jsc_value_to_double(answer) : 0;  // unreadable: refused
    g_object_unref(answer);
    if (at < 0) return std::nullopt;
    // 186368 splits into remainder 55296, printed as D800, and index 2.
    const auto packed = static_cast<long long>(at);
    char unit[8];
    std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(packed % 65536));
    return "a lone surrogate U+" + std::string(unit) + " at index " + std::to_string(packed / 65536);
  }

  // The string's UTF-8 bytes, U+0000 included.
  static std::string utf8(JSCValue* string) {
    // Taken as bytes with a length, since a C string would end at the first U+0000.
    GBytes* bytes = jsc_value_to_string_as_bytes(string);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string out(data ? data : "", size);
    g_bytes_unref(bytes);
    return out;
  }

  Json text(JSCValue* string) {
    if (auto lone = lone_surrogate(string)) return unrepresentable(kStringHolding + *lone);
    return Json(utf8(string));
  }

  static Json number(double d) {
    if (!std::isfinite(d)) return Json(d);  // kept as it is: decoders refuse it, never read as null
    if (std::trunc(d) == d) {
      // The bounds are 2^64 and -2^63, both exact as doubles, and they keep the casts defined. 3.0
      // becomes unsigned 3, -2.0 signed -2, while 2.5 and 2^64 itself stay doubles.
      if (d >= 0 && d < 18446744073709551616.0) return Json(static_cast<std::uint64_t>(d));  // -0 reads as 0
      if (d < 0 && d >= -9223372036854775808.0) return Json(static_cast<std::int64_t>(d));
    }
    return Json(d);
  }

  Json through_text(JSCValue* value) {
    char* text = jsc_value_to_json(value, 0);
    // A BigInt makes the engine's writer throw; clearing the exception keeps it from staying
    // pending in the page's context.
    jsc_context_clear_exception(context_);
    // A null text is mapped to a discarded value, so one test below refuses both a failed write
    // and a failed parse.
    Json json = text ? parse_json(text) : Json(Json::value_t::discarded);
    g_free(text);
    if (json.is_discarded()) return unrepresentable(kNoJsonForm);
    return json;
  }

  Json elements(JSCValue* array, int depth) {
    JSCValue* length = jsc_value_object_get_property(array, "length");
    const double n = jsc_value_to_double(length);
    g_object_unref(length);
    Json out = Json::array();
    for (unsigned i = 0; i < n; ++i) {
      JSCValue* element = jsc_value_object_get_property_at_index(array, i);
      // Undefined and function elements become null instead of being skipped, so later elements
      // keep their index: [undefined, NaN] gives null, then NaN.
      out.push_back(jsc_value_is_undefined(element) || jsc_value_is_function(element) ? Json() : read(element, depth + 1));
      g_object_unref(element);
    }
    return out;
  }

  // Own enumerable members by exact key; an object with a key that is not well-formed is refused whole.
  Json members(JSCValue* object, int depth) {
    JSCValue* entries = call(entries_, object);
    if (!jsc_value_is_array(entries)) {
      g_object_unref(entries);
      // Reading the entries runs the page's getters, and one that throws leaves no array here.
      jsc_context_clear_exception(context_);
      return unrepresentable(kNoJsonForm);
    }
    Json out = Json::object();
    JSCValue* length = jsc_value_object_get_property(entries, "length");
    const double n = jsc_value_to_double(length);
    g_object_unref(length);
    // A bad key replaces the whole object in out, and the is_binary test then stops the loop
    // before another member is written into that value.
    for (unsigned i = 0; i < n && !out.is_binary(); ++i) {
      JSCValue* entry = jsc_value_object_get_property_at_index(entries, i);
      JSCValue* key = jsc_value_object_get_property_at_index(entry, 0);
      JSCValue* member = jsc_value_object_get_property_at_index(entry, 1);
      if (auto lone = lone_surrogate(key)) out = unrepresentable(kKeyHolding + *lone);
      else if (!jsc_value_is_undefined(member) && !jsc_value_is_function(member)) out[utf8(key)] = read(member, depth + 1);
      g_object_unref(member);
      g_object_unref(key);
      g_object_unref(entry);
    }
    g_object_unref(entries);
    return out;
  }

  // Borrowed, without a reference of its own; a Reader lives only within one jsc_to_json call.
  JSCContext* context_;
  JSCValue* lone_surrogate_;
  JSCValue* entries_;
  JSCValue* plain_;
};

bool has_nul_key(const Json& object) {
  return std::any_of(object.items().begin(), object.items().end(),
                     [](const auto& item) { return item.key().find('\0') != std::string::npos; });
}

// Returns a new reference, which the object branch releases after setting it as a property.
JSCValue* write(JSCContext* context, const Json& json, int depth) {
  switch (json.type()) {
    case Json::value_t::string: {
      const auto& s = json.get_ref<const std::string&>();
      // The bytes carry their length, so U+0000 inside the string is kept.
      GBytes* bytes = g_bytes_new_static(s.data(), s.size());
      JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
      g_bytes_unref(bytes);
      return value;
    }
    case Json::value_t::object: {
      // Property names are C strings here: keys holding U+0000 go through the text.
      if (depth >= max_depth || has_nul_key(json)) break;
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
  // Text the engine cannot read becomes a JavaScript null, so callers get a value and not a null
  // pointer.
  return value ? value : jsc_value_new_null(context);
}

}  // namespace

Json jsc_to_json(JSCValue* value) {
  Reader reader(jsc_value_get_context(value));
  return reader.read(value, 0);
}

JSCValue* json_to_jsc(JSCContext* context, const Json& json) { return write(context, json, 0); }

}  // namespace quorvane::shell
