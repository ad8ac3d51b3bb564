#pragma once
// Arguments of the dialog commands, and the extension rule of save dialogs.
#include <optional>
#include <string>
#include <vector>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::shell::dialogs {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot; "*" matches every file
};

// open {filters?, multiple?, directory?, defaultPath?, title?};
// save {filters?, defaultPath?, title?}. null counts as absent.
struct FileDialogOptions {
  std::vector<FileFilter> filters;
  bool multiple = false;
  bool directory = false;
  std::optional<std::string> default_path;
  std::optional<std::string> title;
};

enum class MessageKind { Info, Warning, Error };

// ask / confirm / message {message, title?, kind?, okLabel?, cancelLabel?};
// kind is "info" (the default), "warning" or "error".
struct MessageOptions {
  std::string message;
  std::optional<std::string> title;
  MessageKind kind = MessageKind::Info;
  std::optional<std::string> ok_label;
  std::optional<std::string> cancel_label;
};

Result<FileDialogOptions> file_dialog_options(const Json& args);
Result<MessageOptions> message_options(const Json& args);

// The path with the filter's first extension added when its file name has
// none ("list" -> "list.qvn", "list." -> "list.qvn", ".notes" -> ".notes.qvn";
// "list.QVN" and "notes.txt" stay). A name has an extension when a dot that is
// neither its first nor its last character is followed by text without blanks.
// No filter, or an extension "*", adds nothing.
std::string with_filter_extension(const std::string& path, const FileFilter* filter);

}  // namespace quorvane::shell::dialogs
