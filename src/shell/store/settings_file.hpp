#pragma once
// Live JSON settings stores, one per file name, shared by every opener in the
// process. A store holds one ordered JSON object; it writes the whole object,
// pretty-printed, only when it changed since it was loaded or last saved.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::shell::store {

namespace text {
inline constexpr std::string_view kLogTarget = "quorvane::shell::store";
inline constexpr std::string_view kMovedAside =
    "⚠️ STORE - Settings file is not a JSON object, moved aside: ";  // + file + kArrow + new name
inline constexpr std::string_view kArrow = " -> ";
inline constexpr std::string_view kMoveAsideFailed =
    "❌ STORE - Unable to move aside the invalid settings file ";  // + file + ": " + cause
inline constexpr std::string_view kNotRegularLeft =
    "⚠️ STORE - Settings file is not a regular file, left in place: ";  // + file
inline constexpr std::string_view kReadFailed = "Unable to read settings file ";    // + file + ": " + cause
inline constexpr std::string_view kWriteFailed = "Unable to write settings file ";  // + file + ": " + cause
inline constexpr std::string_view kInvalidName = "Invalid settings file name: ";     // + name
// The moved-aside copy: the file name, this infix, then the UTC time YYYYMMDD-HHMMSS.
inline constexpr std::string_view kCorruptInfix = ".corrupt-";
}  // namespace text

class SettingsStore {
 public:
  // A missing file gives an empty store and creates nothing. A file that is
  // not a JSON object (or nests too deep) is moved aside (same folder, a
  // ".corrupt-" name with the time) with a warning, and the store starts
  // empty. Something other than a regular file (a FIFO, a folder) is refused
  // at once with a warning and left in place. Other read failures fail.
  static Result<std::shared_ptr<SettingsStore>> load(std::filesystem::path file);

  std::optional<Json> get(std::string_view key) const;
  void set(const std::string& key, Json value);
  bool has(std::string_view key) const;
  // Whether the key was present.
  bool remove(std::string_view key);
  std::vector<std::string> keys() const;
  std::vector<Json> values() const;
  std::vector<std::pair<std::string, Json>> entries() const;
  std::size_t length() const;
  void clear();
  // There are no defaults: a reset empties the store.
  void reset();
  // Replaces the content with the file's, as load does; the store is then clean.
  Result<void> reload();

  // Changed since loaded or last saved.
  bool dirty() const;
  // Writes the whole object atomically, mode 0600, creating the folder; a
  // clean store writes nothing.
  Result<void> save();

  const std::filesystem::path& file() const { return file_; }

 private:
  struct Tag {};

 public:
  SettingsStore(Tag, std::filesystem::path file, Json data);

 private:
  void changed();  // mutex_ held

  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  Json data_;
  bool dirty_ = false;
  std::uint64_t generation_ = 0;
  std::mutex save_mutex_;  // one write of the file at a time
};

// The live stores of one folder, by file name.
class SettingsStores {
 public:
  explicit SettingsStores(std::filesystem::path folder);

  // The live store of that name, loaded on first use. The name is a plain file
  // name inside the folder.
  Result<std::shared_ptr<SettingsStore>> open(std::string_view file_name);
  // The live store of that name if one is open, else null.
  std::shared_ptr<SettingsStore> find(std::string_view file_name) const;

  bool dirty() const;
  // Saves every store; tries all, and fails with the failures joined by "; ".
  Result<void> save_all();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::vector<std::shared_ptr<SettingsStore>> snapshot() const;

  const std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<SettingsStore>, std::less<>> stores_;
};

}  // namespace quorvane::shell::store
