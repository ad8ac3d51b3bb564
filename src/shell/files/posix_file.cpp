/*
 * Wraps POSIX calls for opening, reading, writing and replacing files, and reports failure by
 * return code, with 0 for success. Fd owns each descriptor, so early returns close it. The open
 * helpers hand a descriptor to the caller only once every step has succeeded, and replace_file
 * combines the write and sync helpers into one replacement.
 */
#include "shell/files/posix_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvane::shell::files {
namespace {

// strerror_r has two signatures; both overloads below pick the text.
[[maybe_unused]] const char* pick(int result, const char* buffer) { return result == 0 ? buffer : "Unknown error"; }
[[maybe_unused]] const char* pick(const char* result, const char*) { return result; }

}  // namespace

std::string os_cause(int error_number) {
  char buffer[256] = {0};
  // Overload resolution on strerror_r's return type chooses the right pick: an int means the text
  // is in buffer, a pointer is the text itself.
  std::string text = pick(strerror_r(error_number, buffer, sizeof buffer), buffer);
  text += " (os error ";
  text += std::to_string(error_number);
  text += ')';
  return text;
}

Fd& Fd::operator=(Fd&& other) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

Fd::~Fd() { close(); }

int Fd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

int Fd::close() {
  if (fd_ < 0) return 0;
  // Ownership is given up before the system call, so a later close or the destructor cannot close
  // a reused number.
  int fd = release();
  // Linux releases the descriptor even when close reports EINTR: never retry.
  return ::close(fd) == 0 ? 0 : errno;
}

namespace {

// Takes O_NONBLOCK off again: it only kept the open itself from waiting.
int clear_nonblocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) return errno;
  return 0;
}

}  // namespace

int open_regular(const std::string& path, Fd& fd) {
  Fd opened(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!opened.valid()) return errno;
  struct stat st {};
  // The return value is copied from errno before opened is destroyed, so its close cannot change
  // the cause.
  if (::fstat(opened.get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kNotRegular;
  if (int err = clear_nonblocking(opened.get())) return err;
  fd = std::move(opened);
  return 0;
}

std::string read_cause(int error) {
  return error == kNotRegular ? std::string(kNotRegularFile) : os_cause(error);
}

int read_all(int fd, std::string& out) {
  struct stat st {};
  // The size only saves reallocations; the loop still reads until read returns 0, whatever fstat
  // said.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(out.size() + static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

int open_for_writing(const std::string& path, int flags, mode_t mode, Fd& fd) {
  Fd opened(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY, mode));
  if (!opened.valid()) return errno;
  if (int err = clear_nonblocking(opened.get())) return err;
  fd = std::move(opened);
  return 0;
}

int write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // After a partial write of 4 out of 10 bytes, the next call starts at byte 4 with 6 left.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

int sync_folder(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return errno;
  if (::fsync(dir.get()) != 0) return errno;
  return dir.close();
}

int replace_file(const std::string& path, std::string_view bytes, mode_t mode) {
  if (has_nul(path)) return EINVAL;
  const std::string temporary = path + ".tmp";
  Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
  if (!fd.valid()) return errno;
  // open reduces the mode by the umask and ignores it for an existing file; with umask 022, 0666
  // would end as 0644.
  int err = ::fchmod(fd.get(), mode) == 0 ? 0 : errno;
  if (!err) err = write_all(fd.get(), bytes);
  // The data must reach the disk before the rename, or a crash could leave path naming incomplete
  // content.
  if (!err && ::fsync(fd.get()) != 0) err = errno;
  if (!err) err = fd.close();
  if (!err && ::rename(temporary.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temporary.c_str());
    return err;
  }
  const std::string::size_type slash = path.rfind('/');
  // "a.json" gives ".", "/a.json" gives "/" and "/x/a.json" gives "/x".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return sync_folder(folder);
}

}  // namespace quorvane::shell::files
