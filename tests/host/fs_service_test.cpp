/*
 * Runs the file commands through fs_command, the single entry that takes a command name and JSON
 * arguments and answers a value or an error text. Tables describe the cases, and most of them work
 * in a temporary folder whose path is filled in for $T just before the call. Besides the answer,
 * the tests look at the disk, since a refused command must leave files as they were. The error
 * numbers and their texts are those of Linux.
 */
#include "shell/services/fs_service.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "files_test_support.hpp"

namespace quorvane::test {
namespace {

using shell::services::fs_command;

// The search goes on behind the inserted path, so a folder name that itself held $T could not make
// it loop. The path enters the JSON text unescaped and must therefore hold no quotes or
// backslashes.
std::string expand(std::string text, const fs::path& dir) {
  const std::string t = dir.string();
  for (auto at = text.find("$T"); at != std::string::npos; at = text.find("$T", at + t.size())) text.replace(at, 2, t);
  return text;
}

// One table row. A set value means the command must succeed; an unset one means it must fail with
// exactly the error text. Json(nullptr) is a set value, the null answer of commands that return
// nothing, whereas {} leaves the value unset.
struct FsCase {
  std::string name;
  std::function<void(const fs::path&)> arrange;
  std::string command;
  std::string args;  // JSON text; $T is the folder
  std::optional<Json> value;  // expected value, or
  std::string error;          // the expected error text ($T is the folder)
  std::function<void(const fs::path&)> check;
};

// Creates the parent folders first, so that a name such as d/x also sets up the folder d.
void file(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  write_file(path, bytes);
}

TEST(FsService, CommandsAnswerTheirValuesAndOsCauses) {
  const auto none = [](const fs::path&) {};
  // The inner lambda captures by copy because it runs long after these parameters are gone.
  // Strings, not char pointers, keep bytes behind a NUL.
  const auto with = [](std::string name, std::string bytes) {
    return [=](const fs::path& d) { file(d / name, bytes); };
  };
  const auto holds = [](std::string name, std::string bytes) {
    return [=](const fs::path& d) { EXPECT_EQ(read_file(d / name), bytes); };
  };
  const auto absent = [](std::string name) {
    return [=](const fs::path& d) { EXPECT_FALSE(present(d / name)); };
  };
  const std::string text = "\xEF\xBB\xBF[{\"text\":\"h\xC3\xA9llo\"}]\r\n";  // a BOM and CRLF stay
  // Nested 100,000 levels deep, this would strain a recursive JSON parser. The expected answer is
  // one JSON string, so the text must come back without being parsed.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');

  // UTF-8 errors give the offset where the bad sequence starts: in "ab\xC3(" the lead byte at 2
  // lacks its continuation, so the answer is 2, not 3. Strings with a NUL inside state their
  // length, or they would end at it. Writing [37,0,255] over the 11 bytes of "old content" must
  // leave exactly three bytes, which shows that the file is truncated. Appending é to "a" gives
  // three bytes too, as é takes two.
  const std::vector<FsCase> cases = {
      {"read text as it is", with("a.qvn", text), "read_text_file", R"({"path":"$T/a.qvn"})", Json(text)},
      {"read a missing file", none, "read_text_file", R"({"path":"$T/none.qvn"})", {},
       "read failed for path $T/none.qvn: No such file or directory (os error 2)"},
      {"read a folder", none, "read_text_file", R"({"path":"$T"})", {},
       "read failed for path $T: Is a directory (os error 21)"},
      {"truncated sequence", with("b", "ab\xC3("), "read_text_file", R"({"path":"$T/b"})", {},
       "read failed for path $T/b: the file is not valid UTF-8 text (invalid byte at offset 2)"},
      {"overlong form", with("b", "\xC0\xAF"), "read_text_file", R"({"path":"$T/b"})", {},
       "read failed for path $T/b: the file is not valid UTF-8 text (invalid byte at offset 0)"},
      {"surrogate", with("b", "ok\xED\xA0\x80"), "read_text_file", R"({"path":"$T/b"})", {},
       "read failed for path $T/b: the file is not valid UTF-8 text (invalid byte at offset 2)"},
      {"past U+10FFFF", with("b", "\xF4\x90\x80\x80"), "read_text_file", R"({"path":"$T/b"})", {},
       "read failed for path $T/b: the file is not valid UTF-8 text (invalid byte at offset 0)"},
      {"four-byte emoji", with("b", "\xF0\x9F\x98\x80"), "read_text_file", R"({"path":"$T/b"})",
       Json("\xF0\x9F\x98\x80")},
      {"a deeply nested document is only text to the host", with("deep.qvn", deep), "read_text_file",
       R"({"path":"$T/deep.qvn"})", Json(deep)},
      {"read bytes", with("p.pdf", std::string("\0\xFF\n", 3)), "read_file", R"({"path":"$T/p.pdf"})",
       Json::array({0, 255, 10})},

      {"write a new text file", none, "write_text_file", R"({"path":"$T/n.qvn","data":"[]"})", Json(nullptr), "",
       holds("n.qvn", "[]")},
      {"write truncates", with("n.qvn", "[1,2,3]"), "write_text_file", R"({"path":"$T/n.qvn","data":"[]"})",
       Json(nullptr), "", holds("n.qvn", "[]")},
      {"write appends", with("n.txt", "a"), "write_text_file",
       R"({"path":"$T/n.txt","data":"é","options":{"append":true}})", Json(nullptr), "", holds("n.txt", "a\xC3\xA9")},
      {"write without create", none, "write_text_file",
       R"({"path":"$T/n.txt","data":"x","options":{"create":false}})", {},
       "write failed for path $T/n.txt: No such file or directory (os error 2)", absent("n.txt")},
      {"write into a missing folder", none, "write_text_file", R"({"path":"$T/no/n.txt","data":"x"})", {},
       "write failed for path $T/no/n.txt: No such file or directory (os error 2)"},
      {"write bytes", with("p.pdf", "old content"), "write_file", R"({"path":"$T/p.pdf","data":[37,0,255]})",
       Json(nullptr), "", holds("p.pdf", std::string("%\0\xFF", 3))},

      {"exists", with("e", ""), "exists", R"({"path":"$T/e"})", Json(true)},
      {"does not exist", none, "exists", R"({"path":"$T/none"})", Json(false)},

      {"remove a file", with("r", "x"), "remove", R"({"path":"$T/r"})", Json(nullptr), "", absent("r")},
      {"remove a missing file", none, "remove", R"({"path":"$T/r"})", {},
       "remove failed for path $T/r: No such file or directory (os error 2)"},
      {"remove a full folder", with("d/x", "x"), "remove", R"({"path":"$T/d"})", {},
       "remove failed for path $T/d: Directory not empty (os error 39)", holds("d/x", "x")},
      {"remove a folder recursively", with("d/x", "x"), "remove", R"({"path":"$T/d","options":{"recursive":true}})",
       Json(nullptr), "", absent("d")},

      {"rename replaces", [](const fs::path& d) {
         // The target exists already, so the rename has to replace it rather than fail.
         file(d / "a.tmp", "new");
         file(d / "a.pdf", "old");
       }, "rename",
       R"({"oldPath":"$T/a.tmp","newPath":"$T/a.pdf"})", Json(nullptr), "",
       [](const fs::path& d) {
         EXPECT_EQ(read_file(d / "a.pdf"), "new");
         EXPECT_FALSE(present(d / "a.tmp"));
       }},
      {"rename a missing file", none, "rename", R"({"oldPath":"$T/a","newPath":"$T/b"})", {},
       "rename failed for path $T/a to $T/b: No such file or directory (os error 2)"},

      {"create empties", with("c", "content"), "create", R"({"path":"$T/c"})", Json(nullptr), "", holds("c", "")},
      {"create in a missing folder", none, "create", R"({"path":"$T/no/c"})", {},
       "create failed for path $T/no/c: No such file or directory (os error 2)"},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so names such as a.qvn or n.txt can be reused without one case
    // seeing another's files.
    TempFolder dir;
    c.arrange(dir.path());
    Result<Json> result = fs_command(c.command, Json::parse(expand(c.args, dir.path())));
    if (c.value) {
      // Must come before value(), which needs a successful result. A failed ASSERT leaves the
      // test, so the later cases do not run.
      ASSERT_TRUE(result.ok()) << result.error();
      EXPECT_EQ(result.value(), *c.value);
    } else {
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.error(), expand(c.error, dir.path()));
    }
    // Runs after failures as well: a write with create set to false must not leave n.txt behind.
    if (c.check) c.check(dir.path());
  }
}

// A key that is absent and one that is null get different texts: missing data is a "missing
// required key", null data is "expected a string, found null". Null arguments count as having no
// keys. In [1,256] the 1 passes and the message names 256, the first element out of range. Wrong
// numbers are quoted by value, wrong strings by type.
TEST(FsService, MissingOrMistypedArgumentsAnswerAClearText) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"read_text_file", R"({})",
       "invalid args `path` for command `read_text_file`: command read_text_file missing required key path"},
      {"exists", R"(null)", "invalid args `path` for command `exists`: command exists missing required key path"},
      {"read_file", R"({"path":5})", "invalid args `path` for command `read_file`: expected a string, found 5"},
      {"remove", R"({"path":"/tmp/x\u0000y"})",
       "invalid args `path` for command `remove`: path contains a NUL character"},
      {"write_text_file", R"({"path":"/nowhere/x","data":null})",
       "invalid args `data` for command `write_text_file`: expected a string, found null"},
      {"write_text_file", R"({"path":"/nowhere/x","data":"","options":"yes"})",
       "invalid args `options` for command `write_text_file`: expected an object, found string"},
      {"write_text_file", R"({"path":"/nowhere/x","data":"","options":{"append":1}})",
       "invalid args `options` for command `write_text_file`: expected a boolean for `append`, found 1"},
      {"write_file", R"({"path":"/nowhere/x"})",
       "invalid args `data` for command `write_file`: command write_file missing required key data"},
      {"write_file", R"({"path":"/nowhere/x","data":[1,256]})",
       "invalid args `data` for command `write_file`: expected an array of numbers from 0 to 255, found 256"},
      {"write_file", R"({"path":"/nowhere/x","data":[-1]})",
       "invalid args `data` for command `write_file`: expected an array of numbers from 0 to 255, found -1"},
      {"write_file", R"({"path":"/nowhere/x","data":[1.5]})",
       "invalid args `data` for command `write_file`: expected an array of numbers from 0 to 255, found 1.5"},
      {"write_file", R"({"path":"/nowhere/x","data":"AAEC"})",
       "invalid args `data` for command `write_file`: expected an array of numbers from 0 to 255, found string"},
      {"rename", R"({"oldPath":"/a"})",
       "invalid args `newPath` for command `rename`: command rename missing required key newPath"},
      {"open", R"({"path":"/a"})", "Command plugin:fs|open not found"},
      {"mkdir", R"({"path":"/a"})", "Command plugin:fs|mkdir not found"},
  };
  for (const auto& [command, args, error] : cases) {
    Result<Json> result = fs_command(command, Json::parse(args));
    ASSERT_FALSE(result.ok()) << command << " " << args;
    EXPECT_EQ(result.error(), error);
  }
  // The write cases point below /nowhere; its absence shows that none of them created the folder.
  EXPECT_FALSE(present("/nowhere"));
}

