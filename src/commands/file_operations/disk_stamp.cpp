/*
 * Formats a stat result as "device:inode:size:seconds.nanoseconds", so that two versions of a file
 * compare as plain strings.
 */
#include "commands/file_operations/disk_stamp.hpp"

#include <cstdio>

namespace quorvane::commands::file_operations {

std::string disk_stamp(const struct stat& st) {
  char text[128];
  std::snprintf(text, sizeof text, "%llu:%llu:%lld:%lld.%09ld", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
  return text;
}

std::string disk_stamp_of(const std::string& path) {
  struct stat st {};
  // Every failure of stat gives "", a folder that may not be searched as well as a missing file.
  if (::stat(path.c_str(), &st) != 0) return {};
  return disk_stamp(st);
}

}  // namespace quorvane::commands::file_operations
