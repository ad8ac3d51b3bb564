/*
 * Checks the JSON arguments of the dialog commands and turns them into typed options, and
 * completes file names for save. The small readers share member, which treats an absent key and
 * null alike, so that each caller sees either nothing or a value whose type it must check. Parsing
 * stops at the first bad key and returns that error, so the order of the reads decides which of
 * several errors is reported.
 */
#include "shell/dialogs/dialog_options.hpp"

#include "shell/dialogs/texts.hpp"

namespace quorvane::shell::dialogs {
namespace {

Error mistyped(std::string_view key, std::string_view expected) {
  return fail(std::string(text::kInvalidType) + std::string(key) + std::string(text::kExpected) +
              std::string(expected));
}

// The member, or null when it is absent or null.
const Json* member(const Json& args, const char* key) {
  // Arguments that are not an object count as having no members, so open and save then run with
  // defaults while a message fails for lack of its text.
  if (!args.is_object()) return nullptr;
  auto it = args.find(key);
  return it == args.end() || it->is_null() ? nullptr : &*it;
}

// Keeps absent and empty apart: an absent key gives no value, while an empty string is passed on
// as given.
Result<std::optional<std::string>> optional_text(const Json& args, const char* key) {
  const Json* value = member(args, key);
  if (!value) return std::optional<std::string>();
  if (!value->is_string()) return mistyped(key, "a string");
  return std::optional<std::string>(value->get<std::string>());
}

Result<bool> optional_flag(const Json& args, const char* key) {
  const Json* value = member(args, key);
  if (!value) return false;
  if (!value->is_boolean()) return mistyped(key, "a boolean");
  return value->get<bool>();
}

Result<std::vector<FileFilter>> filters(const Json& args) {
  constexpr std::string_view expected = "an array of {name, extensions}";
  std::vector<FileFilter> out;
  const Json* list = member(args, "filters");
  if (!list) return out;
  if (!list->is_array()) return mistyped("filters", expected);
  for (const Json& item : *list) {
    // Presence is tested before each access because reading a missing key of a const Json object
    // is undefined.
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || !item.contains("extensions") ||
        !item["extensions"].is_array())
      return mistyped("filters", expected);
    FileFilter filter{item["name"].get<std::string>(), {}};
    for (const Json& ext : item["extensions"]) {
      if (!ext.is_string()) return mistyped("filters", expected);
      std::string e = ext.get<std::string>();
      // One leading dot is taken off, so .qvn and qvn mean the same; an entry that is only a dot
      // or empty is dropped. A filter may thus end up with no extensions.
      if (e.starts_with('.')) e.erase(0, 1);
      if (!e.empty()) filter.extensions.push_back(std::move(e));
    }
    out.push_back(std::move(filter));
  }
  return out;
}

// Only the last dot counts: archive.tar.gz is judged by gz. In "v1. final" the text after the dot
// holds a blank, so the name has no extension and one may be added.
bool has_extension(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return false;
  return name.substr(dot + 1).find_first_of(" \t") == std::string_view::npos;
}

}  // namespace

Result<FileDialogOptions> file_dialog_options(const Json& args) {
  FileDialogOptions options;
  auto list = filters(args);
  if (!list) return fail(list.error());
  options.filters = std::move(list.value());
  auto multiple = optional_flag(args, "multiple");
  if (!multiple) return fail(multiple.error());
  options.multiple = multiple.value();
  auto directory = optional_flag(args, "directory");
  if (!directory) return fail(directory.error());
  options.directory = directory.value();
  auto default_path = optional_text(args, "defaultPath");
  if (!default_path) return fail(default_path.error());
  options.default_path = std::move(default_path.value());
  auto title = optional_text(args, "title");
  if (!title) return fail(title.error());
  options.title = std::move(title.value());
  return options;
}

Result<MessageOptions> message_options(const Json& args) {
  MessageOptions options;
  const Json* message = member(args, "message");
  // The one required key; a null message is reported as missing, not as mistyped.
  if (!message) return fail("missing required key message");
  if (!message->is_string()) return mistyped("message", "a string");
  options.message = message->get<std::string>();
  auto title = optional_text(args, "title");
  if (!title) return fail(title.error());
  options.title = std::move(title.value());
  auto kind = optional_text(args, "kind");
  if (!kind) return fail(kind.error());
  // Without a kind the default of MessageOptions stays. The match is exact, so Warning with a
  // capital is refused.
  if (kind.value()) {
    const std::string& k = *kind.value();
    if (k == "info") options.kind = MessageKind::Info;
    else if (k == "warning") options.kind = MessageKind::Warning;
    else if (k == "error") options.kind = MessageKind::Error;
    else return mistyped("kind", "\"info\", \"warning\" or \"error\"");
  }
  auto ok = optional_text(args, "okLabel");
  if (!ok) return fail(ok.error());
  options.ok_label = std::move(ok.value());
  auto cancel = optional_text(args, "cancelLabel");
  if (!cancel) return fail(cancel.error());
  options.cancel_label = std::move(cancel.value());
  return options;
}

std::string with_filter_extension(const std::string& path, const FileFilter* filter) {
  // Only the first extension is looked at: a list that starts with "*" adds nothing even if others
  // follow.
  if (!filter || filter->extensions.empty() || filter->extensions.front() == "*") return path;
  auto slash = path.rfind('/');
  // Cutting off the folders first keeps their dots out of the decision: /a.b/list is judged as
  // list, which has no extension.
  std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.empty() || has_extension(name)) return path;
  std::string out = path;
  // A name that already ends in a dot gets no second one.
  if (!out.ends_with('.')) out += '.';
  return out + filter->extensions.front();
}

}  // namespace quorvane::shell::dialogs
