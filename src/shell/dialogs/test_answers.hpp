#pragma once
// The test seam of the dialogs: in builds with test hooks, the environment
// variable QUORVANE_TEST_DIALOG_ANSWERS names a JSON file holding a queue of
// answers. Each dialog takes the first answer and writes the rest back, so a
// test may add answers while the program runs. An answer is a path, an array
// of paths, null (cancel or closed), or true / false (the question's buttons).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/dialogs/dialog_host.hpp"
#include "shell/json.hpp"

namespace quorvane::shell::dialogs {

Result<std::vector<Json>> parse_test_answers(std::string_view text);

// The chooser's result for one answer (a path, paths or null).
Result<Chosen> chosen_from_answer(const Json& answer);
// The question's result for one answer (true, false, or null for closed).
Result<bool> choice_from_answer(const Json& answer);

class TestAnswerHost final : public DialogHost {
 public:
  explicit TestAnswerHost(std::string file) : file_(std::move(file)) {}
  void choose(const ChooserRequest& request, std::function<void(Result<Chosen>)> answer) override;
  void question(const QuestionRequest& request, std::function<void(Result<bool>)> answer) override;

 private:
  Result<Json> next();
  std::string file_;
};

// The answers file, in builds with test hooks when the variable is set.
std::optional<std::string> test_answers_file();

}  // namespace quorvane::shell::dialogs
