// Any bytes as the settings file: a JSON object loads as it is and saves back
// to a file that loads to the same object; anything else is moved aside and
// the store starts empty.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "check.hpp"
#include "shell/json.hpp"
#include "shell/store/settings_file.hpp"

namespace quorvane::fuzz {
namespace {

namespace fs = std::filesystem;

// Set once at start-up and shared by the runs. check_settings expects it to be empty when it
// begins, so both of its ways out remove the file they leave behind.
fs::path folder;

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& file, std::string_view bytes) {
  // The stream is a temporary that closes at the end of this statement, so the bytes are written
  // out before the store loads the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file moved aside, if any, and nothing else beside the settings file.
std::optional<fs::path> moved_aside(const fs::path& file) {
  std::optional<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path() == file) continue;
    check(entry.path().filename().string().starts_with(file.filename().string() + ".corrupt-"),
          "only a moved-aside copy lies beside the settings file", entry.path().string());
    // Tested before the assignment, so a second copy finds the first one already held.
    check(!aside, "one file at most is moved aside");
    aside = entry.path();
  }
  return aside;
}

void check_settings(std::string_view bytes) {
  const fs::path file = folder / "configuration.json";
  write_file(file, bytes);
  auto loaded = shell::store::SettingsStore::load(file);
  check(static_cast<bool>(loaded), "a readable settings file loads", loaded ? "" : loaded.error());
  // The store is reached through loaded, which has to stay alive as long as this reference is
  // used.
  auto& store = *loaded.value();
  const Json expected = parse_json(bytes);
  const auto aside = moved_aside(file);

  // Covers valid JSON of another kind, such as "[1]", as well as input that does not parse to an
  // object.
  if (!expected.is_object()) {
    check(store.length() == 0, "a store from a file that is not an object starts empty");
    check(aside && !fs::exists(file), "a file that is not an object is moved aside");
    check(read_file(*aside) == bytes, "the moved-aside copy keeps every byte");
    fs::remove(*aside);
    return;
  }
  check(!aside && read_file(file) == bytes, "a sound settings file is left as it is");
  Json held = Json::object();
  for (const auto& [key, value] : store.entries()) held[key] = value;
  check(held == expected, "the store holds the file's object");

  // The input may already have a "fuzz" key. Setting it here and in the expected object below
  // overwrites it in both, so the comparison still holds.
  store.set("fuzz", Json::array({1, "two"}));
  auto saved = store.save();
  check(static_cast<bool>(saved), "the store saves", saved ? "" : saved.error());
  struct stat st {};
  // The mask drops the file type bits and leaves the permissions: reading and writing for the
  // owner, nothing for others.
  check(::stat(file.c_str(), &st) == 0 && (st.st_mode & 0777) == 0600, "the settings file is private");
  Json written = expected;
  written["fuzz"] = Json::array({1, "two"});
  // Compares parsed values rather than bytes, since the saved text may be laid out differently
  // from the input.
  check(parse_json(read_file(file)) == written, "what is saved loads to what the store held");
  // moved_aside also fails on an entry with an unexpected name, so a leftover temporary file would
  // be caught here as well.
  check(!moved_aside(file), "a save leaves nothing beside the file");
  fs::remove(file);
}

}  // namespace
}  // namespace quorvane::fuzz

// libFuzzer calls this once before the first input, so the folder is ready for check_settings.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "quorvane-fuzz-settings-XXXXXX").string();
  // mkdtemp replaces the X characters in place, which is why the pattern is a writable string and
  // is used as the folder's name afterwards.
  if (!::mkdtemp(pattern.data())) std::abort();
  quorvane::fuzz::folder = pattern;
  // Exit handlers run on a normal exit; a run that aborts leaves its folder behind.
  std::atexit([] { fs::remove_all(quorvane::fuzz::folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  quorvane::fuzz::check_settings(quorvane::fuzz::as_text(data, size));
  return 0;
}
