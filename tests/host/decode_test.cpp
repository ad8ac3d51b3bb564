/*
 * Runs JSON arguments through the decoding methods of Args and compares the outcome, as text, with
 * a table row. Each row of kCases holds one method wrapped by by(), which turns its typed Result
 * into a string through render(), so methods with different result types share one test body. The
 * test parses the row's JSON, replaces the marker strings through page_values(), calls the decoder
 * with the row's key and compares with what expected_text() builds. A decoded value starts with
 * "=" and an expected refusal starts with "invalid args", so neither can pass for the other.
 */
#include "app/decode.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "shell/unrepresentable.hpp"

namespace quorvane::app {
namespace {

// Decoded values rendered as JSON so that one table covers every type.
Json to_json_value(const std::string& v) { return v; }
// Dumps as an array of numbers, so the rows for bytes expect text such as =[0,1,255].
Json to_json_value(const std::vector<std::uint8_t>& v) { return v; }
// A u8 has to come out as a number and not as a character: 255 renders as "=255".
Json to_json_value(std::uint8_t v) { return v; }
Json to_json_value(std::uint32_t v) { return v; }
// Keeps the full unsigned range. The row u64_max expects 18446744073709551615 digit for digit,
// which neither a signed 64-bit integer nor a double could hold.
Json to_json_value(std::uint64_t v) { return v; }
Json to_json_value(bool v) { return v; }
Json to_json_value(const std::vector<std::string>& v) { return v; }
// Both members are written even when they hold no value, so {"username":"u","token":"x"} renders
// with "password":null, and the ignored token leaves no trace. The comparison is on dumped text,
// which makes the order here, username before password, part of what the rows expect.
Json to_json_value(const Auth& v) {
  return {{"username", v.username ? Json(*v.username) : Json(nullptr)},
          {"password", v.password ? Json(*v.password) : Json(nullptr)}};
}
// Has to stay below the overloads for the plain types. For an argument such as std::uint8_t or
// std::string, the call inside finds only the overloads declared before this template.
template <class T>
Json to_json_value(const std::optional<T>& v) {
  // No value becomes null, so an absent key and an explicit null both render as "=null" for the
  // optional decoders.
  return v ? to_json_value(*v) : Json(nullptr);
}

// Turns a result of any decoder into one comparable string. Like the template above, it relies on
// the to_json_value overloads being declared before it.
template <class T>
std::string render(const Result<T>& result) {
  // The "=" is put before the JSON dump, so the text t renders as ="t" with its quotes and stays
  // distinct from a number or a boolean. An error is passed on unchanged, because its exact
  // wording is what the rows check.
  return result ? "=" + to_json_value(result.value()).dump() : result.error();
}

using Decoder = std::function<std::string(const Args&, std::string_view)>;
// T is deduced from the member pointer, so by(&Args::u8) and by(&Args::optional_auth) both yield
// the same Decoder type. The method has to be const and take just the key.
template <class T>
Decoder by(Result<T> (Args::*method)(std::string_view) const) {
  // The member pointer is captured by value, since the Decoder is stored in the table and runs
  // long after by() has returned. The Args object arrives only at the call.
  return [method](const Args& args, std::string_view key) { return render((args.*method)(key)); };
}

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so copies of a row made by the test framework stay valid.
struct Case {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // JSON text of the whole argument value, not just of the member under test. It is usually an
  // object, but not_an_object passes an array and args_bad_key a bare marker string.
  const char* args;
  // Handed to the decoder as it stands. The match is case-sensitive: "filePath" does not find
  // "filepath" in the row key_case.
  const char* key;
  Decoder decode;
  // "=json" for a decoded value, "?" for the missing-key text, else the
  // mismatch description that follows the "invalid args" prefix.
  std::string expected;
};

// Used both to build the Args and to build the expected text, so the command name in the two
// cannot drift apart.
constexpr const char* kCommand = "send_mqtt_messages_batch";

// Expands the short form of a row into the full text, so that rows need not repeat the command and
// key.
std::string expected_text(const Case& c) {
  // Decoded values carry no prefix, so they are compared just as written in the row.
  if (c.expected.starts_with('=')) return c.expected;
  // For the key topic this gives: invalid args `topic` for command `send_mqtt_messages_batch`:
  // followed by a space and the reason.
  const std::string prefix = "invalid args `" + std::string(c.key) + "` for command `" + kCommand + "`: ";
  // The missing-key reason names the command a second time and the key without backquotes, for
  // example: command send_mqtt_messages_batch missing required key topic.
  if (c.expected == "?") return prefix + "command " + kCommand + " missing required key " + c.key;
  return prefix + c.expected;
}

// Holds no state of its own; it only ties the Case rows to the test body.
class DecodeTest : public ::testing::TestWithParam<Case> {};

// Values the page can send but JSON text cannot: the strings "@lone", "@inf" and
// "@badkey" stand for a string with a lone surrogate, Infinity, and an object
// with a key holding a lone surrogate, as the channel reads them.
Json page_values(Json json) {
  // A marker has to be the entire string. A replaced value is returned at once, so the code below
  // never descends into it.
  if (json == "@lone") return shell::unrepresentable("string holding a lone surrogate U+D800 at index 0");
  if (json == "@badkey") return shell::unrepresentable("map with a key holding a lone surrogate U+DC00 at index 0");
  // JSON text has no way to write infinity, so the number is put into the parsed value directly.
  if (json == "@inf") return Json(INFINITY);
  // Replaces members in place at any depth, so {"messages":["a","@lone"]} is reached through the
  // object and then the array. Only values are looked at; object keys stay as parsed.
  if (json.is_structured())
    for (auto& member : json) member = page_values(std::move(member));
  return json;
}

TEST_P(DecodeTest, DecodesOrRefusesWithTheExactText) {
  const Case& c = GetParam();
  // The markers are replaced after parsing and before Args sees the data. The root itself may be
  // one: "@badkey" alone stands for arguments that are unreadable as a whole.
  const Json object = page_values(Json::parse(c.args));
  // The row's JSON is printed on a mismatch, as the test name alone does not show the input.
  EXPECT_EQ(c.decode(Args(kCommand, object), c.key), expected_text(c)) << c.args;
}

// An integer outside the range is refused as an invalid value, another kind of JSON as an invalid
// type. For u32, 4294967296 is still an integer and so an invalid value. For u64,
// 18446744073709551616 is one above the largest 64-bit integer, so the parser yields a floating
// point number and the refusal is an invalid type. A whole float such as 1.0 is refused too. For
// arrays the message names the offending element, not the array: [1,256] reports integer `256`,
// expected u8.
const Case kCases[] = {
    // text
    {"text", R"({"topic":"t"})", "topic", by(&Args::text), R"(="t")"},
    {"text_empty", R"({"topic":""})", "topic", by(&Args::text), R"(="")"},
    {"text_absent", R"({})", "topic", by(&Args::text), "?"},
    {"text_null", R"({"topic":null})", "topic", by(&Args::text), "invalid type: null, expected a string"},
    {"text_number", R"({"topic":5})", "topic", by(&Args::text), "invalid type: integer `5`, expected a string"},
    {"text_array", R"({"topic":["t"]})", "topic", by(&Args::text), "invalid type: sequence, expected a string"},
    {"key_case", R"({"filepath":"/a.qvn"})", "filePath", by(&Args::text), "?"},
    {"extra_keys", R"({"topic":"t","other":1,"Topic":2})", "topic", by(&Args::text), R"(="t")"},
    // byte array
    {"bytes", R"({"data":[0,1,255]})", "data", by(&Args::bytes), "=[0,1,255]"},
    {"bytes_empty", R"({"data":[]})", "data", by(&Args::bytes), "=[]"},
    {"bytes_absent", R"({})", "data", by(&Args::bytes), "?"},
    {"bytes_over", R"({"data":[1,256]})", "data", by(&Args::bytes), "invalid value: integer `256`, expected u8"},
    {"bytes_negative", R"({"data":[-1]})", "data", by(&Args::bytes), "invalid value: integer `-1`, expected u8"},
    {"bytes_fraction", R"({"data":[1,1.5]})", "data", by(&Args::bytes),
     "invalid type: floating point `1.5`, expected u8"},
    {"bytes_text_element", R"({"data":[1,"2"]})", "data", by(&Args::bytes),
     R"(invalid type: string "2", expected u8)"},
    {"bytes_string", R"({"data":"abc"})", "data", by(&Args::bytes),
     R"(invalid type: string "abc", expected a sequence)"},
    {"bytes_object", R"({"data":{"0":1}})", "data", by(&Args::bytes), "invalid type: map, expected a sequence"},
    // u8
    {"u8_zero", R"({"qos":0})", "qos", by(&Args::u8), "=0"},
    {"u8_max", R"({"qos":255})", "qos", by(&Args::u8), "=255"},
    {"u8_over", R"({"qos":256})", "qos", by(&Args::u8), "invalid value: integer `256`, expected u8"},
    {"u8_negative", R"({"qos":-1})", "qos", by(&Args::u8), "invalid value: integer `-1`, expected u8"},
    {"u8_string", R"({"qos":"1"})", "qos", by(&Args::u8), R"(invalid type: string "1", expected u8)"},
    {"u8_fraction", R"({"qos":1.5})", "qos", by(&Args::u8), "invalid type: floating point `1.5`, expected u8"},
    {"u8_whole_float", R"({"qos":1.0})", "qos", by(&Args::u8), "invalid type: floating point `1.0`, expected u8"},
    {"u8_boolean", R"({"qos":true})", "qos", by(&Args::u8), "invalid type: boolean `true`, expected u8"},
    {"u8_null", R"({"qos":null})", "qos", by(&Args::u8), "invalid type: null, expected u8"},
    // u32
    {"u32_max", R"({"widthMm":4294967295})", "widthMm", by(&Args::u32), "=4294967295"},
    {"u32_over", R"({"widthMm":4294967296})", "widthMm", by(&Args::u32),
     "invalid value: integer `4294967296`, expected u32"},
    {"u32_fraction", R"({"widthMm":57.5})", "widthMm", by(&Args::u32),
     "invalid type: floating point `57.5`, expected u32"},
    {"u32_negative", R"({"widthMm":-1})", "widthMm", by(&Args::u32), "invalid value: integer `-1`, expected u32"},
    // u64
    {"u64_max", R"({"delayMs":18446744073709551615})", "delayMs", by(&Args::u64), "=18446744073709551615"},
    {"u64_over", R"({"delayMs":18446744073709551616})", "delayMs", by(&Args::u64),
     "invalid type: floating point `1.8446744073709552e+19`, expected u64"},
    {"u64_negative", R"({"delayMs":-5})", "delayMs", by(&Args::u64), "invalid value: integer `-5`, expected u64"},
    // boolean
    {"boolean", R"({"retain":false})", "retain", by(&Args::boolean), "=false"},
    {"boolean_string", R"({"retain":"true"})", "retain", by(&Args::boolean),
     R"(invalid type: string "true", expected a boolean)"},
    {"boolean_number", R"({"retain":1})", "retain", by(&Args::boolean),
     "invalid type: integer `1`, expected a boolean"},
    // Auth
    {"auth_object", R"({"auth":{"username":"u","password":"p"}})", "auth", by(&Args::auth),
     R"(={"username":"u","password":"p"})"},
    {"auth_partial_object", R"({"auth":{"username":"u","token":"x"}})", "auth", by(&Args::auth),
     R"(={"username":"u","password":null})"},
    {"auth_empty_object", R"({"auth":{}})", "auth", by(&Args::auth), R"(={"username":null,"password":null})"},
    {"auth_array", R"({"auth":["u","p"]})", "auth", by(&Args::auth), R"(={"username":"u","password":"p"})"},
    {"auth_array_null", R"({"auth":[null,"p"]})", "auth", by(&Args::auth), R"(={"username":null,"password":"p"})"},
    {"auth_array_short", R"({"auth":["u"]})", "auth", by(&Args::auth),
     "invalid length 1, expected struct Auth with 2 elements"},
    {"auth_array_long", R"({"auth":["u","p","x"]})", "auth", by(&Args::auth),
     "invalid length 3, expected fewer elements in array"},
    {"auth_array_empty", R"({"auth":[]})", "auth", by(&Args::auth),
     "invalid length 0, expected struct Auth with 2 elements"},
    {"auth_member_type", R"({"auth":{"username":5}})", "auth", by(&Args::auth),
     "invalid type: integer `5`, expected a string"},
    {"auth_string", R"({"auth":"u:p"})", "auth", by(&Args::auth), R"(invalid type: string "u:p", expected struct Auth)"},
    // array of text
    {"texts", R"({"messages":["a","b"]})", "messages", by(&Args::texts), R"(=["a","b"])"},
    {"texts_null_element", R"({"messages":["a",null]})", "messages", by(&Args::texts),
     "invalid type: null, expected a string"},
    {"texts_object", R"({"messages":{"a":1}})", "messages", by(&Args::texts), "invalid type: map, expected a sequence"},
    // optional: absent or null gives no value, anything else decodes as the inner type
    {"optional_absent", R"({})", "target", by(&Args::optional_text), "=null"},
    {"optional_null", R"({"target":null})", "target", by(&Args::optional_text), "=null"},
    {"optional_text", R"({"target":"linux-x86_64"})", "target", by(&Args::optional_text), R"(="linux-x86_64")"},
    {"optional_text_mistyped", R"({"target":1})", "target", by(&Args::optional_text),
     "invalid type: integer `1`, expected a string"},
    {"optional_u8", R"({"qos":2})", "qos", by(&Args::optional_u8), "=2"},
    {"optional_u8_mistyped", R"({"qos":"1"})", "qos", by(&Args::optional_u8), R"(invalid type: string "1", expected u8)"},
    {"optional_u32_absent", R"({})", "widthMm", by(&Args::optional_u32), "=null"},
    {"optional_u64", R"({"delayMs":100})", "delayMs", by(&Args::optional_u64), "=100"},
    {"optional_u64_fraction", R"({"delayMs":0.5})", "delayMs", by(&Args::optional_u64),
     "invalid type: floating point `0.5`, expected u64"},
    {"optional_boolean_null", R"({"retain":null})", "retain", by(&Args::optional_boolean), "=null"},
    {"optional_bytes", R"({"data":[7]})", "data", by(&Args::optional_bytes), "=[7]"},
    {"optional_auth_null", R"({"auth":null})", "auth", by(&Args::optional_auth), "=null"},
    {"optional_auth_array", R"({"auth":["u",null]})", "auth", by(&Args::optional_auth),
     R"(={"username":"u","password":null})"},
    {"optional_auth_mistyped", R"({"auth":true})", "auth", by(&Args::optional_auth),
     "invalid type: boolean `true`, expected struct Auth"},
    {"optional_texts_absent", R"({})", "messages", by(&Args::optional_texts), "=null"},
    // arguments that are not an object hold no keys
    {"not_an_object", R"([1,2])", "topic", by(&Args::text), "?"},
    // values JSON cannot hold are refused, never read as other data or as absent
    {"text_lone_surrogate", R"({"topic":"@lone"})", "topic", by(&Args::text),
     "invalid value: string holding a lone surrogate U+D800 at index 0, expected a string"},
    {"optional_text_lone_surrogate", R"({"target":"@lone"})", "target", by(&Args::optional_text),
     "invalid value: string holding a lone surrogate U+D800 at index 0, expected a string"},
    {"texts_lone_surrogate", R"({"messages":["a","@lone"]})", "messages", by(&Args::texts),
     "invalid value: string holding a lone surrogate U+D800 at index 0, expected a string"},
    {"auth_lone_surrogate", R"({"auth":{"password":"@lone"}})", "auth", by(&Args::auth),
     "invalid value: string holding a lone surrogate U+D800 at index 0, expected a string"},
    {"auth_bad_key", R"({"auth":"@badkey"})", "auth", by(&Args::optional_auth),
     "invalid value: map with a key holding a lone surrogate U+DC00 at index 0, expected struct Auth"},
    {"u8_lone_surrogate", R"({"qos":"@lone"})", "qos", by(&Args::u8),
     "invalid value: string holding a lone surrogate U+D800 at index 0, expected u8"},
    {"u64_infinity", R"({"delayMs":"@inf"})", "delayMs", by(&Args::u64),
     "invalid type: floating point `Infinity`, expected u64"},
    {"optional_u64_infinity", R"({"delayMs":"@inf"})", "delayMs", by(&Args::optional_u64),
     "invalid type: floating point `Infinity`, expected u64"},
    {"bytes_infinity", R"({"data":[1,"@inf"]})", "data", by(&Args::bytes),
     "invalid type: floating point `Infinity`, expected u8"},
    {"args_bad_key", R"("@badkey")", "filePath", by(&Args::text),
     "invalid value: map with a key holding a lone surrogate U+DC00 at index 0, expected a map"},
    {"args_bad_key_optional", R"("@badkey")", "target", by(&Args::optional_text),
     "invalid value: map with a key holding a lone surrogate U+DC00 at index 0, expected a map"},
};

// Names each test after its row, such as
// Rules/DecodeTest.DecodesOrRefusesWithTheExactText/text_empty, so a single row can be picked with
// a filter.
INSTANTIATE_TEST_SUITE_P(Rules, DecodeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::app
