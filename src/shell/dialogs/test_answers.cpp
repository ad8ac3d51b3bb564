/*
 * Answers dialogs from a queue in a JSON file instead of asking a user. Both kinds of dialog take
 * their item through next, which reads and checks the whole file again on each call, so no queue
 * is held in memory between dialogs. A converter then fits the item to the kind of dialog. An item
 * of the wrong kind becomes an error, but by then it has already left the queue.
 */
#include "shell/dialogs/test_answers.hpp"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "context/build_config.hpp"
#include "shell/dialogs/texts.hpp"
#include "shell/files/posix_file.hpp"
#include "shell/log.hpp"

namespace quorvane::shell::dialogs {
namespace {

bool is_answer(const Json& item) {
  if (item.is_null() || item.is_boolean() || item.is_string()) return true;
  // An empty array is refused; a chooser closed without a path is written as null.
  if (!item.is_array() || item.empty()) return false;
  for (const Json& path : item)
    if (!path.is_string()) return false;
  return true;
}

}  // namespace

Result<std::vector<Json>> parse_test_answers(std::string_view text) {
  Json parsed = parse_json(text);
  if (!parsed.is_array()) return fail("not a JSON array");
  std::vector<Json> answers;
  for (const Json& item : parsed) {
    // Each earlier item was pushed, so the size is this item's index: [null, 5] fails with "item 1
    // is 5".
    if (!is_answer(item)) return fail("item " + std::to_string(answers.size()) + " is " + item.dump());
    answers.push_back(item);
  }
  return answers;
}

Result<Chosen> chosen_from_answer(const Json& answer) {
  Chosen chosen;
  if (answer.is_null()) return chosen;
  if (answer.is_string()) chosen.paths.push_back(answer.get<std::string>());
  else if (answer.is_array()) chosen.paths = answer.get<std::vector<std::string>>();
  else return fail(std::string(text::kAnswerNotPath) + answer.dump());
  return chosen;
}

Result<bool> choice_from_answer(const Json& answer) {
  // Closing the question counts as false, like its declining button.
  if (answer.is_null()) return false;
  if (answer.is_boolean()) return answer.get<bool>();
  return fail(std::string(text::kAnswerNotChoice) + answer.dump());
}

Result<Json> TestAnswerHost::next() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return fail(std::string(text::kAnswersUnreadable) + file_ + ": " + files::os_cause(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  auto answers = parse_test_answers(bytes.str());
  if (!answers) return fail(std::string(text::kAnswersInvalid) + file_ + " (" + answers.error() + ")");
  if (answers.value().empty()) return fail(std::string(text::kNoAnswerLeft) + file_);
  Json first = answers.value().front();
  // Made an array explicitly: after the last answer the file holds [], where a default Json would
  // write null, which parse_test_answers refuses.
  Json rest = Json::array();
  for (std::size_t i = 1; i < answers.value().size(); ++i) rest.push_back(answers.value()[i]);
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  out << rest.dump();
  return first;
}

void TestAnswerHost::choose(const ChooserRequest&, std::function<void(Result<Chosen>)> answer) {
  auto next_answer = next();
  if (!next_answer) return answer(fail(next_answer.error()));
  log::info(text::kLogTarget, "🧪 DIALOG - Chooser answered by the test seam: " + next_answer.value().dump());
  // The callback runs before choose returns.
  answer(chosen_from_answer(next_answer.value()));
}

void TestAnswerHost::question(const QuestionRequest& request, std::function<void(Result<bool>)> answer) {
  auto next_answer = next();
  if (!next_answer) return answer(fail(next_answer.error()));
  log::info(text::kLogTarget, "🧪 DIALOG - \"" + request.options.message +
                                  "\" answered by the test seam: " + next_answer.value().dump());
  answer(choice_from_answer(next_answer.value()));
}

std::optional<std::string> test_answers_file() {
  if constexpr (build::test_hooks) {
    const char* file = std::getenv(text::kAnswersVariable);
    // A variable that is set but empty counts as unset.
    if (file && *file) return std::string(file);
  }
  return std::nullopt;
}

}  // namespace quorvane::shell::dialogs
