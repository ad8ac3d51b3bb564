/*
 * Carries the settings-store commands over to live stores and decides when each store is written
 * to disk. A call goes through handle into run, which opens the store, applies a function from the
 * command table and schedules a delayed save if the store is dirty afterwards. Delayed saves and
 * the save command both end in the scheduler's background, while flush writes directly. setup must
 * come before run, as the stores and the scheduler may be unset until then; it also shares the
 * stores with the application, where the two reading functions find them.
 */
#include "shell/services/store_service.hpp"

#include <array>

#include "shell/log.hpp"
#include "shell/paths.hpp"
#include "shell/services/command_table.hpp"
#include "shell/timing.hpp"

namespace quorvane::shell {
namespace {

using store::SettingsStore;
using StorePtr = std::shared_ptr<SettingsStore>;

// Has nothing left to do, because run opens the store before it calls any function of the table.
Result<Json> load(SettingsStore&, const Json&) { return Json(nullptr); }

Result<Json> get(SettingsStore& s, const Json& args) {
  auto key = string_arg(args, "key");
  if (!key) return fail(key.error());
  // An absent key and a key stored as null both answer null, so a page cannot tell them apart from
  // this answer.
  return s.get(key.value()).value_or(Json(nullptr));
}

Result<Json> set(SettingsStore& s, const Json& args) {
  auto key = string_arg(args, "key");
  if (!key) return fail(key.error());
  auto value = args.find("value");
  // Only an absent "value" is an error; an explicit null is passed to the store like any other
  // value.
  if (value == args.end()) return fail("missing required key value");
  s.set(key.value(), *value);
  return Json(nullptr);
}

Result<Json> has(SettingsStore& s, const Json& args) {
  auto key = string_arg(args, "key");
  if (!key) return fail(key.error());
  return Json(s.has(key.value()));
}

Result<Json> remove(SettingsStore& s, const Json& args) {
  auto key = string_arg(args, "key");
  if (!key) return fail(key.error());
  return Json(s.remove(key.value()));
}

Result<Json> keys(SettingsStore& s, const Json&) { return Json(s.keys()); }
Result<Json> values(SettingsStore& s, const Json&) { return Json(s.values()); }

Result<Json> entries(SettingsStore& s, const Json&) {
  Json out = Json::array();
  // Pairs keep key and value together: an entry "a" with value 1 is answered as ["a", 1] inside
  // the outer array.
  for (auto& [key, value] : s.entries()) out.push_back(Json::array({key, std::move(value)}));
  return out;
}

Result<Json> length(SettingsStore& s, const Json&) { return Json(s.length()); }

Result<Json> clear(SettingsStore& s, const Json&) {
  s.clear();
  return Json(nullptr);
}

Result<Json> reset(SettingsStore& s, const Json&) {
  s.reset();
  return Json(nullptr);
}

Result<Json> reload(SettingsStore& s, const Json&) {
  auto done = s.reload();
  if (!done) return fail(done.error());
  return Json(nullptr);
}

// Commands that act on an open store, opening it first.
struct StoreCommand {
  std::string_view name;
  Result<Json> (*run)(SettingsStore&, const Json&);
};

// get_store and save are not in the table: the first must answer without opening a store, the
// second answers later from the background.
constexpr std::array kStoreCommands{
    StoreCommand{"load", load},       StoreCommand{"get", get},         StoreCommand{"set", set},
    StoreCommand{"has", has},         StoreCommand{"delete", remove},   StoreCommand{"keys", keys},
    StoreCommand{"values", values},   StoreCommand{"entries", entries}, StoreCommand{"length", length},
    StoreCommand{"clear", clear},     StoreCommand{"reset", reset},     StoreCommand{"reload", reload},
};

// The save command and the delayed save share this key, so the scheduler sees the writes of one
// file as belonging together.
std::string save_key(const std::string& file_name) { return "store:" + file_name; }

}  // namespace

StoreService::StoreService() : Service("store") {}

StoreService::StoreService(std::filesystem::path folder, std::unique_ptr<store::SaveScheduler> scheduler)
    : Service("store"),
      stores_(std::make_shared<store::SettingsStores>(std::move(folder))),
      scheduler_(std::move(scheduler)) {}

StoreService::~StoreService() = default;

Result<void> StoreService::setup(Application& app) {
  // What the constructor was given is kept; the defaults fill only what is unset.
  if (!stores_) stores_ = std::make_shared<store::SettingsStores>(data_folder(app.context().identity.identifier));
  if (!scheduler_) scheduler_ = store::main_loop_scheduler(app.runtime());
  app.manage(stores_);
  return {};
}

bool StoreService::handle(Application&, const CallPtr& call, std::string_view command) {
  // The callback holds its own copy of the call pointer, because a save answers after handle has
  // returned.
  return run(command, call->args(), [call](Result<Json> result) {
    if (result) call->resolve(result.value());
    else call->reject(result.error());
  });
}

bool StoreService::run(std::string_view command, const Json& args, Done done) {
  if (command == "get_store") {
    auto path = string_arg(args, "path");
    if (!path) done(fail(path.error()));
    else done(Json(stores_->find(path.value()) != nullptr));
    return true;
  }
  const bool save = command == "save";
  const StoreCommand* entry = nullptr;
  for (const StoreCommand& c : kStoreCommands)
    if (c.name == command) entry = &c;
  // Decided before the path is read, so an unknown command returns false and never calls done.
  if (!entry && !save) return false;

  auto path = string_arg(args, "path");
  if (!path) {
    done(fail(path.error()));
    return true;
  }
  Result<StorePtr> opened = stores_->open(path.value());
  if (!opened) {
    done(fail(opened.error()));
    return true;
  }
  StorePtr store = opened.value();
  if (save) {
    // The task holds the store and done itself, since both are needed after run has returned.
    scheduler_->background(save_key(path.value()), [store, done = std::move(done)] {
      auto saved = store->save();
      if (saved) done(Json(nullptr));
      else done(fail(saved.error()));
    });
    return true;
  }
  Result<Json> result = entry->run(*store, args);
  // Asking the store instead of listing the changing commands covers each table entry: a get on a
  // clean store schedules nothing, a set that leaves it dirty does.
  if (store->dirty()) schedule_save(path.value());
  done(std::move(result));
  return true;
}

void StoreService::schedule_save(const std::string& file_name) {
  // The timer captures this, so the service must still exist when it fires. The store is looked up
  // again at that moment, and the write itself moves on to the background.
  scheduler_->debounce(file_name, timing::store_save_delay, [this, file_name] {
    StorePtr store = stores_->find(file_name);
    if (!store) return;
    scheduler_->background(save_key(file_name), [store] {
      if (auto saved = store->save(); !saved) log::error(store::text::kLogTarget, saved.error());
    });
  });
}

void StoreService::flush() {
  if (!stores_) return;
  // The timers go first, so that none of them starts another write of what save_all is about to
  // write.
  if (scheduler_) scheduler_->cancel_all();
  if (auto saved = stores_->save_all(); !saved) log::error(store::text::kLogTarget, saved.error());
}

std::optional<Json> read_setting(AppHandle& app, std::string_view file_name, std::string_view key) {
  Result<std::optional<Json>> value = try_read_setting(app, file_name, key);
  if (!value) {
    log::warn(store::text::kLogTarget, value.error());
    return std::nullopt;
  }
  return std::move(value.value());
}

Result<std::optional<Json>> try_read_setting(AppHandle& app, std::string_view file_name, std::string_view key) {
  Result<std::shared_ptr<SettingsStore>> store = app.state<store::SettingsStores>().open(file_name);
  if (!store) return fail(store.error());
  return store.value()->get(key);
}

}  // namespace quorvane::shell
