#pragma once
// The file-system service commands the page calls ("plugin:fs|<command>").
// Paths are used as given; one holding a NUL is refused. Reads take only
// regular files (a FIFO or a device is refused, never waited on). Text is
// UTF-8 both ways; bytes travel as arrays of numbers 0..255.
#include <memory>
#include <span>
#include <string_view>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::shell::services {

namespace fs_text {
inline constexpr std::string_view kNotFoundPrefix = "Command plugin:fs|";  // + command
inline constexpr std::string_view kNotFoundSuffix = " not found";
// "invalid args `" + key + "` for command `" + command + "`: " + description
inline constexpr std::string_view kInvalidArgs = "invalid args `";
inline constexpr std::string_view kForCommand = "` for command `";
inline constexpr std::string_view kArgsSeparator = "`: ";
// Descriptions of bad arguments.
inline constexpr std::string_view kMissingKey = "missing required key ";
inline constexpr std::string_view kExpectedString = "expected a string";
inline constexpr std::string_view kExpectedObject = "expected an object";
inline constexpr std::string_view kExpectedBoolean = "expected a boolean";
inline constexpr std::string_view kExpectedBytes = "expected an array of numbers from 0 to 255";
// "<operation> failed for path <path>: <cause>"
inline constexpr std::string_view kFailedForPath = " failed for path ";
inline constexpr std::string_view kRenameTo = " to ";
inline constexpr std::string_view kNotUtf8 = "the file is not valid UTF-8 text (invalid byte at offset ";  // + offset + ")"
}  // namespace fs_text

// Runs one command with its argument object; the result is the command's
// JSON value (null when it has none) or its error text.
Result<Json> fs_command(std::string_view command, const Json& args);

// The commands fs_command answers.
std::span<const std::string_view> fs_command_names();

// Whether the command only reads (it may run beside any other).
bool fs_command_only_reads(std::string_view command);

}  // namespace quorvane::shell::services

namespace quorvane::shell {
class Service;
// The service "fs": the commands that change files run one at a time in
// arrival order; each read runs on its own, so a read that never returns
// holds no other command. Each answers its call from its thread.
std::unique_ptr<Service> make_fs_service();
}  // namespace quorvane::shell
