/*
 * Checks which command line arguments count as documents and how they become absolute paths. There
 * are two rules, one for the program's own start and one for arguments handed over by a second
 * launch, and each has a predicate and a function that filters a whole list with it. Relative
 * paths are joined to a given working folder, and those that cannot be kept are skipped with a
 * logged warning.
 */
#include "app/document_args.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "log_capture.hpp"

namespace quorvane::app {
namespace {

using Paths = std::vector<std::string>;

TEST(DocumentArgs, TheTwoRulesDiffer) {
  struct Row {
    const char* argument;
    bool setup;
    bool second_launch;
  };
  // The rules part only at "-x.qvn": the setup rule takes a leading dash for an option, the second
  // launch rule does not. Both compare the ending with its case, so "b.QVN" fails.
  const Row rows[] = {
      {"a.qvn", true, true},        {"/home/u/a.qvn", true, true}, {"-x.qvn", false, true},
      {"b.QVN", false, false},      {".qvn", true, true},          {"qvn", false, false},
      {"", false, false},           {"a.qvn.bak", false, false},   {"--flag", false, false},
      {"/usr/bin/quorvane", false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(passes_setup_rule(row.argument), row.setup) << row.argument;
    EXPECT_EQ(passes_second_launch_rule(row.argument), row.second_launch) << row.argument;
  }
}

TEST(DocumentArgs, SetupRuleSkipsTheProgramPathAndMakesPathsAbsolute) {
  EXPECT_EQ(setup_document_paths({"/usr/bin/quorvane", "a.qvn", "-x.qvn", "b.QVN", "c.qvn"}, "/home/u"),
            (Paths{"/home/u/a.qvn", "/home/u/c.qvn"}));
  // The first argument is dropped by position, even when it looks like a document.
  EXPECT_EQ(setup_document_paths({"x.qvn"}, "/w"), Paths{});
  EXPECT_EQ(setup_document_paths({}, "/w"), Paths{});
  EXPECT_EQ(setup_document_paths({"quorvane", "-v", "--x=y.qvn"}, "/w"), Paths{});
}

TEST(DocumentArgs, SecondLaunchRuleTestsEveryArgument) {
  EXPECT_EQ(second_launch_document_paths({"/usr/bin/quorvane", "-x.qvn", "d.qvn"}, "/w"),
            (Paths{"/w/-x.qvn", "/w/d.qvn"}));
  // Here the first argument is tested like the others, so a document in that place is kept.
  EXPECT_EQ(second_launch_document_paths({"/opt/first.qvn", "b.QVN"}, "/w"), Paths{"/opt/first.qvn"});
}

TEST(DocumentArgs, AbsolutePathsAreLexical) {
  struct Row {
    const char* path;
    const char* cwd;
    const char* expected;
  };
  // Paths are joined as text: "." and ".." stay, missing folders do not matter, and a trailing
  // slash on the folder is not doubled.
  const Row rows[] = {
      {"/abs/a.qvn", "/w", "/abs/a.qvn"},
      {"a.qvn", "/w/", "/w/a.qvn"},
      {"./a.qvn", "/w", "/w/./a.qvn"},
      {"../up/a.qvn", "/w/sub", "/w/sub/../up/a.qvn"},
      {"missing/dir/a.qvn", "/w", "/w/missing/dir/a.qvn"},
  };
  for (const Row& row : rows) EXPECT_EQ(absolute_path(row.path, row.cwd), row.expected) << row.path;
}

TEST(DocumentArgs, PathsThatCannotBeKeptFaithfullyAreSkippedWithAWarning) {
  testing::LogCapture logs;
  EXPECT_EQ(setup_document_paths({"quorvane", "bad\xff.qvn", "ok.qvn"}, "/w"), Paths{"/w/ok.qvn"});
  // The folder is not valid UTF-8, which spoils the relative path joined to it but not the
  // absolute one.
  EXPECT_EQ(second_launch_document_paths({"a.qvn", "/abs/b.qvn"}, "/w\xfe"), Paths{"/abs/b.qvn"});
  EXPECT_EQ(second_launch_document_paths({"c.qvn"}, ""), Paths{});

  const auto warn = shell::log::Level::Warn;
  EXPECT_EQ(logs.lines(),
            (std::vector<testing::LogLine>{
                {warn, "quorvan_lib::app", R"(⚠️ APP - Skipping a path that is not valid UTF-8: "bad\xff.qvn")"},
                {warn, "quorvan_lib::app", R"(⚠️ APP - Skipping a path that is not valid UTF-8: "/w\xfe/a.qvn")"},
                {warn, "quorvan_lib::app", R"(⚠️ APP - Skipping a relative path without a working folder: "c.qvn")"},
            }));
}

// A first launch from a folder that was removed meanwhile: "rel.qvn" names no
// file that can be found, so it is skipped, never taken as "/rel.qvn".
TEST(DocumentArgs, AWorkingFolderThatIsGoneKeepsOnlyAbsolutePaths) {
  namespace fs = std::filesystem;
  // The working folder belongs to the whole process, so it has to be restored for the tests that
  // follow.
  const fs::path before = fs::current_path();
  // mkdtemp writes the final name over the X characters, so it needs a string it may change.
  std::string pattern = (fs::temp_directory_path() / "gone-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  ASSERT_EQ(::chdir(pattern.c_str()), 0);
  // Linux lets a process remove the empty folder it stands in; after that the current folder has
  // no path.
  ASSERT_EQ(::rmdir(pattern.c_str()), 0);
  const std::string folder = working_folder();
  testing::LogCapture logs;
  const Paths kept = setup_document_paths({"quorvane", "rel.qvn", "/abs/a.qvn"}, folder);
  // Goes back before the results are checked, so a failed check cannot leave the process in the
  // removed folder.
  ASSERT_EQ(::chdir(before.c_str()), 0);

  EXPECT_EQ(folder, "");
  EXPECT_EQ(kept, Paths{"/abs/a.qvn"});
  EXPECT_EQ(logs.messages(), std::vector<std::string>{R"(⚠️ APP - Skipping a relative path without a working folder: "rel.qvn")"});
  EXPECT_EQ(working_folder(), before.string());
}

}  // namespace
}  // namespace quorvane::app
