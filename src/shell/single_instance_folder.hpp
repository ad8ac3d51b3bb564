#pragma once
// The private folder of the single-instance socket: $XDG_RUNTIME_DIR/<identifier>/,
// or <temporary folder>/<identifier>-<uid>/ without a runtime folder.
#include <filesystem>
#include <string>
#include <vector>

#include "shell/result.hpp"

namespace quorvane::shell {

inline constexpr const char* kInstanceSocketName = "instance.sock";
inline constexpr const char* kInstanceLockName = "instance.lock";

struct InstanceFolder {
  std::filesystem::path path;
  // What was put right on the way, for the log.
  std::vector<std::string> repairs;
};

// Where the folder lies for this identifier and environment.
std::filesystem::path instance_folder_path(const std::string& identifier);

// The folder, created 0700 when missing. What is this user's own is put right:
// a symbolic link or a file in its place is removed (never followed) and the
// folder made; a folder open to others is made 0700 again and the socket and
// lock left in it by other users removed. Anything of another user is refused.
Result<InstanceFolder> instance_folder(const std::string& identifier);

}  // namespace quorvane::shell
