/*
 * Runs the store commands against a real temporary folder, with a scheduler whose timers fire only
 * when a test asks. Commands go through call and value to the service, a change starts a delayed
 * write in FakeScheduler, and fire, save or flush brings the content to the file. Tests can
 * therefore look at the state before and after a write without waiting. The last test reads the
 * same stores from the host side through read_setting.
 */
#include "shell/services/store_service.hpp"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "fake_app_handle.hpp"
#include "files_test_support.hpp"

namespace quorvane::test {
namespace {

using namespace std::chrono_literals;
using shell::StoreService;

// Timers that fire when the test says so; background tasks run at once.
class FakeScheduler final : public shell::store::SaveScheduler {
 public:
  struct Timer {
    std::chrono::milliseconds delay;
    std::function<void()> fn;
  };
  // Holds one timer per key; the key is the name of the settings file.
  std::map<std::string, Timer> pending;
  int debounces = 0;
  int writes = 0;

  void debounce(const std::string& key, std::chrono::milliseconds delay, std::function<void()> fn) override {
    ++debounces;
    // A new change replaces the waiting timer, as a restarted delay would, while debounces counts
    // each call.
    pending[key] = {delay, std::move(fn)};
  }
  void cancel_all() override { pending.clear(); }
  void background(const std::string&, std::function<void()> task) override {
    ++writes;
    // The task runs on the calling thread, so the file has been written by the time fire returns.
    task();
  }
  void fire(const std::string& key) {
    // The timer is taken out before it runs, so a callback that starts a new delay for the same
    // key does not lose it. A key without a timer makes at throw.
    auto timer = std::move(pending.at(key));
    pending.erase(key);
    timer.fn();
  }
};

class StoreServiceTest : public ::testing::Test {
 protected:
  StoreServiceTest() {
    auto scheduler = std::make_unique<FakeScheduler>();
    // The plain pointer is kept before ownership moves to the service, and is valid only as long
    // as the service holds the scheduler.
    clock = scheduler.get();
    service = std::make_unique<StoreService>(folder.path() / "com.quorvane", std::move(scheduler));
  }

  Result<Json> call(std::string_view command, Json args) {
    // The callback writes to this local by reference, so the service has to answer before run
    // returns; a missing answer is reported as a failure.
    std::optional<Result<Json>> answer;
    if (!args.contains("path")) args["path"] = "configuration.json";
    EXPECT_TRUE(service->run(command, args, [&](Result<Json> r) { answer.emplace(std::move(r)); })) << command;
    EXPECT_TRUE(answer.has_value()) << command << " was not answered";
    return answer ? std::move(*answer) : Result<Json>(fail("unanswered"));
  }

  // For commands that must succeed: an error is reported with its text, and null is returned so
  // that the test can go on.
  Json value(std::string_view command, Json args = Json::object()) {
    auto r = call(command, std::move(args));
    EXPECT_TRUE(r.ok()) << command << ": " << (r.ok() ? "" : r.error());
    return r.ok() ? r.value() : Json();
  }

  fs::path file() const { return folder.path() / "com.quorvane" / "configuration.json"; }

