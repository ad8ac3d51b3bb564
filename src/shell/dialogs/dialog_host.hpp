#pragma once
// What shows the dialogs: the desktop's own, or the test seam's answers. Each
// request is answered once, on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/dialogs/dialog_options.hpp"
#include "shell/result.hpp"

namespace quorvane::shell::dialogs {

enum class ChooserAction { Open, OpenFolder, Save };

struct ChooserRequest {
  ChooserAction action = ChooserAction::Open;
  FileDialogOptions options;
};

struct Chosen {
  std::vector<std::string> paths;       // empty: cancelled
  std::optional<std::size_t> filter;    // index of the filter the user left selected
};

enum class Buttons { OkCancel, YesNo, Ok };

struct QuestionRequest {
  MessageOptions options;
  Buttons buttons = Buttons::OkCancel;
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  virtual void choose(const ChooserRequest& request, std::function<void(Result<Chosen>)> answer) = 0;
  // true: the affirmative button; false: the other one, or the dialog was closed.
  virtual void question(const QuestionRequest& request, std::function<void(Result<bool>)> answer) = 0;
};

}  // namespace quorvane::shell::dialogs
