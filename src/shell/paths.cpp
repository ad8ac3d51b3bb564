#include "shell/paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quorvane::shell {
namespace {
std::filesystem::path home() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}
std::filesystem::path base(const char* variable, const char* fallback) {
  const char* v = std::getenv(variable);
  if (v && *v == '/') return v;
  return home() / fallback;
}
}  // namespace

std::filesystem::path data_folder(const std::string& identifier) {
  return base("XDG_DATA_HOME", ".local/share") / identifier;
}

std::filesystem::path log_folder(const std::string& identifier) {
  return base("XDG_STATE_HOME", ".local/state") / identifier / "logs";
}

const std::filesystem::path& program_file() {
  // After an update /proc/self/exe names the replaced file, so it is read once.
  static const std::filesystem::path file = [] {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
  }();
  return file;
}

}  // namespace quorvane::shell
