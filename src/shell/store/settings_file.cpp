/*
 * Keeps settings as a JSON object in memory and writes it to disk on request. SettingsStore::load
 * reads the file, or starts empty when it is missing or invalid; changes then only mark the store
 * dirty and raise its generation, and save writes a dirty store out. mutex_ guards the data, while
 * save_mutex_ lets one save or reload run at a time and is taken first. SettingsStores hands out
 * one shared store per file name and saves them all together.
 */
#include "shell/store/settings_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "shell/files/posix_file.hpp"
#include "shell/log.hpp"

namespace quorvane::shell::store {
namespace {

using namespace text;

constexpr mode_t kFileMode = 0600;

std::string utc_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return stamp;
}

// Uses lstat so that a link whose target is gone also counts as taken.
bool path_taken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Moves an unreadable settings file out of the way without replacing an
// earlier moved-aside copy.
void move_aside(const std::string& file) {
  const std::string base = file + std::string(kCorruptInfix) + utc_stamp();
  std::string aside = base;
  // The stamp has a resolution of one second, so a second copy within that second gets "-2" at its
  // end, the next "-3".
  for (int n = 2; path_taken(aside); ++n) aside = base + "-" + std::to_string(n);
  if (::rename(file.c_str(), aside.c_str()) == 0) {
    log::warn(kLogTarget, std::string(kMovedAside) + file + std::string(kArrow) + aside);
  } else {
    log::error(kLogTarget, std::string(kMoveAsideFailed) + file + ": " + files::os_cause(errno));
  }
}

// missing tells an absent file from an empty one, since both return empty bytes without an error.
Result<std::string> read_whole(const std::string& file, bool& missing) {
  missing = false;
  files::Fd fd;
  std::string bytes;
  int err = files::open_regular(file, fd);
  if (err == ENOENT) {
    missing = true;
    return bytes;
  }
  // A FIFO, a socket, a device or a folder is someone's: it stays where it is.
  if (err == files::kNotRegular || err == EISDIR) log::warn(kLogTarget, std::string(kNotRegularLeft) + file);
  if (!err) err = files::read_all(fd.get(), bytes);
  if (err) return fail(std::string(kReadFailed) + file + ": " + files::read_cause(err));
  return bytes;
}

// The object held by the file: empty when the file is missing or invalid.
Result<Json> read_store_file(const std::filesystem::path& path) {
  const std::string file = path.string();
  if (files::has_nul(file)) return fail(std::string(kReadFailed) + file + ": " + std::string(files::kNulInPath));
  bool missing = false;
  Result<std::string> bytes = read_whole(file, missing);
  if (!bytes) return fail(bytes.error());
  if (missing) return Json::object();
  Json data = parse_json(bytes.value());
  // Valid JSON that is not an object, such as an array, is moved aside too, as the store works
  // with keys. A read error returns earlier and leaves the file in place.
  if (data.is_object()) return data;
  move_aside(file);
  return Json::object();
}

// Accepts a single path component only, so that joining it to the folder cannot lead out of that
// folder.
bool plain_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         !files::has_nul(name);
}

}  // namespace

SettingsStore::SettingsStore(Tag, std::filesystem::path file, Json data)
    : file_(std::move(file)), data_(std::move(data)) {}

Result<std::shared_ptr<SettingsStore>> SettingsStore::load(std::filesystem::path file) {
  Result<Json> data = read_store_file(file);
  if (!data) return fail(data.error());
  return std::make_shared<SettingsStore>(Tag{}, std::move(file), std::move(data.value()));
}

// The caller holds mutex_. The generation lets save notice a change made during its write.
void SettingsStore::changed() {
  dirty_ = true;
  ++generation_;
}

std::optional<Json> SettingsStore::get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return *it;
}

void SettingsStore::set(const std::string& key, Json value) {
  std::lock_guard lock(mutex_);
  auto it = data_.find(key);
  // Setting an equal value leaves the store clean, so it causes no write.
  if (it != data_.end() && *it == value) return;
  data_[key] = std::move(value);
  changed();
}

bool SettingsStore::has(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return data_.contains(key);
}

bool SettingsStore::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = data_.find(key);
  if (it == data_.end()) return false;
  data_.erase(it);
  changed();
  return true;
}

std::vector<std::string> SettingsStore::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(data_.size());
  for (auto it = data_.begin(); it != data_.end(); ++it) out.push_back(it.key());
  return out;
}