TEST(FsService, APathHoldingNulIsRefusedAndTheShorterPathLeftAlone) {
  // Cut at the NUL, each of these paths names the victim ($V) or its folder.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"read_text_file", "path", R"({"path":"$V\u0000x"})"},
      {"read_file", "path", R"({"path":"$V\u0000x"})"},
      {"exists", "path", R"({"path":"$V\u0000x"})"},
      {"write_text_file", "path", R"({"path":"$V\u0000x","data":"lost"})"},
      {"write_file", "path", R"({"path":"$V\u0000x","data":[108,111,115,116]})"},
      {"create", "path", R"({"path":"$V\u0000x"})"},
      {"remove", "path", R"({"path":"$V\u0000x"})"},
      {"remove", "path", R"({"path":"$T\u0000x","options":{"recursive":true}})"},
      {"rename", "oldPath", R"({"oldPath":"$V\u0000x","newPath":"$T/moved"})"},
      {"rename", "newPath", R"({"oldPath":"$T/other","newPath":"$V\u0000x"})"},
  };
  for (const auto& [command, key, args] : cases) {
    SCOPED_TRACE(command + " " + args);
    TempFolder dir;
    const std::string victim = dir / "victim.qvn";
    write_file(victim, "[kept]");
    // The source of the last rename. Its unchanged content shows that the move did not happen.
    write_file(dir / "other", "other");
    std::string text = expand(args, dir.path());
    // $T is already replaced here. The search restarts at the beginning each time, so the victim's
    // path must not contain $V.
    for (auto at = text.find("$V"); at != std::string::npos; at = text.find("$V")) text.replace(at, 2, victim);
    const Json parsed = Json::parse(text);

    Result<Json> result = fs_command(command, parsed);

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "invalid args `" + key + "` for command `" + command + "`: path contains a NUL character");
    EXPECT_EQ(read_file(victim), "[kept]");
    EXPECT_EQ(read_file(dir / "other"), "other");
    // Exactly the two files written above remain, so no "moved" file and none with a cut or
    // altered name has appeared.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  }
}

