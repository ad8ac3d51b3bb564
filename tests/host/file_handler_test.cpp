/*
 * Drives the hand-over of opened documents, with a fake application handle standing in for the
 * window. The first two tests feed tables to the path helpers; the others pass URLs or paths to
 * the handler and look at the events the fake recorded and at the path kept in AppState.
 * get_startup_file empties that state as it reads and logs while doing so, so the order of reads
 * and log checks matters.
 */
#include "file_handler/file_handler.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/types.hpp"
#include "commands/application/get_startup_file.hpp"
#include "fake_app_handle.hpp"
#include "file_handler/document_path.hpp"
#include "file_handler/url_path.hpp"
#include "log_capture.hpp"

namespace quorvane::file_handler {
namespace {

using commands::application::get_startup_file;
using testing::FakeAppHandle;
using testing::LogCapture;
using testing::LogLine;
using Level = shell::log::Level;
using Event = FakeAppHandle::Event;

// The dot must lie in the file name and not be its first character: .qvn has no extension, while
// ..qvn splits at its second dot and gives qvn. A trailing dot gives an empty extension, which
// differs from none. The extension keeps its letter case; the document check ignores it.
TEST(DocumentPath, ExtensionAfterTheLastDotOfTheFileName) {
  struct Row {
    const char* path;
    std::optional<std::string_view> extension;
    bool document;
  };
  const Row rows[] = {
      {"a.qvn", "qvn", true},
      {"/home/u/Notes.QvN", "QvN", true},
      {"b.QVN", "QVN", true},
      {"x/.hidden.qvn", "qvn", true},
      {"..qvn", "qvn", true},
      {"a.qvn.bak", "bak", false},
      {"a.qv", "qv", false},
      {"a.qvnn", "qvnn", false},
      {".qvn", std::nullopt, false},
      {"/x/.qvn", std::nullopt, false},
      {"noext", std::nullopt, false},
      {"dir.qvn/file", std::nullopt, false},
      {"a.", "", false},
      {"a.q\xffn", "q\xffn", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(extension(row.path), row.extension) << row.path;
    EXPECT_EQ(is_document_path(row.path), row.document) << row.path;
  }
}

// The scheme is not checked, but a host other than localhost is refused. Query and fragment are
// dropped and dot segments resolved, so /a/../b.qvn gives /b.qvn. A stray % stays as written, %FF
// becomes the raw byte, and %00 refuses the whole URL.
TEST(UrlPath, LocalUrlsConvertWithTheirEscapesDecoded) {
  struct Row {
    const char* url;
    std::optional<std::string> path;
  };
  const Row rows[] = {
      {"file:///home/u/My%20Doc.qvn", "/home/u/My Doc.qvn"},
      {"file://localhost/x.qvn", "/x.qvn"},
      {"file://LocalHost/x.qvn", "/x.qvn"},
      {"file://otherhost/x.qvn", std::nullopt},
      {"file:/x.qvn", "/x.qvn"},
      {"other:/x.qvn", "/x.qvn"},
      {"https://localhost/docs/x.qvn?q=1#top", "/docs/x.qvn"},
      {"file:///a/../b.qvn", "/b.qvn"},
      {"file:///a%2Fb.qvn", "/a/b.qvn"},
      {"file:///%FF.qvn", "/\xff.qvn"},
      {"file:///100%.qvn", "/100%.qvn"},
      {"file:///a%00.qvn", std::nullopt},
      {"mailto:someone", std::nullopt},
      {"no url at all", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(url_to_path(row.url), row.path) << row.url;
}

class FileHandler : public ::testing::Test {
 protected:
  // The state must be registered before a handler or take() asks for it. Each test gets a new
  // fixture, so no stored path leaks into the next one.
  FileHandler() { app.states.manage(std::make_shared<app::AppState>()); }
  // Removes the path it returns, so a second call in a row answers null.
  Json take() { return get_startup_file(app.state<app::AppState>()); }
  static Event opened(const std::string& path) { return {"file-opened", path}; }

  FakeAppHandle app;
};

TEST_F(FileHandler, UrlOfADocumentIsStoredAndAnnounced) {
  handle_opened_urls(app, {"file:///home/u/My%20Doc.qvn"});
  EXPECT_EQ(app.emitted, std::vector{opened("/home/u/My Doc.qvn")});
  EXPECT_EQ(take(), "/home/u/My Doc.qvn");
  EXPECT_EQ(take(), nullptr);
}

TEST_F(FileHandler, HandOversWithoutADocumentChangeNothing) {
  handle_opened_urls(app, {"file://otherhost/x.qvn"});
  handle_opened_urls(app, {});
  handle_file_associations(app, {"a.qvn.bak", "/x/.qvn", "notes.txt"});
  handle_opened_urls(app, {"file:///tmp/%FF.qvn"});  // not UTF-8: skipped, never mangled
  EXPECT_TRUE(app.emitted.empty());
  EXPECT_EQ(take(), nullptr);
}

// two.QVN and three.qvn qualify too but are passed over. /b/later.qvn then overwrites /a/one.qvn,
// so the first take() gives the later path and the second gives null, though both events went out.
TEST_F(FileHandler, OnlyTheFirstDocumentIsStoredAndTheLaterHandOverWins) {
  handle_file_associations(app, {"/a/one.qvn", "/a/readme.txt", "/a/two.QVN", "/a/three.qvn"});
  handle_opened_urls(app, {"file:///b/later.qvn"});
  EXPECT_EQ(app.emitted, (std::vector{opened("/a/one.qvn"), opened("/b/later.qvn")}));
  EXPECT_EQ(take(), "/b/later.qvn");
  EXPECT_EQ(take(), nullptr);
}

TEST_F(FileHandler, FailedEmitKeepsThePathStored) {
  LogCapture logs;
  app.emit_error = "no page";
  handle_file_associations(app, {"/a/one.qvn"});
  // back() also demands that nothing is logged after the error. Keep this before take(), whose
  // read adds log lines of its own.
  EXPECT_EQ(logs.lines().back(),
            (LogLine{Level::Error, "quorvan_lib::file_handler", R"(❌ FILE_HANDLER - Error emitting event: "no page")"}));
  EXPECT_EQ(take(), "/a/one.qvn");
}

TEST_F(FileHandler, LogLines) {
  const auto folder = std::filesystem::temp_directory_path() / ("file-handler-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The quotes in the name show which log lines escape the path and which print it raw.
  const std::string present = (folder / "Say \"hi\".qvn").string();
  std::ofstream(present) << "[]";
  const std::string missing = "/nowhere/notes";

  LogCapture logs;
  handle_opened_urls(app, {"file:///nowhere/notes", "file://host/x.qvn"});
  handle_file_associations(app, {present, missing});
  get_startup_file(app.state<app::AppState>());
  get_startup_file(app.state<app::AppState>());
  std::filesystem::remove_all(folder);

  const std::string fh = "quorvan_lib::file_handler";
  const std::string ca = "quorvan_lib::commands::application";
  // Most lines show the path quoted with its inner quotes escaped; the "Storing file" line shows
  // it as it is.
  const std::string quoted_present = "\"" + (folder / "Say \\\"hi\\\".qvn").string() + "\"";
  // The whole log is compared, so an added, lost or reordered line fails. Of two URLs one
  // converts, hence "Processing 1 file(s)". Within a hand-over, all files are described before the
  // first is tested for .qvn. The second retrieval finds the state already emptied.
  const std::vector<LogLine> expected = {
      {Level::Debug, fh, "🍎 FILE_HANDLER - Opened event received with 2 URL(s)"},
      {Level::Debug, fh, "🔗 FILE_HANDLER - URL received: file:///nowhere/notes"},
      {Level::Debug, fh, R"(✅ FILE_HANDLER - URL converted to path: "/nowhere/notes")"},
      {Level::Debug, fh, "🔗 FILE_HANDLER - URL received: file://host/x.qvn"},
      {Level::Debug, fh, "❌ FILE_HANDLER - Unable to convert URL: file://host/x.qvn"},
      {Level::Debug, fh, "🎯 FILE_HANDLER - Processing 1 file(s)"},
      {Level::Debug, fh, R"(📁 FILE_HANDLER - File received: "/nowhere/notes")"},
      {Level::Debug, fh, "📁 FILE_HANDLER - Extension: None"},
      {Level::Debug, fh, "📁 FILE_HANDLER - Exists: false"},
      {Level::Debug, fh, R"(🔍 FILE_HANDLER - "/nowhere/notes" is .qvn: false)"},
      {Level::Debug, fh, "❌ FILE_HANDLER - No .qvn file found in the list"},
      {Level::Debug, fh, "🎯 FILE_HANDLER - Processing 2 file(s)"},
      {Level::Debug, fh, "📁 FILE_HANDLER - File received: " + quoted_present},
      {Level::Debug, fh, R"(📁 FILE_HANDLER - Extension: "qvn")"},
      {Level::Debug, fh, "📁 FILE_HANDLER - Exists: true"},
      {Level::Debug, fh, R"(📁 FILE_HANDLER - File received: "/nowhere/notes")"},
      {Level::Debug, fh, "📁 FILE_HANDLER - Extension: None"},
      {Level::Debug, fh, "📁 FILE_HANDLER - Exists: false"},
      {Level::Debug, fh, "🔍 FILE_HANDLER - " + quoted_present + " is .qvn: true"},
      {Level::Debug, fh, R"(🔍 FILE_HANDLER - "/nowhere/notes" is .qvn: false)"},
      {Level::Info, fh, "✅ FILE_HANDLER - 1 .qvn file(s) found"},
      {Level::Debug, fh, "💾 FILE_HANDLER - Storing file: " + present},
      {Level::Debug, fh, "📡 FILE_HANDLER - Emitting file-opened event"},
      {Level::Info, fh, "✅ FILE_HANDLER - Event emitted successfully"},
      {Level::Debug, ca, "🔍 APPLICATION - Retrieving startup file"},
      {Level::Debug, ca, "📄 APPLICATION - File found: Some(" + quoted_present + ")"},
      {Level::Debug, ca, "🗑️ APPLICATION - File removed from state after retrieval"},
      {Level::Info, ca, "✅ APPLICATION - Startup file processed successfully"},
      {Level::Debug, ca, "🔍 APPLICATION - Retrieving startup file"},
      {Level::Debug, ca, "📄 APPLICATION - File found: None"},
      {Level::Debug, ca, "ℹ️ APPLICATION - No startup file pending"},
  };
  EXPECT_EQ(logs.lines(), expected);
}

TEST_F(FileHandler, PathThatIsNotUtf8IsSkippedWithAWarning) {
  LogCapture logs;
  // The bad path comes first, so the event for ok.qvn proves that it is skipped without ending the
  // search.
  handle_file_associations(app, {"/a/\xff.qvn", "/a/ok.qvn"});
  const auto lines = logs.lines();
  // The raw string holds a backslash, x and two letters: the log spells out the byte that the path
  // holds as it is.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      LogLine{Level::Warn, "quorvan_lib::file_handler",
                              R"(⚠️ FILE_HANDLER - Skipping a path that is not valid UTF-8: "/a/\xff.qvn")"}),
            lines.end());
  EXPECT_EQ(app.emitted, std::vector{opened("/a/ok.qvn")});
}

}  // namespace
}  // namespace quorvane::file_handler
