/*
 * Builds per-user paths from the environment, with the password database as a second source for
 * the home folder, and creates nothing on disk. The data and log folders share one lookup with a
 * fallback below the home folder, while home_folders gathers the different home paths it finds.
 */
#include "shell/paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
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
  // Relative values are ignored, as the XDG rules ask; an empty value fails the same test and gets
  // the fallback.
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

std::vector<std::string> home_folders() {
  std::vector<std::string> homes;
  auto add = [&](std::string home) {
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // Trailing slashes are gone by now, so /home/a/ and /home/a count as one. A bare / is left
    // out, as it would match the start of every absolute path.
    if (home.size() > 1 && std::find(homes.begin(), homes.end(), home) == homes.end()) homes.push_back(home);
  };
  if (const char* home = std::getenv("HOME"); home && *home) add(home);
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && pw.pw_dir) add(pw.pw_dir);
  // The longest first, so that a home inside another is replaced whole.
  std::sort(homes.begin(), homes.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return homes;
}

}  // namespace quorvane::shell
