#pragma once
// One version of a file on disk, as a text the page keeps and hands back: its
// device, inode, size and modification time. Another program's save changes
// at least one of them; "" stands for no file.
#include <sys/stat.h>

#include <string>

namespace quorvane::commands::file_operations {

std::string disk_stamp(const struct stat& st);

// The stamp of the file at the path now, links followed; "" when there is none.
std::string disk_stamp_of(const std::string& path);

}  // namespace quorvane::commands::file_operations
