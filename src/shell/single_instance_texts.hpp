#pragma once
// Texts of the single-instance guard: its log records, the replies on its
// socket, and what a later launch says when it cannot hand over.
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane::shell::single_instance_texts {

inline constexpr std::string_view target = "quorvane::shell::single_instance";

// Replies of the running instance, one line each.
inline constexpr std::string_view reply_taken = "ok";
inline constexpr std::string_view reply_refused_prefix = "refused: ";

// Why a hand-over was refused (sent to the later launch, and logged).
inline constexpr std::string_view unreadable = "the hand-over could not be read";
inline constexpr std::string_view too_slow = "the hand-over did not arrive in time";
inline constexpr std::string_view busy = "too many launches at once";
inline std::string too_long(std::size_t limit) {
  return "the arguments are longer than the " + std::to_string(limit) + " bytes a hand-over may hold";
}

// The later launch's own account, on standard error and in the log.
inline std::string not_handed_over(std::string_view why) {
  return "Quorvane is already running but did not take this launch's arguments (" + std::string(why) +
         "); this launch ends without opening a window";
}
inline constexpr std::string_view no_answer = "the running instance did not answer";
inline constexpr std::string_view closed_without_answer = "the running instance closed the connection without an answer";
inline std::string unexpected_answer(std::string_view answer) {
  return "the running instance answered \"" + std::string(answer.substr(0, 200)) + "\"";
}

// Start-up notes, logged once logging is set up.
inline std::string not_listening(std::string_view why) { return "Not listening for later launches: " + std::string(why); }
inline std::string foreign_entry(const std::filesystem::path& path, uid_t owner) {
  return path.string() + " belongs to user " + std::to_string(owner) + "; it is left alone";
}
inline std::string replaced_entry(const std::filesystem::path& path, bool link) {
  return "Replaced " + path.string() + (link ? " (a symbolic link)" : " (not a folder)") + " with a private folder";
}
inline std::string made_private(const std::filesystem::path& path, unsigned mode) {
  char octal[8];
  std::snprintf(octal, sizeof octal, "%04o", mode);
  return "Made " + path.string() + " private again (its mode was " + octal + ")";
}
inline std::string removed_foreign(const std::filesystem::path& path) {
  return "Removed " + path.string() + ", left by another user while the folder was open";
}
inline std::string removed_stale(const std::filesystem::path& path) {
  return "Removed " + path.string() + ", which stood where the socket goes";
}
inline constexpr std::string_view listener_not_ours = "the listening socket belongs to another user";

// While running.
inline constexpr std::string_view refused_other_user = "Refused a hand-over from another user";
inline std::string dropped(std::string_view why) { return "Dropped a hand-over: " + std::string(why); }
inline std::string stopped(std::string_view why) { return "Stopped listening for later launches: " + std::string(why); }

}  // namespace quorvane::shell::single_instance_texts