std::vector<Json> SettingsStore::values() const {
  std::lock_guard lock(mutex_);
  std::vector<Json> out;
  out.reserve(data_.size());
  for (const Json& value : data_) out.push_back(value);
  return out;
}

std::vector<std::pair<std::string, Json>> SettingsStore::entries() const {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<std::string, Json>> out;
  out.reserve(data_.size());
  for (auto it = data_.begin(); it != data_.end(); ++it) out.emplace_back(it.key(), it.value());
  return out;
}

std::size_t SettingsStore::length() const {
  std::lock_guard lock(mutex_);
  return data_.size();
}

void SettingsStore::clear() {
  std::lock_guard lock(mutex_);
  if (data_.empty()) return;
  data_ = Json::object();
  changed();
}

void SettingsStore::reset() { clear(); }

Result<void> SettingsStore::reload() {
  std::lock_guard save_lock(save_mutex_);
  // The file is read without mutex_, so readers are not held up. If reading fails, the data and
  // the dirty flag stay as they were; otherwise the file's content replaces unsaved changes.
  Result<Json> data = read_store_file(file_);
  if (!data) return fail(data.error());
  std::lock_guard lock(mutex_);
  data_ = std::move(data.value());
  dirty_ = false;
  ++generation_;
  return {};
}

bool SettingsStore::dirty() const {
  std::lock_guard lock(mutex_);
  return dirty_;
}

Result<void> SettingsStore::save() {
  // Held for the whole save, so two saves cannot write out of order and leave older text in the
  // file. mutex_ is held only to copy the text and later to clear the flag, which keeps get and
  // set usable during the write.
  std::lock_guard save_lock(save_mutex_);
  std::string text;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    if (!dirty_) return {};
    // With the replace handler, invalid UTF-8 in a string becomes the replacement character
    // instead of making dump throw.
    text = data_.dump(2, ' ', false, Json::error_handler_t::replace);
    generation = generation_;
  }
  const std::string file = file_.string();
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (ec) return fail(std::string(kWriteFailed) + file + ": " + files::os_cause(ec.value()));
  if (int err = files::replace_file(file, text, kFileMode)) {
    return fail(std::string(kWriteFailed) + file + ": " + files::os_cause(err));
  }
  // If the text was taken at generation 5 and a set raised it to 6 meanwhile, dirty_ stays true.
  // The early returns above also leave it true, so a failed save can be repeated.
  std::lock_guard lock(mutex_);
  // A change made while the file was written stays pending for the next save.
  if (generation_ == generation) dirty_ = false;
  return {};
}

SettingsStores::SettingsStores(std::filesystem::path folder) : folder_(std::move(folder)) {}

Result<std::shared_ptr<SettingsStore>> SettingsStores::open(std::string_view file_name) {
  if (!plain_file_name(file_name)) return fail(std::string(kInvalidName) + std::string(file_name));
  std::lock_guard lock(mutex_);
  // The lock is held across the lookup and the load, so two callers opening the same name get the
  // same store, not two that overwrite each other's file. A failed load is not kept, and the next
  // open tries again.
  if (auto it = stores_.find(file_name); it != stores_.end()) return it->second;
  Result<std::shared_ptr<SettingsStore>> store = SettingsStore::load(folder_ / std::string(file_name));
  if (store) stores_.emplace(std::string(file_name), store.value());
  return store;
}

std::shared_ptr<SettingsStore> SettingsStores::find(std::string_view file_name) const {
  std::lock_guard lock(mutex_);
  auto it = stores_.find(file_name);
  return it == stores_.end() ? nullptr : it->second;
}

// Copies the shared pointers so that callers can do slow work on the stores, such as saving,
// without holding the lock that open and find need.
std::vector<std::shared_ptr<SettingsStore>> SettingsStores::snapshot() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<SettingsStore>> out;
  for (const auto& [name, store] : stores_) out.push_back(store);
  return out;
}

bool SettingsStores::dirty() const {
  for (const auto& store : snapshot()) {
    if (store->dirty()) return true;
  }
  return false;
}

// Goes on after a failure, so one unwritable file does not keep the others from being saved; the
// errors are joined with "; ".
Result<void> SettingsStores::save_all() {
  std::string failures;
  for (const auto& store : snapshot()) {
    Result<void> saved = store->save();
    if (saved) continue;
    if (!failures.empty()) failures += "; ";
    failures += saved.error();
  }
  if (!failures.empty()) return fail(failures);
  return {};
}

}  // namespace quorvane::shell::store
