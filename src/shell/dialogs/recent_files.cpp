/*
 * Works out what one chosen document changes in the recent files. The only thing looked up outside
 * the arguments is whether the typed name exists.
 */
#include "shell/dialogs/recent_files.hpp"

#include <sys/stat.h>

#include <algorithm>

namespace quorvane::shell::dialogs {
namespace {

bool exists(const std::string& path) {
  // lstat does not follow links, so a dangling symbolic link at the typed name still counts as
  // existing.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool same_ascii_blind(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

// The extension of the path's file name, without its dot; "" when it has none.
std::string_view extension_of(std::string_view path) {
  auto slash = path.rfind('/');
  std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  auto dot = name.rfind('.');
  // A dot in first place marks a hidden name: ".pdf" gives "", while "a.tar.gz" gives "gz".
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

}  // namespace

RecentFix recent_fix(const std::string& path, const std::string& typed, const std::vector<DocumentType>& types) {
  RecentFix fix;
  const std::string_view extension = extension_of(path);
  auto type = std::ranges::find_if(types, [&](const DocumentType& t) { return same_ascii_blind(t.extension, extension); });
  if (extension.empty() || type == types.end()) return fix;
  fix.keep = RecentEntry{path, type->mime_type};
  // Reached only with a known type, so an entry is dropped only when another is kept.
  if (typed != path && !exists(typed)) fix.drop = typed;
  return fix;
}

}  // namespace quorvane::shell::dialogs
