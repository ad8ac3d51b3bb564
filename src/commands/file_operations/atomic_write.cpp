#include "commands/file_operations/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "commands/file_operations/atomic_write_texts.hpp"
#include "commands/file_operations/file_turns.hpp"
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

Error failed(std::string message) {
  log::error(kLogTarget, cat(kFailurePrefix, message));
  return fail(std::move(message));
}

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
  return ::fchmod(fd, st.st_mode & 0777) == 0 ? 0 : errno;
}

int write_and_sync(files::Fd& fd, const std::string& target, const std::string& content) {
  if (int err = keep_permissions(target, fd.get())) return err;
  if (int err = files::write_all(fd.get(), content)) return err;
  if (::fsync(fd.get()) != 0) return errno;
  return fd.close();
}

}  // namespace

namespace {

struct Span {
  std::size_t start, length;
};

// Components: runs between slashes, empty runs and "." dropped, except a
// leading "." of a relative path.
std::vector<Span> components(std::string_view path) {
  std::vector<Span> parts;
  const bool rooted = !path.empty() && path.front() == '/';
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t start = i;
    while (i < path.size() && path[i] != '/') ++i;
    std::string_view part = path.substr(start, i - start);
    if (part.empty()) continue;
    if (part == "." && !(start == 0 && !rooted)) continue;
    parts.push_back({start, i - start});
  }
  return parts;
}

FileTurns& file_turns() {
  static FileTurns turns;
  return turns;
}

}  // namespace

std::optional<std::string> parent_directory(std::string_view path) {
  const std::vector<Span> parts = components(path);
  const bool rooted = !path.empty() && path.front() == '/';
  if (parts.empty()) return std::nullopt;
  if (parts.size() == 1) return rooted ? std::string("/") : std::string();
  const Span& before_last = parts[parts.size() - 2];
  return std::string(path.substr(0, before_last.start + before_last.length));
}

Result<void> atomic_write(const std::string& file_path, const std::string& content) {
  log::info(kLogTarget, kStarting);
  log::debug(kLogTarget, cat(kTargetFile, file_path));
  log::debug(kLogTarget, cat(kContentSize, std::to_string(content.size()), kBytes));

  const std::optional<std::string> parent = parent_directory(file_path);
  if (!parent) return failed(std::string(kNoParent));
  struct stat parent_stat {};
  if (files::has_nul(*parent) || ::stat(parent->c_str(), &parent_stat) != 0) {
    return failed(cat(kParentMissing, *parent));
  }
  // Other spellings of this file share its temporary file: they wait.
  const Span name = components(file_path).back();
  FileTurns::Turn turn = file_turns().take(
      {parent_stat.st_dev, parent_stat.st_ino, file_path.substr(name.start, name.length)});

  const std::string temporary = cat(file_path, kTemporarySuffix);
  log::debug(kLogTarget, cat(kTemporaryFile, temporary));
  log::debug(kLogTarget, kStep1);
  if (files::has_nul(temporary)) return failed(cat(kCreateFailed, temporary, ": ", files::kNulInPath));
  // O_NOFOLLOW: a link planted at the temporary name must not redirect the
  // write into another file.
  files::Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (!fd.valid()) return failed(cat(kCreateFailed, temporary, ": ", files::os_cause(errno)));
  log::debug(kLogTarget, kCreated);

  log::debug(kLogTarget, kStep2);
  if (int err = write_and_sync(fd, file_path, content)) {
    Error result = failed(cat(kWriteFailed, files::os_cause(err)));
    clean_up(temporary);
    fd.close();
    return result;
  }
  log::info(kLogTarget, kWritten);

  log::debug(kLogTarget, kStep3);
  if (::rename(temporary.c_str(), file_path.c_str()) != 0) {
    Error result = failed(cat(kRenameFailed, temporary, kRenameTo, file_path, ": ", files::os_cause(errno)));
    log::error(kLogTarget, kTargetUnchanged);
    clean_up(temporary);
    return result;
  }
  if (int err = files::sync_folder(*parent)) {
    log::warn(kLogTarget, cat(kFolderSyncFailed, *parent, ": ", files::os_cause(err)));
  }
  log::info(kLogTarget, kRenamed);
  log::info(kLogTarget, kCompleted);

  log::debug(kLogTarget, kStatistics);
  struct stat final_stat {};
  if (::stat(file_path.c_str(), &final_stat) == 0) {
    const auto size = static_cast<std::uintmax_t>(final_stat.st_size);
    log::debug(kLogTarget, cat(kFinalSize, std::to_string(size), kBytes));
    if (size == content.size()) log::debug(kLogTarget, kIntegrity);
  } else {
    log::debug(kLogTarget, cat(kNoMetadata, files::os_cause(errno)));
  }
  return {};
}

}  // namespace quorvane::commands::file_operations
