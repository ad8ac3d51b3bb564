/*
 * Turns a dialog command into requests to the host and the host's reply into one JSON answer.
 * run_dialog parses the arguments first, so a bad argument is answered with an error before
 * anything is shown. The flows do not block: each passes the host a callback that owns what it
 * needs, including the answer function. A save may go through several rounds of chooser and
 * question before it answers.
 */
#include "shell/dialogs/dialog_flows.hpp"

#include <sys/stat.h>

#include "shell/dialogs/texts.hpp"

namespace quorvane::shell::dialogs {
namespace {

// lstat does not follow links, so a symbolic link whose target is gone still counts as a taken
// name.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string file_name(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

using Recent = std::shared_ptr<RecentFiles>;

void open(const std::shared_ptr<DialogHost>& host, FileDialogOptions options, Answer answer, Recent recent) {
  ChooserRequest request{options.directory ? ChooserAction::OpenFolder : ChooserAction::Open, options};
  const bool multiple = options.multiple;
  const bool files = !options.directory;
  host->choose(request, [multiple, files, recent, answer = std::move(answer)](Result<Chosen> chosen) {
    if (!chosen) return answer(fail(chosen.error()));
    const auto& paths = chosen.value().paths;
    if (paths.empty()) return answer(Json(nullptr));
    // Folders are not recorded. The path goes in twice because an opened file has no separate
    // typed name, unlike in save.
    if (recent && files)
      for (const std::string& path : paths) recent->chosen(path, path);
    if (multiple) return answer(Json(paths));
    answer(Json(paths.front()));
  });
}

// Takes host by value and keeps it in the callbacks, since the flow may need it again for the
// question and for another chooser.
void save(std::shared_ptr<DialogHost> host, FileDialogOptions options, Answer answer, Recent recent) {
  ChooserRequest request{ChooserAction::Save, options};
  host->choose(request, [host, options, recent, answer = std::move(answer)](Result<Chosen> chosen) mutable {
    if (!chosen) return answer(fail(chosen.error()));
    if (chosen.value().paths.empty()) return answer(Json(nullptr));
    const std::string typed = chosen.value().paths.front();
    const auto& filters = options.filters;
    // A host that reports no filter gets the first one; the size check below covers an empty
    // filter list. With extension qvn, a typed /a/list becomes /a/list.qvn.
    const std::size_t index = chosen.value().filter.value_or(0);
    const std::string path = with_filter_extension(typed, index < filters.size() ? &filters[index] : nullptr);
    // Copies answer instead of moving it, because the question's callback below needs it as well.
    auto saved = [recent, typed, path, answer] {
      if (recent) recent->chosen(path, typed);
      answer(Json(path));
    };
    // The chooser confirmed overwriting the typed name only.
    if (path == typed || !exists(path)) return saved();
    // Reached only when the added extension led to a different name that is taken, for example
    // list typed while list.qvn exists.
    QuestionRequest ask{{}, Buttons::OkCancel};
    ask.options.message = std::string(text::kReplacePrefix) + file_name(path) + std::string(text::kReplaceSuffix);
    ask.options.kind = MessageKind::Warning;
    ask.options.ok_label = std::string(text::kReplace);
    host->question(ask, [host, options, path, recent, saved, answer = std::move(answer)](Result<bool> replace) mutable {
      if (!replace) return answer(fail(replace.error()));
      if (replace.value()) return saved();
      // Declined: the chooser opens again at the refused path, and answer moves on to that round,
      // so the page's call stays pending until the user settles or cancels.
      options.default_path = path;
      save(host, std::move(options), std::move(answer), std::move(recent));
    });
  });
}

void question(const std::shared_ptr<DialogHost>& host, Buttons buttons, MessageOptions options, Answer answer) {
  host->question({std::move(options), buttons}, [buttons, answer = std::move(answer)](Result<bool> said) {
    if (!said) return answer(fail(said.error()));
    // A plain message has nothing to decide, so dismissing it by button or by closing gives null
    // either way.
    if (buttons == Buttons::Ok) return answer(Json(nullptr));
    answer(Json(said.value()));
  });
}

}  // namespace

bool run_dialog(std::shared_ptr<DialogHost> host, std::string_view command, const Json& args, Answer answer,
                std::shared_ptr<RecentFiles> recent) {
  if (command == "open" || command == "save") {
    auto options = file_dialog_options(args);
    if (!options) {
      answer(fail(options.error()));
      return true;
    }
    if (command == "open") open(host, std::move(options.value()), std::move(answer), std::move(recent));
    else {
      // A save yields one file, so these two are reset even if the page sent them.
      options.value().multiple = false;
      options.value().directory = false;
      save(std::move(host), std::move(options.value()), std::move(answer), std::move(recent));
    }
    return true;
  }
  Buttons buttons;
  if (command == "ask") buttons = Buttons::YesNo;
  else if (command == "confirm") buttons = Buttons::OkCancel;
  else if (command == "message") buttons = Buttons::Ok;
  else return false;
  auto options = message_options(args);
  if (!options) answer(fail(options.error()));
  else question(host, buttons, std::move(options.value()), std::move(answer));
  return true;
}

}  // namespace quorvane::shell::dialogs