  TempFolder folder;
  FakeScheduler* clock;
  std::unique_ptr<StoreService> service;
};

TEST_F(StoreServiceTest, AChangeIsWrittenOnceTheDelayAfterTheLastChangeHasPassed) {
  // With this umask an ordinary new file would be 0644, so the 0600 expected below has to be set
  // by the service.
  ScopedUmask mask(022);
  value("load");
  EXPECT_TRUE(clock->pending.empty()) << "loading is not a change";

  value("set", {{"key", "showHelp"}, {"value", {{"value", false}}}});
  value("set", {{"key", "updateChannel"}, {"value", {{"value", "beta"}}}});
  // Two changes leave one timer, so both keys go to the file in a single write.
  ASSERT_EQ(clock->pending.size(), 1u);
  EXPECT_EQ(clock->debounces, 2) << "each change restarts the delay";
  EXPECT_EQ(clock->pending.at("configuration.json").delay, 100ms);
  EXPECT_FALSE(present(file()));

  clock->fire("configuration.json");
  EXPECT_EQ(read_file(file()),
            "{\n  \"showHelp\": {\n    \"value\": false\n  },\n  \"updateChannel\": {\n    \"value\": \"beta\"\n  }\n}");
  EXPECT_EQ(mode_of(file()), 0600u);
  EXPECT_EQ(clock->writes, 1);
}

TEST_F(StoreServiceTest, AStoreThatNeverChangedWritesNothingAtExit) {
  EXPECT_EQ(value("load"), nullptr);
  EXPECT_EQ(value("get", {{"key", "showHelp"}}), nullptr);
  value("set", {{"key", "k"}, {"value", 1}});
  value("delete", {{"key", "k"}});  // changed, then back: still written at exit
  service->flush();
  EXPECT_TRUE(present(file()));

  TempFolder other;
  // Has a folder and scheduler of its own, so nothing the first service wrote can show up in the
  // check.
  StoreService untouched(other.path(), std::make_unique<FakeScheduler>());
  untouched.run("load", {{"path", "configuration.json"}}, [](Result<Json>) {});
  untouched.run("keys", {{"path", "configuration.json"}}, [](Result<Json>) {});
  untouched.flush();
  EXPECT_TRUE(fs::is_empty(other.path())) << "no file and no folder";
}

TEST_F(StoreServiceTest, ExitWritesWhatTheDelayHasNotWrittenYet) {
  value("set", {{"key", "recentFiles"}, {"value", {{"value", {"/a.qvn"}}}}});
  service->flush();
  EXPECT_TRUE(clock->pending.empty()) << "the delayed write is dropped";
  EXPECT_EQ(Json::parse(read_file(file())), Json::parse(R"({"recentFiles":{"value":["/a.qvn"]}})"));
}

TEST_F(StoreServiceTest, CommandsAnswerWithTheStoreContent) {
  value("set", {{"key", "a"}, {"value", 1}});
  value("set", {{"key", "b"}, {"value", {{"value", true}}}});
  const std::vector<std::pair<std::string, Json>> cases = {
      {"get", Json::parse(R"({"value":true})")},
      {"has", true},
      {"keys", Json::parse(R"(["a","b"])")},
      {"values", Json::parse(R"([1,{"value":true}])")},
      {"entries", Json::parse(R"([["a",1],["b",{"value":true}]])")},
      {"length", 2},
      {"get_store", true},
  };
  // The same arguments go to every command; those that take no key ignore it.
  for (const auto& [command, expected] : cases) EXPECT_EQ(value(command, {{"key", "b"}}), expected) << command;

  EXPECT_EQ(value("delete", {{"key", "b"}}), true);
  // The answer tells whether there was something to delete, so the second call gives false.
  EXPECT_EQ(value("delete", {{"key", "b"}}), false);
  EXPECT_EQ(value("has", {{"key", "b"}}), false);
  value("clear");
  EXPECT_EQ(value("length"), 0);
  EXPECT_EQ(value("get_store", {{"path", "other.json"}}), false) << "get_store opens nothing";
}

TEST_F(StoreServiceTest, SaveWritesAtOnceAndReloadReadsTheFileBack) {
  value("set", {{"key", "a"}, {"value", 1}});
  // Writes without the timer being fired.
  value("save");
  EXPECT_EQ(Json::parse(read_file(file())), Json::parse(R"({"a":1})"));

  // The file is changed behind the service's back. After the reload a is 2 and c exists, so the
  // content in memory was replaced by the file's.
  write_file(file(), R"({"a":2,"c":3})");
  value("reload");
  EXPECT_EQ(value("entries"), Json::parse(R"([["a",2],["c",3]])"));
}

TEST_F(StoreServiceTest, BadArgumentsAnswerWithTheirTexts) {
  // A name that leads out of the settings folder is refused by its text, before any file is opened
  // under it.
  const std::vector<std::tuple<std::string, Json, std::string>> cases = {
      {"get", {{"path", "configuration.json"}}, "missing required key key"},
      {"set", {{"path", "configuration.json"}, {"key", "a"}}, "missing required key value"},
      {"load", {{"path", 7}}, "invalid type for path, expected a string"},
      {"load", {{"path", "../configuration.json"}}, "Invalid settings file name: ../configuration.json"},
  };
  for (const auto& [command, args, text] : cases) {
    auto r = call(command, args);
    ASSERT_FALSE(r.ok()) << command;
    EXPECT_EQ(r.error(), text);
  }
  // An unknown command makes run return false, unlike bad arguments, which are answered with an
  // error.
  EXPECT_FALSE(service->run("open", {{"path", "configuration.json"}}, [](Result<Json>) {}));
}

TEST_F(StoreServiceTest, HostReadersSeeThePagesWritesAndTheFileBeforeAnyLoad) {
  fs::create_directories(file().parent_path());
  write_file(file(), R"({"userAcceptedErrorReporting":{"value":true}})");
  testing::FakeAppHandle app;
  // Puts the service's stores into the app's registry, so read_setting sees the same content as
  // the commands.
  app.states.manage(service->stores());

  EXPECT_EQ(shell::read_setting(app, "configuration.json", "userAcceptedErrorReporting"),
            Json::parse(R"({"value":true})"));
  value("set", {{"key", "updateChannel"}, {"value", {{"value", "beta"}}}});

  std::optional<Json> seen;
  // Reads from another thread while the write is still waiting for its timer, so the value can
  // only come from memory.
  std::thread reader([&] { seen = shell::read_setting(app, "configuration.json", "updateChannel"); });
  reader.join();
  EXPECT_EQ(seen, Json::parse(R"({"value":"beta"})"));
  EXPECT_EQ(shell::read_setting(app, "configuration.json", "absent"), std::nullopt);
  // An invalid file name gives no value, just as an absent key does.
  EXPECT_EQ(shell::read_setting(app, "../x", "absent"), std::nullopt);
}

}  // namespace
}  // namespace quorvane::test
