#pragma once
// Writes of one file take turns, however its path is spelled ("a/../doc.qvn",
// "./doc.qvn", a folder reached through a link): the file is named by its
// folder's device and inode and its own name in that folder, not by the text
// of the path. Turns are given in the order they were asked for.
#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace quorvane::commands::file_operations {

struct FileIdentity {
  dev_t folder_device;
  ino_t folder_inode;
  std::string name;
  bool operator<(const FileIdentity& other) const {
    return std::tie(folder_device, folder_inode, name) <
           std::tie(other.folder_device, other.folder_inode, other.name);
  }
};

class FileTurns {
 public:
  // Held while it lives: no other turn of the same file runs meanwhile.
  class Turn {
   public:
    Turn(Turn&& other) noexcept : turns_(other.turns_), file_(std::move(other.file_)) { other.turns_ = nullptr; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    Turn& operator=(Turn&&) = delete;
    ~Turn();

   private:
    friend class FileTurns;
    Turn(FileTurns* turns, FileIdentity file) : turns_(turns), file_(std::move(file)) {}
    FileTurns* turns_;
    FileIdentity file_;
  };

  // Waits until the earlier turns of the file have ended.
  Turn take(FileIdentity file);

 private:
  void end(const FileIdentity& file);

  struct Queue {
    std::uint64_t next_ticket = 0;
    std::uint64_t serving = 0;
  };
  std::mutex mutex_;
  std::condition_variable turn_ended_;
  std::map<FileIdentity, Queue> queues_;
};

}  // namespace quorvane::commands::file_operations
