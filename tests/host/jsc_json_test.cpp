// Page values read into JSON exactly as sent, or marked as values JSON cannot
// hold; and JSON handed back to the page without loss.
#include "shell/jsc_json.hpp"

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <optional>
#include <string>

#include "shell/unrepresentable.hpp"

namespace quorvane::test {
namespace {

using shell::find_unrepresentable;
using shell::unrepresentable_found;

// Gives a test its own JavaScript context, released afterwards, so globals set by one test cannot
// reach the next.
class JscJson : public ::testing::Test {
 protected:
  void SetUp() override { context_ = jsc_context_new(); }
  void TearDown() override { g_object_unref(context_); }

  // The length -1 means the expression ends at its terminating NUL, so a U+0000 for the page has
  // to be written as a JavaScript escape. The evaluated value is owned here and released before
  // the return; the Json is used after that and must not depend on it.
  Json read(const char* expression) {
    JSCValue* value = jsc_context_evaluate(context_, expression, -1);
    Json json = shell::jsc_to_json(value);
    g_object_unref(value);
    return json;
  }

  // The JSON text of what was read, or "unrepresentable: " + what it is.
  std::string render(const char* expression) {
    // The search comes before dump() and covers nested values: { auth: { password: Infinity } }
    // yields the text for Infinity, not for the object around it.
    Json json = read(expression);
    if (const Json* found = find_unrepresentable(json)) return "unrepresentable: " + unrepresentable_found(*found);
    return json.dump();
  }

  JSCContext* context_ = nullptr;
};

// The doubled backslashes leave the escapes for JavaScript to decode. Reported indexes count
// UTF-16 units, so the lone U+D83D after one surrogate pair is at index 2, although it is the
// second character.
TEST_F(JscJson, ReadsEveryValueExactlyOrMarksIt) {
  // The integer cases sit at the edges of 64 bits. 2 ** 64 - 2 ** 11 is the largest double below 2
  // ** 64 and prints as an integer. 2 ** 64 - 1 has no double of its own, rounds up to 2 ** 64, no
  // longer fits an unsigned 64-bit integer and stays floating point.
  const std::pair<const char*, std::string> cases[] = {
      // text: whole, U+0000 included; lone surrogates marked, pairs kept
      {"'a\\u0000b'", R"("a\u0000b")"},
      {"'a\\uD83D\\uDE00b'", "\"a\xF0\x9F\x98\x80" "b\""},
      {"'\\uD800'", "unrepresentable: string holding a lone surrogate U+D800 at index 0"},
      {"'ab\\uDC00\\uD800'", "unrepresentable: string holding a lone surrogate U+DC00 at index 2"},
      {"'\\uD83D\\uDE00\\uD83D'", "unrepresentable: string holding a lone surrogate U+D83D at index 2"},
      // numbers: every integer a double holds, exactly; -0 as 0; no null for what JSON cannot write
      {"2 ** 53", "9007199254740992"},
      {"2 ** 53 + 2", "9007199254740994"},
      {"2 ** 64 - 2 ** 11", "18446744073709549568"},
      {"2 ** 64 - 1", "1.8446744073709552e+19"},
      {"-(2 ** 63)", "-9223372036854775808"},
      {"-0", "0"},
      {"1.5", "1.5"},
      {"1e400", "unrepresentable: floating point `Infinity`"},
      {"-1e400", "unrepresentable: floating point `-Infinity`"},
      {"NaN", "unrepresentable: floating point `NaN`"},
      // objects: exact keys; members JSON leaves out stay out
      {"({ 'filePath\\u0000x': 1, filePath: 2 })", R"({"filePath\u0000x":1,"filePath":2})"},
      {"({ u: undefined, f() {}, n: null, o: { d: 2 ** 53 } })", R"({"n":null,"o":{"d":9007199254740992}})"},
      {"({ a: 1, '\\uDBFF': 2 })", "unrepresentable: map with a key holding a lone surrogate U+DBFF at index 0"},
      {"({ auth: { password: Infinity } })", "unrepresentable: floating point `Infinity`"},
      // arrays: through JSON text when it is exact, element by element otherwise
      {"[0, 255, 'x\\u0000', [true, null]]", R"([0,255,"x\u0000",[true,null]])"},
      {"[1, '\\uDE00']", "unrepresentable: string holding a lone surrogate U+DE00 at index 0"},
      {"[1, [NaN]]", "unrepresentable: floating point `NaN`"},
      {"[{ '\\uD800': 1 }]", "unrepresentable: map with a key holding a lone surrogate U+D800 at index 0"},
      // values without a JSON form
      {"10n", "unrepresentable: a value JSON cannot hold"},
      {"(() => { const a = [1]; a.push(a); return a; })()", "unrepresentable: a value nested deeper than 64 levels"},
      {"(() => { const o = {}; o.o = o; return o; })()", "unrepresentable: a value nested deeper than 64 levels"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(render(expression), expected) << expression;
  // Three bytes show that U+0000 is held as a real NUL between a and b, neither cut off there nor
  // kept as escape text.
  EXPECT_EQ(read("'a\\u0000b'").get<std::string>().size(), 3u);
  // Arrays take a route of their own, so the integer is checked inside one as well.
  EXPECT_EQ(read("[2 ** 53 + 2]")[0].get<std::uint64_t>(), 9007199254740994u);
}

TEST_F(JscJson, HandsJsonBackWhole) {
  Json json = Json::object();
  // The explicit length 3 keeps the NUL; built from the bare literals, the strings would end at
  // "x" and "p".
  json[std::string("x\0y", 3)] = std::string("p\0q", 3);
  // 18446744073709551615 is 2 ** 64 - 1. As a JavaScript number it becomes 2 ** 64, which the page
  // prints as 18446744073709552000.
  json["n"] = {1, 18446744073709551615u};
  JSCValue* value = shell::json_to_jsc(context_, json);
  // Indent 0 asks for compact text. The string belongs to the caller and goes back through g_free.
  char* text = jsc_value_to_json(value, 0);
  EXPECT_STREQ(text, R"({"x\u0000y":"p\u0000q","n":[1,18446744073709552000]})");
  g_free(text);
  g_object_unref(value);
}

// A marker deep inside an argument is reported under the top-level key: value.list[1].x is refused
// as `value`. When the top-level key itself is the bad part, no key is named and a JSON object is
// expected instead. std::nullopt stands for arguments that pass.
TEST_F(JscJson, ServiceArgumentsHoldingSuchValuesAreRefusedByTheirKey) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"({ path: '/d/a.txt', data: 'one\\u0000two' })", std::nullopt},
      {"({ data: Array.from({ length: 100000 }, (_, i) => i % 256) })", std::nullopt},
      {"({ path: '/d/a.txt', data: 'one\\uD800' })",
       "invalid args `data` for command `write_text_file`: invalid value: string holding a lone surrogate U+D800 "
       "at index 3, expected a JSON value"},
      {"({ key: 'k', value: { list: [1, { x: -Infinity }] } })",
       "invalid args `value` for command `write_text_file`: invalid value: floating point `-Infinity`, expected a "
       "JSON value"},
      {"({ key: 'k', '\\uD800': 1 })",
       "invalid args for command `write_text_file`: invalid value: map with a key holding a lone surrogate U+D800 "
       "at index 0, expected a JSON object"},
  };
  for (const auto& [expression, expected] : cases)
    EXPECT_EQ(shell::unrepresentable_refusal("write_text_file", read(expression)), expected) << expression;
}

}  // namespace
}  // namespace quorvane::test
