#pragma once
// Temporary folders, file helpers and a log recorder for the file tests.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/log.hpp"

namespace quorvane::test {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quorvane-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline unsigned mode_of(const fs::path& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

inline bool present(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

struct LogRecord {
  shell::log::Level level;
  std::string target;
  std::string message;
  bool operator==(const LogRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LogRecord& r) {
  return out << "[" << r.target << "][" << shell::log::level_name(r.level) << "] " << r.message;
}

// Captures every log record while it lives.
class LogRecorder {
 public:
  LogRecorder() {
    std::vector<std::unique_ptr<shell::log::Output>> outputs;
    outputs.push_back(std::make_unique<Sink>(this));
    shell::log::configure(std::move(outputs));
  }
  ~LogRecorder() { shell::log::configure({}); }

  std::vector<LogRecord> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  std::vector<std::string> messages(shell::log::Level level) const {
    std::vector<std::string> out;
    for (const auto& r : records()) {
      if (r.level == level) out.push_back(r.message);
    }
    return out;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
  }

 private:
  class Sink final : public shell::log::Output {
   public:
    explicit Sink(LogRecorder* owner) : owner_(owner) {}
    void write(shell::log::Level level, std::string_view target, std::string_view message,
               std::string_view) override {
      std::lock_guard lock(owner_->mutex_);
      owner_->records_.push_back({level, std::string(target), std::string(message)});
    }

   private:
    LogRecorder* owner_;
  };

  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

// A FIFO nobody reads or writes. Should a call still wait on it after the
// bound, the guard opens both of its ends once, so that a waiting reader sees
// its end and a waiting writer gets through: the test then fails instead of
// hanging. fired() tells whether the guard had to.
class IdleFifo {
 public:
  explicit IdleFifo(fs::path path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) std::abort();
    guard_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      if (done_cv_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) return;
      fired_ = true;
      read_end_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
      int write_end = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (write_end >= 0) ::close(write_end);
    });
  }
  ~IdleFifo() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    guard_.join();
    if (read_end_ >= 0) ::close(read_end_);
  }
  const fs::path& path() const { return path_; }
  bool fired() {
    std::lock_guard lock(mutex_);
    return fired_;
  }

 private:
  fs::path path_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  bool fired_ = false;
  int read_end_ = -1;  // kept open for a writer the guard let through
  std::thread guard_;
};

// Sets the file-creation mask for one test.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

}  // namespace quorvane::test
