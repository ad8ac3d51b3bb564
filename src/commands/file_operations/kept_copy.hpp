#pragma once
// Keeps the version of a document that another program wrote, beside it,
// before our own version replaces it.
#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "shell/result.hpp"

namespace quorvane::commands::file_operations {

// Gives the file now at file_path (`found`, as stat saw it) a second name in
// its folder, the kept-copy name with its modification time: a second link,
// or a copy where the file system has no links. Never replaces a file: a
// taken name moves on to the next attempt. Answers the kept path, or the
// failure text.
Result<std::string> keep_other_version(const std::string& file_path, const struct stat& found, std::size_t limit);

}  // namespace quorvane::commands::file_operations
