/*
 * Exercises the dialog logic without a screen: option parsing, the extension added to saved names,
 * scripted answers, and the open, save and question flows. The flows start at run_dialog, which
 * takes a host, a command name, JSON arguments and a callback for the result. TestAnswerHost feeds
 * it answers from a file, ScriptedHost from lists that the test fills beforehand. Both have
 * answered by the time run_dialog returns here, so the tests read the outcome straight after the
 * call. RecordedRecent stands at the far end and keeps what the flows pass on to the recent files.
 */
#include <gtest/gtest.h>

#include <deque>

#include "files_test_support.hpp"
#include "shell/dialogs/dialog_flows.hpp"
#include "shell/dialogs/test_answers.hpp"

namespace quorvane::test {
namespace {

using namespace shell::dialogs;

TEST(SaveDialogExtension, AddsTheFiltersExtensionOnlyWhenTheNameHasNone) {
  const FileFilter qvn{"Quorvane files", {"qvn"}};
  // "*" names no extension that could be appended, so a path saved under this filter stays as
  // typed, just as with no filter at all.
  const FileFilter any{"All files", {"*"}};
  // Only the last path component counts: the dot in "/home/u.d/list" is no extension. Neither is
  // the leading dot of ".notes", nor the one in "v1.2 plan", so both gain ".qvn". A trailing dot
  // is reused, giving "list.qvn" and not "list..qvn". An extension that is already there is kept,
  // even one foreign to the filter such as ".txt".
  const std::vector<std::tuple<std::string, const FileFilter*, std::string>> cases = {
      {"/home/u/list", &qvn, "/home/u/list.qvn"},
      {"/home/u/list.qvn", &qvn, "/home/u/list.qvn"},
      {"/home/u/list.QVN", &qvn, "/home/u/list.QVN"},
      {"/home/u/notes.txt", &qvn, "/home/u/notes.txt"},
      {"/home/u/v1.2 plan", &qvn, "/home/u/v1.2 plan.qvn"},
      {"/home/u/list.", &qvn, "/home/u/list.qvn"},
      {"/home/u/.notes", &qvn, "/home/u/.notes.qvn"},
      {"/home/u.d/list", &qvn, "/home/u.d/list.qvn"},
      {"/home/u/list", &any, "/home/u/list"},
      {"/home/u/list", nullptr, "/home/u/list"},
  };
  for (const auto& [typed, filter, expected] : cases) EXPECT_EQ(with_filter_extension(typed, filter), expected) << typed;
}

TEST(DialogOptions, ReadsTheOptionsAndRefusesMistypedOnes) {
  auto options = file_dialog_options(Json::parse(
      R"({"filters":[{"name":"Quorvane files","extensions":["qvn",".QVN"]}],"multiple":true,"defaultPath":"/tmp","title":null})"));
  ASSERT_TRUE(options.ok());
  ASSERT_EQ(options.value().filters.size(), 1u);
  // A leading dot is dropped from an extension while its case is kept, so ".QVN" reads as "QVN".
  EXPECT_EQ(options.value().filters[0].extensions, (std::vector<std::string>{"qvn", "QVN"}));
  EXPECT_TRUE(options.value().multiple);
  EXPECT_FALSE(options.value().directory);
  EXPECT_EQ(options.value().default_path, "/tmp");
  // An explicit null counts as not given and is no type error.
  EXPECT_EQ(options.value().title, std::nullopt);

  // One filter without its extensions refuses the options as a whole.
  EXPECT_EQ(file_dialog_options(Json::parse(R"({"filters":[{"name":"x"}]})")).error(),
            "invalid type for filters, expected an array of {name, extensions}");
  // Strings are not converted to booleans.
  EXPECT_EQ(file_dialog_options(Json::parse(R"({"directory":"yes"})")).error(),
            "invalid type for directory, expected a boolean");
  EXPECT_EQ(message_options(Json::parse(R"({"title":"t"})")).error(), "missing required key message");
  EXPECT_EQ(message_options(Json::parse(R"({"message":"m","kind":"fatal"})")).error(),
            "invalid type for kind, expected \"info\", \"warning\" or \"error\"");
  EXPECT_EQ(message_options(Json::parse(R"({"message":"m","kind":"warning"})")).value().kind, MessageKind::Warning);
}

TEST(DialogTestAnswers, ParsesAQueueOfPathsCancelsAndChoices) {
  // One answer of each accepted shape: a path, a cancel, two choices and a list of paths.
  auto answers = parse_test_answers(R"(["/a.qvn", null, true, false, ["/b", "/c"]])");
  ASSERT_TRUE(answers.ok());
  ASSERT_EQ(answers.value().size(), 5u);
  EXPECT_EQ(chosen_from_answer(answers.value()[0]).value().paths, (std::vector<std::string>{"/a.qvn"}));
  // The same null serves both kinds of dialog: no paths for a chooser, and false for a question,
  // as checked below.
  EXPECT_TRUE(chosen_from_answer(answers.value()[1]).value().paths.empty());
  EXPECT_EQ(choice_from_answer(answers.value()[2]).value(), true);
  EXPECT_EQ(choice_from_answer(answers.value()[1]).value(), false) << "null: the question was closed";
  EXPECT_EQ(chosen_from_answer(answers.value()[4]).value().paths.size(), 2u);
  // The queue itself parses, since it does not know which dialog will take which answer. A
  // mismatch shows only when an answer is converted for a chooser or a question.
  EXPECT_EQ(chosen_from_answer(answers.value()[2]).error(), "The test dialog answer is not a path or null: true");
  EXPECT_EQ(choice_from_answer(answers.value()[0]).error(), "The test dialog answer is not true, false or null: \"/a.qvn\"");

  // Refused while parsing: a root that is no array, a number, an empty list of paths, a list
  // holding something other than text, an object, and text that is not JSON.
  for (const char* bad : {"{}", "[1]", "[[]]", "[[1]]", "[{\"path\":\"/a\"}]", "not json"})
    EXPECT_FALSE(parse_test_answers(bad).ok()) << bad;
}

TEST(DialogTestAnswers, EachDialogTakesTheFirstAnswerOfTheFile) {
  TempFolder dir;
  const std::string file = dir / "answers.json";
  write_file(file, R"(["/x.qvn", true])");
  auto host = std::make_shared<TestAnswerHost>(file);
  std::vector<Json> results;
  // Puts values and errors into one list, so that the order of all three outcomes can be compared
  // at once.
  auto record = [&](Result<Json> r) { results.push_back(r.ok() ? r.value() : Json("error: " + r.error())); };
  run_dialog(host, "open", Json::object(), record);
  // The used answer is removed from the file itself: ["/x.qvn", true] has become [true], which
  // leaves true for the next dialog.
  EXPECT_EQ(read_file(file), "[true]");
  run_dialog(host, "ask", {{"message", "Sure?"}}, record);
  // Nothing is left by now. The dialog must report an error, since an answer of false would look
  // like a user who declined.
  run_dialog(host, "confirm", {{"message", "Sure?"}}, record);
  EXPECT_EQ(results, (std::vector<Json>{"/x.qvn", true, "error: No test dialog answer left in " + file}));
}

// Answers from a list; records the questions asked.
class ScriptedHost final : public DialogHost {
 public:
  // Needs one entry for each time the chooser is expected to open, because choose() takes the
  // front without checking for an empty list. The same holds for choices and question().
  std::deque<Chosen> chooser;
  std::deque<bool> choices;
  std::vector<ChooserRequest> chooser_requests;
  std::vector<std::string> questions;
  void choose(const ChooserRequest& request, std::function<void(Result<Chosen>)> answer) override {
    chooser_requests.push_back(request);
    Chosen next = chooser.front();
    // Removed before answering: the callback may open the chooser again from inside this call, and
    // must then find the next entry.
    chooser.pop_front();
    answer(next);
  }
  void question(const QuestionRequest& request, std::function<void(Result<bool>)> answer) override {
    questions.push_back(request.options.message);
    bool next = choices.front();
    choices.pop_front();
    answer(next);
  }
};

Json run(const std::shared_ptr<ScriptedHost>& host, std::string_view command, const Json& args) {
  // Stays in place if the callback never runs, which keeps a lost answer apart from null, the
  // result of a cancelled dialog.
  Json out = "unanswered";
  run_dialog(host, command, args, [&](Result<Json> r) { out = r.ok() ? r.value() : Json("error: " + r.error()); });
  return out;
}

TEST(DialogFlows, SaveAddsTheSelectedFiltersExtensionAndAsksBeforeReplacingATakenName) {
  TempFolder dir;
  const std::string taken = dir / "list.qvn";
  write_file(taken, "[]");
  const Json args = Json::parse(
      R"({"filters":[{"name":"Text","extensions":["txt"]},{"name":"Quorvane files","extensions":["qvn"]}]})");

  auto host = std::make_shared<ScriptedHost>();
  // The index 1 selects the second filter, so "new" gains ".qvn" and not the ".txt" of the first.
  host->chooser = {Chosen{{dir / "new"}, 1}};
  EXPECT_EQ(run(host, "save", args), dir / "new.qvn");
  EXPECT_TRUE(host->questions.empty());

  // "list" becomes the taken "list.qvn": declined, the chooser opens again there.
  host->chooser = {Chosen{{dir / "list"}, 1}, Chosen{{dir / "list"}, 1}};
  // The first answer declines the replacement and the second accepts it, so the flow uses both
  // chooser entries and asks twice.
  host->choices = {false, true};
  EXPECT_EQ(run(host, "save", args), taken);
  EXPECT_EQ(host->questions,
            (std::vector<std::string>(2, "A file named “list.qvn” already exists. Do you want to replace it?")));
  // The second chooser starts from the completed name with its extension, not from the "list" that
  // was typed.
  EXPECT_EQ(host->chooser_requests.back().options.default_path, taken);

  host->chooser = {Chosen{}};
  EXPECT_EQ(run(host, "save", args), nullptr) << "cancelled";
}

TEST(DialogFlows, OpenAnswersAPathPathsOrNull) {
  auto host = std::make_shared<ScriptedHost>();
  // Taken in order by the four open calls below; the empty Chosen is a cancel.
  host->chooser = {Chosen{{"/a"}, {}}, Chosen{{"/a", "/b"}, {}}, Chosen{}, Chosen{{"/f"}, {}}};
  EXPECT_EQ(run(host, "open", Json::object()), "/a");
  // With "multiple" the result is an array, while a plain open gives a bare string.
  EXPECT_EQ(run(host, "open", {{"multiple", true}}), Json::parse(R"(["/a","/b"])"));
  EXPECT_EQ(run(host, "open", Json::object()), nullptr);
  EXPECT_EQ(run(host, "open", {{"directory", true}}), "/f");
  EXPECT_EQ(host->chooser_requests.back().action, ChooserAction::OpenFolder);

  host->choices = {true, false, true};
  EXPECT_EQ(run(host, "ask", {{"message", "m"}}), true);
  EXPECT_EQ(run(host, "confirm", {{"message", "m"}}), false);
  // A message has nothing to decide: it uses up the third choice, but its result is null even
  // though that choice is true.
  EXPECT_EQ(run(host, "message", {{"message", "m"}}), nullptr);
  // An unknown command is reported through the return value.
  EXPECT_FALSE(run_dialog(host, "pick", Json::object(), [](Result<Json>) {}));
}

// Records what the flows ask of the recent files.
class RecordedRecent final : public RecentFiles {
 public:
  // Maps the extension to its type. Paths with other extensions yield no entry in the test below.
  RecordedRecent() : RecentFiles({{"qvn", "application/x-quorvane"}}) {}
  std::vector<RecentFix> fixes;

