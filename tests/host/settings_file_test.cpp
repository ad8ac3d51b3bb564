/*
 * Checks the JSON settings store on real files in temporary folders: opening through the registry,
 * changing values in memory, and saving. A change marks the store dirty, a save writes the file
 * and makes it clean, and a clean store writes nothing. The tests also fix what happens to content
 * that is not a JSON object, to paths that are not regular files, and to names that are not plain
 * file names. The last one runs writers, a reader and a saver on one store at once.
 */
#include "shell/store/settings_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <regex>
#include <thread>

#include "files_test_support.hpp"

namespace quorvane::test {
namespace {

using shell::store::SettingsStore;
using shell::store::SettingsStores;
using Level = shell::log::Level;

// A failed open is recorded as a test failure and gives null, with the store's error in the
// message.
std::shared_ptr<SettingsStore> open_store(SettingsStores& stores, std::string_view name = "configuration.json") {
  auto store = stores.open(name);
  EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
  return store.ok() ? store.value() : nullptr;
}

// The struct starts zeroed, so a path that cannot be examined gives 0.
ino_t inode_of(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

TEST(SettingsFile, SavesThePrettyObjectWithMode0600InANewFolder) {
  TempFolder dir;
  // Under this mask a file created with the usual 0666 would end as 0644, so the 0600 checked
  // below has to come from the store itself.
  ScopedUmask mask(022);
  SettingsStores stores(dir.path() / "share/com.quorvane");
  auto store = open_store(stores);
  store->set("showHelp", {{"value", false}});
  store->set("printing", {{"value", {{"mode", "files"}, {"files", {{"tasksPerPage", "2x4"}}}}}});
  // A lone 0xff is not valid UTF-8. The save does not fail on it but writes the replacement
  // character U+FFFD, the bytes EF BF BD in the expected text.
  store->set("recentFiles", {{"value", Json::array({"/a.qvn", std::string("bad \xff byte")})}});
  ASSERT_TRUE(store->dirty());

  ASSERT_TRUE(store->save().ok());

  const fs::path file = dir.path() / "share/com.quorvane/configuration.json";
  EXPECT_EQ(read_file(file),
            "{\n"
            "  \"showHelp\": {\n"
            "    \"value\": false\n"
            "  },\n"
            "  \"printing\": {\n"
            "    \"value\": {\n"
            "      \"mode\": \"files\",\n"
            "      \"files\": {\n"
            "        \"tasksPerPage\": \"2x4\"\n"
            "      }\n"
            "    }\n"
            "  },\n"
            "  \"recentFiles\": {\n"
            "    \"value\": [\n"
            "      \"/a.qvn\",\n"
            "      \"bad \xEF\xBF\xBD byte\"\n"
            "    ]\n"
            "  }\n"
            "}");
  EXPECT_EQ(mode_of(file), 0600u);
  // The temporary name beside the file must be gone once the save has succeeded.
  EXPECT_FALSE(present(file.string() + ".tmp"));
  EXPECT_FALSE(store->dirty());

  // Saved and clean: the next save writes nothing.
  fs::remove(file);
  ASSERT_TRUE(store->save().ok());
  EXPECT_FALSE(present(file));
}

// Dirty means that the content differs, not that a method was called. Removing an absent key,
// clearing an empty store and setting an equal value all leave the store clean, and then even the
// folder is not created.
TEST(SettingsFile, AStoreThatNeverChangedWritesNothing) {
  TempFolder dir;
  {
    SettingsStores stores(dir.path() / "com.quorvane");
    auto store = open_store(stores);
    EXPECT_EQ(store->length(), 0u);
    store->remove("nothing");
    store->clear();
    ASSERT_TRUE(stores.save_all().ok());
    EXPECT_FALSE(present(dir.path() / "com.quorvane"));
  }
  // An existing file, read and set to the values it already holds.
  const std::string text = R"({"showHelp": false, "zzz": {"value": 1}})";
  write_file(dir / "configuration.json", text);
  SettingsStores stores(dir.path());
  auto store = open_store(stores);
  EXPECT_EQ(store->get("showHelp"), Json(false));
  store->set("zzz", {{"value", 1}});
  EXPECT_FALSE(store->dirty());
  ASSERT_TRUE(stores.save_all().ok());
  // The original is compact and on one line. A rewrite would show here as the indented form, even
  // with equal values.
  EXPECT_EQ(read_file(dir / "configuration.json"), text);
}

TEST(SettingsFile, ReplacesTheFileAsAWholeAndKeepsUnknownMembers) {
  TempFolder dir;
  const fs::path file = dir.path() / "configuration.json";
  write_file(file, R"({"zzz":{"value":1},"showHelp":{"value":true}})");
  ::chmod(file.c_str(), 0644);
  const ino_t before = inode_of(file);
  SettingsStores stores(dir.path());
  auto store = open_store(stores);

  store->set("showHelp", {{"value", false}});
  ASSERT_TRUE(stores.save_all().ok());

  // The old file still exists while its replacement is written, so the two cannot share an inode
  // number. An equal number would mean that the file was overwritten in place, where a reader
  // could see half of it.
  EXPECT_NE(inode_of(file), before);
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(Json::parse(read_file(file)), Json::parse(R"({"zzz":{"value":1},"showHelp":{"value":false}})"));
  // A sorted object would put "showHelp" first; the file's own order has to survive the save.
  EXPECT_EQ(Json::parse(read_file(file)).begin().key(), "zzz");
}

TEST(SettingsFile, AFileThatIsNotAJsonObjectIsMovedAside) {
  // Only the shape of the suffix is matched, eight digits, a dash and six digits, since its value
  // changes from run to run.
  const std::regex aside_name(R"(configuration\.json\.corrupt-\d{8}-\d{6})");
  // Nested deeper than the parser's stack would take.
  const std::string deep = R"({"printing":{"value":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}}";
  // The rows cover broken syntax, valid JSON of another type, an empty file, text after the object
  // and invalid UTF-8 inside a string. All of them count as not being an object.
  for (const std::string bytes :
       {"{not json", "[1, 2]", "", "\"text\"", "{\"a\": 1} trailing", "{\"bad\": \"\xff\"}", deep.c_str()}) {
    // The trace is cut to 40 bytes because the nested row is over 200,000 bytes long.
    SCOPED_TRACE(bytes.substr(0, 40));
    TempFolder dir;
    const fs::path file = dir.path() / "configuration.json";
    write_file(file, bytes);
    LogRecorder log;
    SettingsStores stores(dir.path());

    auto store = open_store(stores);

    ASSERT_TRUE(store);
    EXPECT_EQ(store->length(), 0u);
    EXPECT_FALSE(present(file));
    std::vector<fs::path> asides;
    for (const auto& entry : fs::directory_iterator(dir.path())) asides.push_back(entry.path());
    // One entry in the folder means that the file was renamed, not copied, and that opening did
    // not write a fresh one.
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_TRUE(std::regex_match(asides[0].filename().string(), aside_name)) << asides[0];
    // The bytes are kept exactly, so whatever the user had can still be recovered by hand.
    EXPECT_EQ(read_file(asides[0]), bytes);
    const std::vector<LogRecord> expected = {
        {Level::Warn, "quorvane::shell::store",
         "⚠️ STORE - Settings file is not a JSON object, moved aside: " + file.string() + " -> " + asides[0].string()}};
    EXPECT_EQ(log.records(), expected);

    // It keeps saving.
    store->set("showHelp", {{"value", false}});
    ASSERT_TRUE(store->save().ok());
    EXPECT_EQ(Json::parse(read_file(file)), Json::parse(R"({"showHelp":{"value":false}})"));
  }
}

TEST(SettingsFile, ASecondMoveAsideKeepsTheFirstCopy) {
  TempFolder dir;
  const fs::path file = dir.path() / "configuration.json";
  write_file(file, "first");
  ASSERT_TRUE(SettingsStore::load(file).ok());
  write_file(file, "second");
  // The first load moved the file away, so the second write created a new one. The two moves
  // follow closely and may want the same name.
  ASSERT_TRUE(SettingsStore::load(file).ok());
  // Contents are collected, not names: if the second move had replaced the first copy, the set
  // would hold only "second".
  std::set<std::string> kept;
  for (const auto& entry : fs::directory_iterator(dir.path())) kept.insert(read_file(entry.path()));
  EXPECT_EQ(kept, (std::set<std::string>{"first", "second"}));
}

// A directory stands for a file that exists but cannot be read. That is an error and not bad
// content, so it is not moved aside, and the failed store is not registered.
TEST(SettingsFile, AnUnreadableFileFailsAndIsNotKept) {
  TempFolder dir;
  fs::create_directory(dir.path() / "configuration.json");
  SettingsStores stores(dir.path());
  auto store = stores.open("configuration.json");
  ASSERT_FALSE(store.ok());
  EXPECT_EQ(store.error(), "Unable to read settings file " + (dir.path() / "configuration.json").string() +
                               ": Is a directory (os error 21)");
  EXPECT_EQ(stores.find("configuration.json"), nullptr);
  EXPECT_TRUE(fs::is_directory(dir.path() / "configuration.json"));
}

// Opening a FIFO for reading normally blocks until a writer appears, which would hang the program
// at this path. The store has to look at the kind of file without waiting.
TEST(SettingsFile, AFifoIsRefusedAtOnceAndLeftInPlace) {
  TempFolder dir;
  IdleFifo fifo(dir.path() / "configuration.json");
  const fs::path& file = fifo.path();
  LogRecorder log;
  SettingsStores stores(dir.path());

  auto store = stores.open("configuration.json");

  EXPECT_FALSE(fifo.fired()) << "the read waited for a writer";
  ASSERT_FALSE(store.ok());
  EXPECT_EQ(store.error(), "Unable to read settings file " + file.string() + ": not a regular file");
  const std::vector<LogRecord> expected = {
      {Level::Warn, "quorvane::shell::store", "⚠️ STORE - Settings file is not a regular file, left in place: " + file.string()}};
  EXPECT_EQ(log.records(), expected);
  EXPECT_EQ(stores.find("configuration.json"), nullptr);
  EXPECT_TRUE(fs::is_fifo(file));
  // Exactly one entry, the FIFO itself: no copy moved aside and no new settings file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SettingsFile, OperationsKeepTheOrderOfTheFileAndOfInsertion) {
  TempFolder dir;
  write_file(dir / "configuration.json", R"({"b":{"value":1},"a":{"value":2}})");
  SettingsStores stores(dir.path());
  auto store = open_store(stores);

  store->set("c", {{"value", 3}});
  // The file lists "b" before "a", so sorted keys would fail here; a new key goes to the end.
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(store->values(), (std::vector<Json>{{{"value", 1}}, {{"value", 2}}, {{"value", 3}}}));
  EXPECT_EQ(store->entries().front(), (std::pair<std::string, Json>{"b", {{"value", 1}}}));
  EXPECT_EQ(store->length(), 3u);
  EXPECT_TRUE(store->has("a"));
  EXPECT_EQ(store->get("missing"), std::nullopt);

  // The answer tells whether the key was there, so the second call gives false.
  EXPECT_TRUE(store->remove("a"));
  EXPECT_FALSE(store->remove("a"));
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"b", "c"}));

