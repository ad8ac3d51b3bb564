// Document paths and file URLs from outside: the lines of the input are the
// launching folder and the arguments, or the URLs of an open request.
#include <glib.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/debug_form.hpp"
#include "app/document_args.hpp"
#include "app/types.hpp"
#include "app/utf8.hpp"
#include "check.hpp"
#include "fake_app_handle.hpp"
#include "file_handler/document_path.hpp"
#include "file_handler/file_handler.hpp"
#include "file_handler/url_path.hpp"

namespace quorvane::fuzz {
namespace {

// Splits on '\n' and yields at least one line, even for empty input, so check_arguments may take
// front() unguarded. A trailing newline adds an empty last line: "a\n" gives "a" and "".
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const auto end = text.find('\n');
    // On the last line end is npos, and substr then takes the rest of the text.
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

// A quoted form stays one line of text.
void check_quoted(std::string_view text) {
  const std::string quoted = app::quoted_form(text);
  check(g_utf8_validate(quoted.data(), static_cast<gssize>(quoted.size()), nullptr), "the quoted form is UTF-8", quoted);
  // The loop variable is unsigned so that bytes from 0x80 up, which UTF-8 text needs, compare as
  // large values; as a signed char they would be negative and fail the 0x20 test.
  for (unsigned char c : quoted) check(c >= 0x20 && c != 0x7f, "the quoted form holds no control character", quoted);
  // The size test keeps a lone quote character from counting as both the opening and the closing
  // one.
  check(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"', "the quoted form is quoted", quoted);
}

// What may be handed on as a document: absolute, valid UTF-8, a document name.
void check_document(const std::string& path, std::string_view what) {
  check(app::is_valid_utf8(path), what, app::quoted_form(path));
  check(path.starts_with('/'), what, app::quoted_form(path));
}

// Matches whole "." and ".." segments that follow a slash: "/a/../b" and "/a/.." count, "/.hidden"
// and "/..a" do not. A relative path starting with "./" is not matched, so the caller puts "/" in
// front first.
bool has_dot_segment(std::string_view path) {
  for (std::string_view segment : {"/./", "/../"})
    if (path.find(segment) != std::string_view::npos) return true;
  return path.ends_with("/.") || path.ends_with("/..");
}

// The file URL of a path: every byte but the unreserved ones and "/" escaped.
std::string file_url(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    // "%" is escaped like other reserved bytes, so a path holding the text "%41" becomes "%2541"
    // and decodes back to "%41", not to "A". The ASCII test does not depend on the locale.
    if (g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      // High half first, then the low half: byte 0xE6 gives index 14 and then 6, so "%E6". An
      // unsigned byte keeps both indexes within 0 to 15.
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// Runs one open request against a fresh fake app, so the emitted events and the stored path can
// come from this request alone. Both must agree: either a path is stored and announced, or neither
// happens.
void check_open_request(const std::vector<std::string>& urls) {
  testing::FakeAppHandle app;
  app.states.manage(std::make_shared<app::AppState>());
  file_handler::handle_opened_urls(app, urls);
  // Taking empties the slot, so the result is held once and serves both the empty and the
  // announced case.
  const auto stored = app.state<app::AppState>().take();
  check(app.emitted.size() <= 1, "one document at most is announced per request");
  if (app.emitted.empty()) {
    check(!stored, "nothing is stored without an announcement");
    return;
  }
  const Json& payload = app.emitted.front().payload;
  check(payload.is_string(), "the announcement carries a path");
  const std::string path = payload.get<std::string>();
  check_document(path, "an announced document path is absolute UTF-8");
  check(file_handler::is_document_path(path), "only document paths are announced", app::quoted_form(path));
  // stored is optional; an announcement without a stored path fails here too, because an empty
  // optional equals no string.
  check(stored == path, "the announced path is the stored one", app::quoted_form(path));
  (void)payload.dump();  // the page receives it as JSON text
}

// Reads the same lines in two ways. For a second launch the first line is the folder and the rest
// are arguments: "/home\na.qvn" gives the folder "/home" and one argument. For the first launch
// the whole list is the command line, its first line standing for the program path as well as the
// folder.
void check_arguments(const std::vector<std::string>& lines) {
  const std::string& cwd = lines.front();
  const std::vector<std::string> args(lines.begin() + 1, lines.end());
  for (const auto& path : app::second_launch_document_paths(args, cwd)) {
    check_document(path, "a handed-over document path is absolute UTF-8");
    check(path.ends_with(".qvn"), "a handed-over document path names a document", app::quoted_form(path));
  }
  const auto kept = app::setup_document_paths(lines, cwd);
  // With n lines at most n - 1 may be kept, so a single line, being the program path, must give an
  // empty list.
  check(kept.size() < lines.size(), "the program path is never a document");
  for (const auto& path : kept) check_document(path, "a command-line document path is absolute UTF-8");
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace quorvane;
  const auto lines = fuzz::lines_of(fuzz::as_text(data, size));
  for (const auto& line : lines) {
    fuzz::check_quoted(line);
    if (auto path = file_handler::url_to_path(line)) {
      fuzz::check(path->starts_with('/'), "a URL converts to an absolute path", app::quoted_form(*path));
      fuzz::check(path->find('\0') == std::string::npos, "a converted path holds no NUL", app::quoted_form(*path));
    }
    if (file_handler::is_document_path(line)) {
      const auto ext = file_handler::extension(line);
      fuzz::check(ext && ext->size() == 3, "a document path has a three-letter extension", app::quoted_form(line));
    }
    // The file URL of an absolute path converts back to that path.
    const std::string path = "/" + line;
    // A NUL cannot survive, as shown by the check on converted paths above. Dot segments are left
    // out because URL rules let a parser fold them: "/a/../b" may come back as "/b".
    if (path.find('\0') == std::string::npos && !fuzz::has_dot_segment(path)) {
      const auto back = file_handler::url_to_path(fuzz::file_url(path));
      fuzz::check(back == path, "a file URL converts back to its path",
                  fuzz::file_url(path) + "\n=> " + (back ? app::quoted_form(*back) : "nothing"));
    }
  }
  fuzz::check_open_request(lines);
  fuzz::check_arguments(lines);
  return 0;
}