 protected:
  void apply(const RecentFix& fix) override { fixes.push_back(fix); }
};

TEST(DialogFlows, ChosenDocumentsReachTheRecentFilesUnderTheirRealPathAndType) {
  TempFolder dir;
  const std::string other = dir / "other";
  write_file(other, "");
  const Json save_args = Json::parse(R"({"filters":[{"name":"Quorvane files","extensions":["qvn"]}]})");
  auto host = std::make_shared<ScriptedHost>();
  auto recent = std::make_shared<RecordedRecent>();
  auto run_with = [&](std::string_view command, const Json& args, Chosen chosen) {
    host->chooser = {std::move(chosen)};
    run_dialog(host, command, args, [](Result<Json>) {}, recent);
    // A moved-from vector has no specified content, so it is cleared before the next run adds to
    // it.
    auto fixes = std::move(recent->fixes);
    recent->fixes.clear();
    return fixes;
  };
  const auto qvn = [](const std::string& path) { return RecentEntry{path, "application/x-quorvane"}; };

  // "plan" typed: the chooser's entry for "plan" goes, "plan.qvn" is kept with the type.
  EXPECT_EQ(run_with("save", save_args, Chosen{{dir / "plan"}, 0}),
            (std::vector<RecentFix>{{qvn(dir / "plan.qvn"), dir / "plan"}}));
  // The typed name already had its extension, so there is no stale entry to remove and the second
  // member is empty.
  EXPECT_EQ(run_with("save", save_args, Chosen{{dir / "plan.qvn"}, 0}), (std::vector<RecentFix>{{qvn(dir / "plan.qvn"), {}}}));
  // A file of the typed name exists: its own entry stays.
  EXPECT_EQ(run_with("save", save_args, Chosen{{other}, 0}), (std::vector<RecentFix>{{qvn(other + ".qvn"), {}}}));
  // The extension is matched without regard to case, and notes.txt is left out because its type is
  // not in the map.
  EXPECT_EQ(run_with("open", Json::object(), Chosen{{"/docs/A.QVN", "/docs/notes.txt"}, {}}),
            (std::vector<RecentFix>{{qvn("/docs/A.QVN"), {}}}));
  EXPECT_TRUE(run_with("open", {{"directory", true}}, Chosen{{"/docs/folder.qvn"}, {}}).empty()) << "a folder";
  EXPECT_TRUE(run_with("save", save_args, Chosen{}).empty()) << "cancelled";
}

}  // namespace
}  // namespace quorvane::test