  // reload drops the unsaved change and is clean.
  ASSERT_TRUE(store->reload().ok());
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(store->dirty());

  // Unlike reload, which returns to the file's content, this empties the store and counts as a
  // change, so the next save replaces the file with "{}".
  store->reset();
  EXPECT_EQ(store->length(), 0u);
  EXPECT_TRUE(store->dirty());
  ASSERT_TRUE(store->save().ok());
  EXPECT_EQ(read_file(dir / "configuration.json"), "{}");
}

TEST(SettingsFile, TheRegistryHandsOutOneLiveStorePerName) {
  TempFolder dir;
  SettingsStores stores(dir.path());
  auto first = open_store(stores);
  auto second = open_store(stores);
  // The pointers are compared, not the contents. Two stores for one file would each save their own
  // view and lose the other's changes.
  EXPECT_EQ(first, second);
  EXPECT_EQ(stores.find("configuration.json"), first);
  EXPECT_EQ(stores.find("other.json"), nullptr);

  first->set("updateChannel", {{"value", "beta"}});
  EXPECT_EQ(second->get("updateChannel"), (Json{{"value", "beta"}}));
  EXPECT_TRUE(stores.dirty());
  ASSERT_TRUE(stores.save_all().ok());
  EXPECT_FALSE(stores.dirty());

  // Names that are empty, point to a folder, contain a slash or carry a NUL are refused, so a name
  // cannot lead out of the settings folder. The NUL needs the explicit length 3, or the name would
  // be a plain "a".
  for (const std::string& name : std::vector<std::string>{"", ".", "..", "a/b.json", "/etc/passwd", std::string("a\0b", 3)}) {
    auto refused = stores.open(name);
    ASSERT_FALSE(refused.ok()) << name;
    EXPECT_EQ(refused.error(), "Invalid settings file name: " + name);
  }
}

