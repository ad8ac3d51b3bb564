#pragma once
// The settings-store service "store": live JSON stores by plain file name in
// the application's data folder, shared with the host's own readers. A change
// is written about 100 ms after the last one (atomically, mode 0600), and
// whatever is still unwritten at exit; a store that never changed writes nothing.
//
// Every command takes {path} (a plain file name such as "configuration.json");
// get, set, has and delete also take {key}, set takes {value}.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "shell/application.hpp"
#include "shell/store/save_scheduler.hpp"
#include "shell/store/settings_file.hpp"

namespace quorvane::shell {

class StoreService final : public Service {
 public:
  // Stores in the application's data folder, written through the main loop.
  StoreService();
  // Stores in folder, timed and written through the given scheduler.
  StoreService(std::filesystem::path folder, std::unique_ptr<store::SaveScheduler> scheduler);
  ~StoreService() override;

  Result<void> setup(Application& app) override;
  bool handle(Application& app, const CallPtr& call, std::string_view command) override;
  void cleanup(Application& app) override { flush(); }

  using Done = std::function<void(Result<Json>)>;
  // Runs one command; false when there is no such command. done is called
  // once, at once or (save) from the background.
  bool run(std::string_view command, const Json& args, Done done);
  // Drops the pending delayed writes and writes every changed store now.
  void flush();

  const std::shared_ptr<store::SettingsStores>& stores() const { return stores_; }

 private:
  void schedule_save(const std::string& file_name);

  std::shared_ptr<store::SettingsStores> stores_;
  std::unique_ptr<store::SaveScheduler> scheduler_;
};

// The stored JSON of key in the live store file_name (opened from disk when
// no one has opened it yet), or nothing when it is absent or unreadable.
// Any thread; the store service must be registered.
std::optional<Json> read_setting(AppHandle& app, std::string_view file_name, std::string_view key);
// The same, with the store's error text when it cannot be opened (nothing is logged).
Result<std::optional<Json>> try_read_setting(AppHandle& app, std::string_view file_name, std::string_view key);

}  // namespace quorvane::shell
