#pragma once
// Replaces a file as a whole: the content goes to "<path>.tmp" beside it, is
// synchronised, and is renamed over the target. Until the rename the old file
// is intact; after it the new one is complete. Writes of one file, whatever
// the spelling of its path, take turns (they share the temporary name);
// different files may be written from different threads at once.
#include <optional>
#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace quorvane::commands::file_operations {

Result<void> atomic_write(const std::string& file_path, const std::string& content);

// The path without its last component, or none for the empty path and the
// root folder. "a" gives "", "/a" gives "/", "/a/b/" and "/a/./b" give "/a".
std::optional<std::string> parent_directory(std::string_view path);

}  // namespace quorvane::commands::file_operations