// Four writers set 200 keys each, all different, so exactly 800 entries must remain; a smaller
// count would mean that a write was lost to another thread.
TEST(SettingsFile, ThreadsReadAndWriteTheLiveStoreWhileItSaves) {
  TempFolder dir;
  SettingsStores stores(dir.path());
  auto store = open_store(stores);
  constexpr int kWriters = 4, kKeys = 200;
  std::atomic<bool> done{false};
  std::atomic<int> reads{0};

  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    // The writer's number is captured by value, because the loop goes on changing w while the
    // thread runs.
    threads.emplace_back([&, w] {
      for (int k = 0; k < kKeys; ++k) store->set("w" + std::to_string(w) + "k" + std::to_string(k), {{"value", k}});
    });
  }
  // do-while: on a busy machine the writers may finish before these threads first run.
  std::thread reader([&] {
    do {
      // The key may not be written yet, which is no error. Once present it can only hold 0, the
      // single value ever set for it.
      if (auto v = store->get("w0k0")) EXPECT_EQ((*v)["value"], 0);
      (void)store->keys();
      ++reads;
    } while (!done);
  });
  std::thread saver([&] {
    // Saves overlap with the writers on purpose, and each one must succeed whatever is being set
    // meanwhile.
    do EXPECT_TRUE(store->save().ok());
    while (!done);
  });
  // The writers are joined before the flag is set, so the reader and the saver keep running for as
  // long as values are written. They can be joined only after the flag, as their loops end on it.
  for (auto& t : threads) t.join();
  done = true;
  reader.join();
  saver.join();

  EXPECT_EQ(store->length(), static_cast<std::size_t>(kWriters * kKeys));
  // The saver's last save may have begun before the last value was set, so one more is needed
  // before the file is compared.
  ASSERT_TRUE(stores.save_all().ok());
  EXPECT_FALSE(store->dirty());
  const Json saved = Json::parse(read_file(dir / "configuration.json"));
  EXPECT_EQ(saved.size(), static_cast<std::size_t>(kWriters * kKeys));
  // The last key of the last writer: w is 3 and k is 199.
  EXPECT_EQ(saved["w3k199"]["value"], 199);
  EXPECT_GT(reads.load(), 0);
}

}  // namespace
}  // namespace quorvane::test
