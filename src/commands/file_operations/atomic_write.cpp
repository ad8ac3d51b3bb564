/*
 * Saves a file by writing a temporary file in full and renaming it over the target, so the target
 * holds either the old content or the new. atomic_write() holds a turn for the file throughout,
 * and before the rename it sets aside a version that another program saved meanwhile. It
 * recognises such a version by comparing the file's stamp with the one the caller last saw.
 * open_document() takes the same turn, removes a leftover temporary file and returns the current
 * stamp.
 */
#include "commands/file_operations/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "commands/file_operations/atomic_write_texts.hpp"
#include "commands/file_operations/disk_stamp.hpp"
#include "commands/file_operations/file_names.hpp"
#include "commands/file_operations/file_turns.hpp"
#include "commands/file_operations/kept_copy.hpp"
#include "shell/files/posix_file.hpp"
#include "shell/log.hpp"

namespace quorvane::commands::file_operations {
namespace {

namespace log = shell::log;
namespace files = shell::files;
using namespace text;

template <class... Texts>
std::string cat(const Texts&... texts) {
  std::string out;
  (out.append(texts), ...);
  return out;
}

// Logs the message with a prefix but returns it without, so each failure is logged where it
// arises.
Error failed(std::string message) {
  log::error(kLogTarget, cat(kFailurePrefix, message));
  return fail(std::move(message));
}

// Does nothing when the file is already gone. A failed removal is only logged, so the caller still
// returns the error that led here.
void clean_up(const std::string& temporary) {
  struct stat st {};
  if (::lstat(temporary.c_str(), &st) != 0) return;
  if (::unlink(temporary.c_str()) == 0) {
    log::debug(kLogTarget, cat(kCleanedUp, temporary));
  } else {
    log::error(kLogTarget, cat(kCleanUpFailed, temporary, ": ", files::os_cause(errno)));
  }
}

// The replacement keeps the permission bits of the regular file it replaces;
// a new target keeps the creation mode (0666 less the umask).
int keep_permissions(const std::string& target, int fd) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  // The mask leaves out the file type and the set-id and sticky bits: 0100644 becomes 0644.
  return ::fchmod(fd, st.st_mode & 0777) == 0 ? 0 : errno;
}

// Writes, synchronises and closes; the stamp of the file written is taken
// before it is closed. 0 or errno.
int write_and_sync(files::Fd& fd, const std::string& target, const std::string& content, std::string& stamp) {
  // Done before any content goes in, so the text of a 0600 file is not left readable under the
  // wider creation mode.
  if (int err = keep_permissions(target, fd.get())) return err;
  if (int err = files::write_all(fd.get(), content)) return err;
  // The data must reach the disk before the rename; otherwise a power cut could leave the target's
  // name on an incomplete file.
  if (::fsync(fd.get()) != 0) return errno;
  struct stat written {};
  if (::fstat(fd.get(), &written) != 0) return errno;
  stamp = disk_stamp(written);
  return fd.close();
}

// Root may write any file: a file without a single write bit is read-only all the same.
bool read_only(const std::string& target) {
  struct stat st {};
  if (files::has_nul(target) || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A rename needs write permission on the folder, not on the file, so without this test a
  // read-only file would be replaced. Mode 0444 has no write bit and is refused at once; for 0644
  // the effective user's access decides.
  return (st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0;
}

FileTurns& file_turns() {
  static FileTurns turns;
  return turns;
}

// Other spellings of one file share its temporary file: they wait for each other.
FileTurns::Turn take_turn(const std::string& file_path, const struct stat& parent) {
  // Needs a path with at least one component, which both callers ensure through
  // parent_directory(). The key uses the folder's device and inode, so a path through a link to
  // the folder gets the same turn as the direct one.
  const Span name = path_components(file_path).back();
  return file_turns().take({parent.st_dev, parent.st_ino, file_path.substr(name.start, name.length)});
}

// The file now at the target, when it is not the version the caller last saw.
std::optional<struct stat> changed_since(const std::string& target, const std::optional<std::string>& last_seen) {
  // No stamp, or an empty one such as open_document() returns when it cannot reach the folder,
  // turns the comparison off.
  if (!last_seen || last_seen->empty()) return std::nullopt;
  struct stat now {};
  if (::stat(target.c_str(), &now) != 0 || !S_ISREG(now.st_mode) || disk_stamp(now) == *last_seen) return std::nullopt;
  return now;
}

}  // namespace

// Cuts the path after its second-to-last component: "/a/b.txt" gives "/a", "/b.txt" gives "/" and
// a bare "b.txt" gives an empty string. A path without components has no parent.
std::optional<std::string> parent_directory(std::string_view path) {
  const std::vector<Span> parts = path_components(path);
  const bool rooted = !path.empty() && path.front() == '/';
  if (parts.empty()) return std::nullopt;
  if (parts.size() == 1) return rooted ? std::string("/") : std::string();
  const Span& before_last = parts[parts.size() - 2];
  return std::string(path.substr(0, before_last.start + before_last.length));
}

Result<Written> atomic_write(const std::string& file_path, const std::string& content,
                             const std::optional<std::string>& last_seen) {
  log::info(kLogTarget, kStarting);
  log::debug(kLogTarget, cat(kTargetFile, file_path));
  log::debug(kLogTarget, cat(kContentSize, std::to_string(content.size()), kBytes));

  const std::optional<std::string> parent = parent_directory(file_path);
  if (!parent) return failed(std::string(kNoParent));
  struct stat parent_stat {};
  if (files::has_nul(*parent) || ::stat(parent->c_str(), &parent_stat) != 0) {
    return failed(cat(kParentMissing, *parent));
  }
  // Held until the function returns, so another save of this file in the process cannot touch the
  // temporary file or slip in between the comparison and the rename.
  FileTurns::Turn turn = take_turn(file_path, parent_stat);
  if (read_only(file_path)) return failed(cat(kReadOnly, file_path));

  const std::size_t limit = name_limit(*parent);
  const std::string temporary = temporary_path(file_path, limit);
  log::debug(kLogTarget, cat(kTemporaryFile, temporary));
  log::debug(kLogTarget, kStep1);
  if (files::has_nul(temporary)) return failed(cat(kCreateFailed, temporary, ": ", files::kNulInPath));
  // O_NOFOLLOW: a link planted at the temporary name must not redirect the
  // write into another file.
  files::Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (!fd.valid()) return failed(cat(kCreateFailed, temporary, ": ", files::os_cause(errno)));
  log::debug(kLogTarget, kCreated);

  log::debug(kLogTarget, kStep2);
  Written written;
  if (int err = write_and_sync(fd, file_path, content, written.stamp)) {
    Error result = failed(cat(kWriteFailed, files::os_cause(err)));
    clean_up(temporary);
    fd.close();
    return result;
  }
  log::info(kLogTarget, kWritten);

  // Checked as late as can be: what another program saved is kept before ours replaces it.
  if (std::optional<struct stat> other = changed_since(file_path, last_seen)) {
    Result<std::string> kept = keep_other_version(file_path, *other, limit);
    // Replacing the target now would lose the other program's work, so the save stops with the
    // target untouched.
    if (!kept) {
      Error result = failed(kept.error());
      clean_up(temporary);
      return result;
    }
    log::warn(kLogTarget, cat(kKeptOther, kept.value()));
    written.kept_copy = std::move(kept.value());
  }

  log::debug(kLogTarget, kStep3);
  if (::rename(temporary.c_str(), file_path.c_str()) != 0) {
    // The message is built first, while errno still holds the cause of the failed rename;
    // clean_up() makes system calls of its own.
    Error result = failed(cat(kRenameFailed, temporary, kRenameTo, file_path, ": ", files::os_cause(errno)));
    log::error(kLogTarget, kTargetUnchanged);
    clean_up(temporary);
    // The other version is still in place: the next attempt keeps it again.
    if (written.kept_copy) ::unlink(written.kept_copy->c_str());
    return result;
  }
  // Makes the new directory entry last through a crash. The target is already replaced by now, so
  // a failure is a warning and the save still counts.
  if (int err = files::sync_folder(*parent)) {
    log::warn(kLogTarget, cat(kFolderSyncFailed, *parent, ": ", files::os_cause(err)));
  }
  log::info(kLogTarget, kRenamed);
  log::info(kLogTarget, kCompleted);

  log::debug(kLogTarget, kStatistics);
  struct stat final_stat {};
  // Serves the log alone: neither a failed stat nor a different size changes the result.
  if (::stat(file_path.c_str(), &final_stat) == 0) {
    const auto size = static_cast<std::uintmax_t>(final_stat.st_size);
    log::debug(kLogTarget, cat(kFinalSize, std::to_string(size), kBytes));
    if (size == content.size()) log::debug(kLogTarget, kIntegrity);
  } else {
    log::debug(kLogTarget, cat(kNoMetadata, files::os_cause(errno)));
  }
  return written;
}

std::string open_document(const std::string& file_path) {
  const std::optional<std::string> parent = parent_directory(file_path);
  struct stat parent_stat {};
  if (!parent || files::has_nul(file_path) || ::stat(parent->c_str(), &parent_stat) != 0) return {};
  // Waits for a save in progress in this process, so the temporary file removed below is not one
  // it is still writing.
  FileTurns::Turn turn = take_turn(file_path, parent_stat);
  const std::string temporary = temporary_path(file_path, name_limit(*parent));
  struct stat st {};
  // Only a regular file is removed; a link or folder of that name stays.
  if (::lstat(temporary.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (::unlink(temporary.c_str()) == 0) log::info(kLogTarget, cat(kStaleRemoved, temporary));
    else log::warn(kLogTarget, cat(kStaleRemoveFailed, temporary, ": ", files::os_cause(errno)));
  }
  // Read while the turn is still held, so the stamp cannot fall in the middle of a save by this
  // process.
  return disk_stamp_of(file_path);
}

}  // namespace quorvane::commands::file_operations
