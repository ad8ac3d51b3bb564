#pragma once
// Small POSIX file helpers shared by the writers of the host: the operating
// system's cause text, an owning descriptor, complete writes and folder sync.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace quorvane::shell::files {

// "No such file or directory (os error 2)"; safe from any thread.
std::string os_cause(int error_number);

// Paths reach the system as C strings: one holding a NUL would name another file.
inline bool has_nul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

// The cause used when a path holds a NUL character.
inline constexpr std::string_view kNulInPath = "path contains a NUL character";

// The cause used when a file to read is a FIFO, a socket or a device.
inline constexpr std::string_view kNotRegularFile = "not a regular file";

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  ~Fd();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  // Closes now; 0 or the errno of close.
  int close();

 private:
  int fd_ = -1;
};

// Opens a file for reading only when it is a regular file, so that a FIFO, a
// socket or a device can never hold the caller: the open does not wait
// (O_NONBLOCK, cleared once fstat shows a regular file). 0 or the errno; a
// folder gives EISDIR, any other kind kNotRegular.
inline constexpr int kNotRegular = -1;
int open_regular(const std::string& path, Fd& fd);

// The cause text of an open_regular or read_all failure.
std::string read_cause(int error);

// Reads from fd to its end, appending to out; 0 or errno.
int read_all(int fd, std::string& out);

// Opens for writing like open(2) with these flags and mode, without waiting
// for a reader when the path is a FIFO (that fails with ENXIO). 0 or errno.
int open_for_writing(const std::string& path, int flags, mode_t mode, Fd& fd);

// Writes every byte (partial writes and EINTR are retried); 0 or errno.
int write_all(int fd, std::string_view bytes);

// Makes a rename or a new entry in this folder durable; 0 or errno.
int sync_folder(const std::string& folder);

// Replaces path as a whole: "<path>.tmp" with this mode is written, synchronised
// and renamed over path, then the folder is synchronised. On failure the
// temporary file is removed and path is unchanged. 0 or errno.
int replace_file(const std::string& path, std::string_view bytes, mode_t mode);

}  // namespace quorvane::shell::files
