#pragma once
// Which command-line arguments name documents, for the program's own command
// line and for the arguments a later launch hands over. Kept paths are made
// absolute against the launching process's working folder.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app {

// The process's working folder, or "" when it cannot be known (it was
// removed): relative document paths are then skipped, never made absolute
// against another folder.
std::string working_folder();

// Not empty, no leading "-", ends exactly with ".qvn".
bool passes_setup_rule(std::string_view argument);

// Longer than 3 bytes and ends exactly with ".qvn".
bool passes_second_launch_rule(std::string_view argument);

// cwd / path for a relative path, the path itself when absolute; lexical only.
std::string absolute_path(std::string_view path, std::string_view cwd);

// The absolute form of a document argument, or nothing (with a warning) when
// the result is not valid UTF-8 or cannot be made absolute.
std::optional<std::string> resolve_document_path(std::string_view argument, std::string_view cwd);

// args[0] is the program's path and is skipped.
std::vector<std::string> setup_document_paths(const std::vector<std::string>& args, std::string_view cwd);

// Every argument is tested, the later launch's program path included.
std::vector<std::string> second_launch_document_paths(const std::vector<std::string>& args,
                                                      std::string_view cwd);

}  // namespace quorvane::app
