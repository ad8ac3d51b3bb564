// Any line on the single-instance socket: a hand-over is read only from an
// object with "args" (texts) and "cwd" (a text), however deep or long the line,
// and what was read is sent again unchanged by the next launch's encoder.
#include <string>
#include <vector>

#include "app/debug_form.hpp"
#include "app/document_args.hpp"
#include "app/utf8.hpp"
#include "check.hpp"
#include "shell/json.hpp"
#include "shell/single_instance.hpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace quorvane;
  using fuzz::check;
  const auto line = fuzz::as_text(data, size);
  const auto hand_over = shell::parse_hand_over(line);
  if (!hand_over) return 0;

  const Json message = parse_json(line);
  check(message.is_object() && message.contains("args") && message.at("args").is_array() && message.contains("cwd") &&
            message.at("cwd").is_string(),
        "a hand-over comes from an object with args and cwd");
  check(message.at("args") == Json(hand_over->args) && message.at("cwd") == hand_over->cwd,
        "a hand-over holds the texts sent");

  // The encoder leaves out what is not UTF-8 text (a NUL included).
  std::vector<std::string> sendable;
  for (const auto& arg : hand_over->args)
    if (app::is_valid_utf8(arg)) sendable.push_back(arg);
  const std::string sent = shell::hand_over_line(hand_over->args, hand_over->cwd);
  check(sent.ends_with('\n') && sent.find('\n') == sent.size() - 1, "a hand-over is one line");
  const auto again = shell::parse_hand_over(std::string_view(sent).substr(0, sent.size() - 1));
  check(again.has_value(), "an encoded hand-over reads back", sent);
  check(again->args == sendable, "the arguments read back unchanged", sent);
  check(again->cwd == (app::is_valid_utf8(hand_over->cwd) ? hand_over->cwd : ""), "the folder reads back", sent);

  for (const auto& path : app::second_launch_document_paths(hand_over->args, hand_over->cwd))
    check(app::is_valid_utf8(path) && path.starts_with('/'), "a handed-over document is absolute UTF-8",
          app::quoted_form(path));
  return 0;
}
