/*
 * Derives sibling names for a document by pure text work on its path; only name_limit asks the
 * file system. Both builders split off the last component, work out how many bytes their fixed
 * parts need, and cut the document's name to what remains. Lengths are in bytes, as the limit is.
 */
#include "commands/file_operations/file_names.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "commands/file_operations/atomic_write_texts.hpp"

namespace quorvane::commands::file_operations {
namespace {

constexpr std::size_t kDefaultNameLimit = 255;

// The name's first bytes, at most `budget`, never ending inside a UTF-8 sequence.
std::string_view cut(std::string_view name, std::size_t budget) {
  if (name.size() <= budget) return name;
  // name[end] is the first byte left out. While it is a continuation byte the cut would split a
  // character, so it moves back: "aé" is 61 C3 A9, and a budget of 2 steps from A9 to C3 and keeps
  // "a".
  std::size_t end = budget;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

std::string hash_digits(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3u;
  // Sixteen digits and the terminating zero.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

struct Named {
  std::string_view folder;  // up to the name, its slash included
  std::string_view name;
};

Named split(std::string_view path) {
  const std::vector<Span> parts = path_components(path);
  // The empty path and "/" have no component: the whole path counts as folder and the name is
  // empty.
  if (parts.empty()) return {path, {}};
  const Span last = parts.back();
  // Slashes after the name are left out of both views: "/a/b/" gives "/a/" and "b".
  return {path.substr(0, last.start), path.substr(last.start, last.length)};
}

}  // namespace

std::vector<Span> path_components(std::string_view path) {
  std::vector<Span> parts;
  const bool rooted = !path.empty() && path.front() == '/';
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t start = i;
    while (i < path.size() && path[i] != '/') ++i;
    std::string_view part = path.substr(start, i - start);
    if (part.empty()) continue;
    // ".." stays a component like any other, since resolving it as text would be wrong where a
    // folder is a link.
    if (part == "." && !(start == 0 && !rooted)) continue;
    parts.push_back({start, i - start});
  }
  return parts;
}

std::size_t name_limit(const std::string& folder) {
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  // pathconf answers -1 both for an error and for "no limit"; either way the default applies.
  return limit > 0 ? static_cast<std::size_t>(limit) : kDefaultNameLimit;
}

std::string temporary_path(const std::string& file_path, std::size_t limit) {
  const std::string_view suffix = text::kTemporarySuffix;
  const Named named = split(file_path);
  if (named.name.size() + suffix.size() <= limit) return file_path + std::string(suffix);
  // The tail takes 1 + 16 + 4 = 21 bytes. With a limit of 255, names up to 251 bytes get the plain
  // suffix; longer ones keep at most 234 bytes before the tail.
  const std::string tail = "~" + hash_digits(named.name) + std::string(suffix);
  const std::size_t budget = limit > tail.size() ? limit - tail.size() : 0;
  return std::string(named.folder) + std::string(cut(named.name, budget)) + tail;
}

std::string kept_copy_path(const std::string& file_path, std::string_view when, int attempt, std::size_t limit) {
  const Named named = split(file_path);
  std::string mark = std::string(text::kKeptCopyOpen) + std::string(when) + std::string(text::kKeptCopyClose);
  if (attempt > 1) mark += " (" + std::to_string(attempt) + ")";
  const std::size_t dot = named.name.rfind('.');
  std::string_view stem = named.name, extension;
  // A leading dot, as in ".profile", starts a stem, not an extension. The extension is split off
  // only if at least one byte remains for the stem; otherwise it is cut along with the name.
  if (dot != std::string_view::npos && dot > 0 && named.name.size() - dot + mark.size() < limit) {
    stem = named.name.substr(0, dot);
    extension = named.name.substr(dot);
  }
  const std::size_t fixed = mark.size() + extension.size();
  // With a mark of 35 bytes and ".qvn", 39 bytes are fixed, so a limit of 255 leaves 216 for the
  // stem.
  const std::size_t budget = limit > fixed ? limit - fixed : 0;
  return std::string(named.folder) + std::string(cut(stem, budget)) + mark + std::string(extension);
}

}  // namespace quorvane::commands::file_operations