// A plain open of a FIFO blocks until the other end is opened. Reads are refused for the file
// type, while writes report error 6, which a non-blocking open for writing gives when nobody
// reads.
TEST(FsService, FifosAreRefusedWithoutWaitingForAWriterOrReader) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"read_text_file", R"({"path":"$T/fifo"})", "read failed for path $T/fifo: not a regular file"},
      {"read_file", R"({"path":"$T/fifo"})", "read failed for path $T/fifo: not a regular file"},
      {"write_text_file", R"({"path":"$T/fifo","data":"x"})",
       "write failed for path $T/fifo: No such device or address (os error 6)"},
      {"write_file", R"({"path":"$T/fifo","data":[1],"options":{"append":true}})",
       "write failed for path $T/fifo: No such device or address (os error 6)"},
  };
  for (const auto& [command, args, error] : cases) {
    SCOPED_TRACE(command);
    TempFolder dir;
    // Declared after the folder, so it is destroyed first and its guard thread has ended before
    // the folder is deleted.
    IdleFifo fifo(dir.path() / "fifo");
    Result<Json> result = fs_command(command, Json::parse(expand(args, dir.path())));
    // Looked at before the result: once the guard has opened the FIFO, the answer no longer tells
    // how the command behaves alone.
    EXPECT_FALSE(fifo.fired()) << "the call waited on the FIFO";
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), expand(error, dir.path()));
    // The refused write must not have replaced the FIFO with a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo.path()));
  }
  // Nor is a device a file to read.
  Result<Json> device = fs_command("read_text_file", Json{{"path", "/dev/zero"}});
  // /dev/zero never reaches an end, so reading it to the end would not return; the type has to be
  // checked before the first read.
  ASSERT_FALSE(device.ok());
  EXPECT_EQ(device.error(), "read failed for path /dev/zero: not a regular file");
}

}  // namespace
}  // namespace quorvane::test
