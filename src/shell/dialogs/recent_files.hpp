#pragma once
// The desktop's recent files as the dialogs leave them: a chosen document is
// recorded under the path the dialog answers, with its document type. The
// chooser records on its own the name as it was typed, before the save flow
// added the extension, and with the type it guesses; those entries are put
// right.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/context.hpp"

namespace quorvane::shell::dialogs {

struct RecentEntry {
  std::string path;
  std::string mime_type;
  bool operator==(const RecentEntry&) const = default;
};

// What one choice asks of the recent files: the entry to hold, and a path whose
// entry goes (the typed name, when the extension was added and no such file exists).
struct RecentFix {
  std::optional<RecentEntry> keep;
  std::optional<std::string> drop;
  bool operator==(const RecentFix&) const = default;
};

// The fix for `path`, typed as `typed`; empty for a path of no document type
// (ASCII case of the extension ignored).
RecentFix recent_fix(const std::string& path, const std::string& typed, const std::vector<DocumentType>& types);

class RecentFiles {
 public:
  explicit RecentFiles(std::vector<DocumentType> types) : types_(std::move(types)) {}
  virtual ~RecentFiles() = default;

  // The user chose `path`; the chooser answered `typed`.
  void chosen(const std::string& path, const std::string& typed) {
    RecentFix fix = recent_fix(path, typed, types_);
    if (fix.keep || fix.drop) apply(fix);
  }

 protected:
  virtual void apply(const RecentFix& fix) = 0;

 private:
  std::vector<DocumentType> types_;
};

}  // namespace quorvane::shell::dialogs
