#pragma once
// Replaces a file as a whole: the content goes to a temporary file beside it
// ("<path>.tmp", or a shorter name where that one would not fit), is
// synchronised, and is renamed over the target. Until the rename the old file
// is intact; after it the new one is complete. Writes of one file, whatever
// the spelling of its path, take turns (they share the temporary name);
// different files may be written from different threads at once.
//
// A file without write permission is not replaced. Given the stamp of the
// version the caller last read or wrote, a file that another program has
// changed since is kept beside it (kept_copy.hpp) before ours replaces it.
#include <optional>
#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace quorvane::commands::file_operations {

struct Written {
  std::string stamp;                     // the file as now written (disk_stamp.hpp)
  std::optional<std::string> kept_copy;  // where another program's version was kept
};

// last_seen: the stamp the caller last saw; none or "" checks nothing.
Result<Written> atomic_write(const std::string& file_path, const std::string& content,
                             const std::optional<std::string>& last_seen = std::nullopt);

// The path without its last component, or none for the empty path and the
// root folder. "a" gives "", "/a" gives "/", "/a/b/" and "/a/./b" give "/a".
std::optional<std::string> parent_directory(std::string_view path);

// A document being opened: our temporary file of it that an interrupted write
// left behind is removed (a regular file only, never during a write of it),
// and the stamp of the file as it is now is answered; read the file after it.
std::string open_document(const std::string& file_path);

}  // namespace quorvane::commands::file_operations
