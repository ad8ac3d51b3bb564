#pragma once
// The names the writer puts beside a document: its temporary file and the
// copy that keeps another program's version. Both fit the file system's name
// limit whatever the document's own name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::commands::file_operations {

struct Span {
  std::size_t start, length;
};

// Components: runs between slashes, empty runs and "." dropped, except a
// leading "." of a relative path.
std::vector<Span> path_components(std::string_view path);

// The longest name the folder's file system takes, in bytes; 255 when it does
// not say.
std::size_t name_limit(const std::string& folder);

// "<path>.tmp" when that name fits the limit; otherwise the name's start, "~",
// 16 hexadecimal digits of a hash of the whole name and ".tmp", in the same
// folder: one name per document, and different documents' names differ.
std::string temporary_path(const std::string& file_path, std::size_t limit);

// "<stem> (changed on disk <when>)<extension>" beside the document, with
// " (n)" before the extension from the second try on; the stem is shortened
// until the name fits the limit.
std::string kept_copy_path(const std::string& file_path, std::string_view when, int attempt, std::size_t limit);

}  // namespace quorvane::commands::file_operations
