/*
 * Saves a file under a free name beside it, by hard link where possible and otherwise by copying
 * its bytes. A link costs no copying, and the old content stays reachable through it once
 * file_path is renamed over. Both ways report a taken name as EEXIST, which drives the retry loop.
 */
#include "commands/file_operations/kept_copy.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "commands/file_operations/atomic_write_texts.hpp"
#include "commands/file_operations/file_names.hpp"
#include "shell/files/posix_file.hpp"

namespace quorvane::commands::file_operations {
namespace {

namespace files = shell::files;

constexpr int kAttempts = 100;

// Link failures that mean "this file system has no hard links".
bool no_links(int err) { return err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS; }

// Copies the file into a new file of that name; 0 or errno (EEXIST: the name is taken).
int copy_into(const std::string& source, const std::string& copy, mode_t mode) {
  files::Fd in;
  std::string bytes;
  if (int err = files::open_regular(source, in); err) return err == files::kNotRegular ? EINVAL : err;
  if (int err = files::read_all(in.get(), bytes)) return err;
  // O_EXCL refuses an existing name instead of overwriting it.
  files::Fd out(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode & 0777));
  if (!out.valid()) return errno;
  int err = files::write_all(out.get(), bytes);
  if (!err && ::fsync(out.get()) != 0) err = errno;
  if (!err) err = out.close();
  // A partial copy must not pass for the kept version.
  if (err) ::unlink(copy.c_str());
  return err;
}

std::string modified_at(const struct stat& found) {
  std::tm local{};
  const std::time_t seconds = found.st_mtim.tv_sec;
  ::localtime_r(&seconds, &local);
  char when[32];
  // The time stops at minutes, so two versions from the same minute share a name until the attempt
  // number separates them.
  return std::string(when, std::strftime(when, sizeof when, text::kKeptCopyTime, &local));
}

}  // namespace

Result<std::string> keep_other_version(const std::string& file_path, const struct stat& found, std::size_t limit) {
  const std::string when = modified_at(found);
  std::string kept;
  // Starting as EEXIST lets the loop run once; success or a different error ends it.
  int err = EEXIST;
  for (int attempt = 1; attempt <= kAttempts && err == EEXIST; ++attempt) {
    kept = kept_copy_path(file_path, when, attempt, limit);
    // AT_SYMLINK_FOLLOW links the file behind a symbolic link, not the link itself, which would
    // show the new content later.
    err = ::linkat(AT_FDCWD, file_path.c_str(), AT_FDCWD, kept.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    if (no_links(err)) err = copy_into(file_path, kept, found.st_mode);
  }
  if (err) return fail(std::string(text::kKeepFailed) + kept + ": " + files::os_cause(err));
  return kept;
}

}  // namespace quorvane::commands::file_operations
