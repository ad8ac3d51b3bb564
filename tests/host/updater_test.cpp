// The update check and the installation against a real HTTPS server on
// loopback (tests/updates), with keys and a CA made for each suite.
#include <elf.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

#include "commands/updater/endpoint.hpp"
#include "commands/updater/pending_update.hpp"
#include "commands/updater/release_date.hpp"
#include "commands/updater/semver.hpp"
#include "commands/updater/updater.hpp"
#include "fake_app_handle.hpp"
#include "log_capture.hpp"
#include "shell/store/settings_file.hpp"
#include "update_rig.hpp"

namespace quorvane {
namespace {

using commands::updater::PendingUpdate;
using commands::updater::UpdateRecord;
namespace updater = commands::updater;
namespace fs = std::filesystem;

// Calls the version, date and channel functions directly with tables of inputs, then runs whole
// checks and installations against the rig's HTTPS server. In the fixture tests a check stores an
// update in the shared pending slot, an installation takes it out again, and the emitted events
// collect in the application handle. Manifest and routes have to be in place before a call,
// because the updater fetches them during it. The outcome is read from the returned text, the
// slot, the events and the bytes of the program file.
TEST(UpdaterVersions, SemanticPrecedence) {
  struct Row {
    const char* current;
    const char* offered;
    bool newer;
  };
  // Numeric parts compare as numbers, so 1.10.0 is newer than 1.9.0 and beta.10 newer than beta.2.
  // A pre-release comes before its release, a numeric identifier before a textual one (1.3.0-1
  // before 1.3.0-alpha), and build metadata such as +b7 does not make a version newer.
  const Row rows[] = {
      {"1.2.0", "1.2.1", true},          {"1.2.0", "1.2.0", false},
      {"1.2.0", "1.1.9", false},         {"1.9.0", "1.10.0", true},
      {"1.2.0", "1.3.0-beta.1", true},   {"1.3.0-beta.2", "1.3.0-beta.10", true},
      {"1.3.0-beta.9", "1.3.0", true},   {"1.3.0", "1.3.0-beta.9", false},
      {"1.3.0-beta", "1.3.0-beta.1", true}, {"1.3.0-1", "1.3.0-alpha", true},
      {"1.2.0", "1.2.0+b7", false},      {"1.2.0", "v1.2.1", true},
  };
  for (const Row& row : rows) {
    auto current = updater::parse_semver(row.current), offered = updater::parse_semver(row.offered);
    ASSERT_TRUE(current && offered) << row.current << " " << row.offered;
    // The offered version goes first, so a positive result means newer; equal versions give zero
    // and count as not newer.
    EXPECT_EQ(updater::compare(*offered, *current) > 0, row.newer) << row.current << " -> " << row.offered;
  }
  // Exactly three numbers are required, without leading zeros, and a hyphen must be followed by a
  // valid pre-release: both 1.2.3- and 1.2.3-01 are refused.
  for (const char* bad : {"latest", "1.2", "1.2.3.4", "01.2.3", "1.2.3-", "1.2.3-01", "v", ""})
    EXPECT_FALSE(updater::parse_semver(bad)) << bad;
  // The leading v is dropped from the text, while the build metadata is kept even though it has no
  // weight in the comparison.
  EXPECT_EQ(updater::parse_semver("v1.3.0-rc.1+b2")->text(), "1.3.0-rc.1+b2");
}

TEST(UpdaterDates, ManifestDatesInTheAnswersForm) {
  // The output drops the hour's leading zero, trims trailing zeros of the fraction but keeps at
  // least one digit, and writes the offset with seconds: 09:05:03.120+02:00 becomes 9:05:03.12
  // +02:00:00. Lower-case t and z are accepted, and an offset of -00:00 comes out as +00:00:00.
  const std::pair<const char*, const char*> rows[] = {
      {"2025-06-01T12:00:00Z", "2025-06-01 12:00:00.0 +00:00:00"},
      {"2025-06-01T09:05:03.120+02:00", "2025-06-01 9:05:03.12 +02:00:00"},
      {"2025-12-31T00:00:00.000000001-05:30", "2025-12-31 0:00:00.000000001 -05:30:00"},
      {"2024-02-29t23:59:59z", "2024-02-29 23:59:59.0 +00:00:00"},
      {"2025-06-01T12:00:00-00:00", "2025-06-01 12:00:00.0 +00:00:00"},
  };
  for (auto [in, out] : rows) {
    auto date = updater::parse_rfc3339(in);
    ASSERT_TRUE(date) << in;
    EXPECT_EQ(date->text(), out);
  }
  // These mark the edges of the accepted form: ten fraction digits fail where nine pass, a
  // fraction needs at least one digit, the offset is mandatory with a two-digit hour, and 29
  // February is refused in 2025 but accepted above for 2024.
  for (const char* bad : {"2025-06-01", "2025-06-01 12:00:00Z", "2025-02-29T00:00:00Z", "2025-06-01T24:00:00Z",
                          "2025-06-01T12:00:00", "2025-06-01T12:00:00.Z", "2025-06-01T12:00:00.1234567890Z",
                          "2025-06-01T12:00:00+2:00", "yesterday"})
    EXPECT_FALSE(updater::parse_rfc3339(bad)) << bad;
}

TEST(UpdaterChannel, StoredChannelChoosesTheManifest) {
  struct Row {
    const char* stored;  // the configuration.json text
    const char* file;
    bool warned;
  };
  // The channel may be stored bare or under "value", and only the exact text beta selects the beta
  // manifest. Another text, even one differing just in case or by a space, falls back to the
  // stable file with a warning. A missing channel or one that is not a text falls back silently.
  const Row rows[] = {
      {"{}", "darwin-universal.json", false},
      {R"({"updateChannel":{"value":"beta"}})", "beta.darwin-universal.json", false},
      {R"({"updateChannel":"beta"})", "beta.darwin-universal.json", false},
      {R"({"updateChannel":{"value":"stable"}})", "darwin-universal.json", false},
      {R"({"updateChannel":"Beta"})", "darwin-universal.json", true},
      {R"({"updateChannel":{"value":" beta"}})", "darwin-universal.json", true},
      {R"({"updateChannel":"nightly"})", "darwin-universal.json", true},
      {R"({"updateChannel":{"value":1}})", "darwin-universal.json", false},
      {R"({"updateChannel":{}})", "darwin-universal.json", false},
      {R"({"updateChannel":5})", "darwin-universal.json", false},
      {R"({"updateChannel":null})", "darwin-universal.json", false},
  };
  for (const Row& row : rows) {
    test::TempFolder folder;
    test::write_file(folder.path() / "configuration.json", row.stored);
    testing::FakeAppHandle app;
    app.states.manage(std::make_shared<shell::store::SettingsStores>(folder.path()));
    // The capture has to exist before the endpoint is asked for, or the warning would be missed.
    testing::LogCapture log;
    EXPECT_EQ(updater::get_update_endpoint(app, "https://u.test"), std::string("https://u.test/") + row.file)
        << row.stored;
    bool warned = false;
    for (const auto& line : log.lines())
      warned |= line.level == shell::log::Level::Warn && line.message.starts_with("⚠️ UPDATER - Unknown channel '");
    // Checked in both directions, so a needless warning for a valid or absent channel fails as
    // well.
    EXPECT_EQ(warned, row.warned) << row.stored;
  }
}

// A served update: the program file the installation replaces, and the
// application handle with the update states.
class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // On failure the server's own output is shown, as the reason for a failed start is most likely
    // there.
    ASSERT_TRUE(server.ready()) << test::read_file(server.path("server.out"));
    fs::create_directories(install_folder);
    // A real executable of the machine is used because the installation refuses packages that are
    // not Linux x86_64 programs.
    old_program = test::read_file("/usr/bin/true");
    test::write_file(program(), old_program);
    ::chmod(program().c_str(), 0751);
    new_program = old_program + std::string(4096, 'N');  // still the same executable
    // The handle and the fixture share this object, so a test can fill or empty the slot that the
    // updater uses.
    app.states.manage(pending);
    app.states.manage(std::make_shared<shell::store::SettingsStores>(folder.path()));
    test::write_file(folder.path() / "configuration.json", R"({"updateChannel":{"value":"beta"}})");
  }

  std::string program() const { return (install_folder / "quorvane").string(); }
  updater::UpdaterConfig config() const { return server.config(program()); }

  // A beta manifest offering version for linux-x86_64, with the package at /pkg.
  void serve_manifest(const std::string& version, const std::string& signature, Json extra = Json::object()) {
    Json manifest = {{"version", version},
                     {"notes", "New things"},
                     {"pub_date", "2025-06-01T12:00:00Z"},
                     {"platforms",
                      {{"linux-x86_64", {{"url", server.base() + "/pkg"}, {"signature", signature}}},
                       {"darwin-universal", {{"url", server.base() + "/mac"}, {"signature", signature}}}}}};
    // Top-level keys of extra replace the defaults whole and are not merged: an empty "platforms"
    // object removes both entries, and a null "pub_date" stands in place of the date.
    manifest.update(extra);
    server.serve_file("beta.json", manifest.dump());
  }

  Result<Json> check() { return updater::check_for_update(app, config(), std::string("linux-x86_64")); }

  std::vector<std::string> event_names() const {
    std::vector<std::string> names;
    for (const auto& e : app.emitted) {
      std::string name = e.payload["event"];
      // The announced length becomes part of the name, giving "Started:20480" for a known length
      // and "Started:null" for an unknown one.
      if (name == "Started") name += ":" + e.payload["data"]["content_length"].dump();
      // Only consecutive Progress events are folded into one, since their number depends on how
      // the bytes arrive. Started, Progress, Progress, Finished gives three names, while a
      // repeated Started or Finished would still show twice.
      if (names.empty() || names.back() != name || name != "Progress") names.push_back(name);
    }
    return names;
  }

  // Sums the chunk lengths that event_names leaves out, so a lost or doubled chunk is still
  // noticed.
  std::uint64_t progress_total() const {
    std::uint64_t total = 0;
    for (const auto& e : app.emitted)
      if (e.payload["event"] == "Progress") total += e.payload["data"]["chunk_length"].get<std::uint64_t>();
    return total;
  }

  test::UpdateServer server;
  test::TempFolder folder;
  // Initialised from folder, which therefore has to be declared before it.
  fs::path install_folder = folder.path() / "bin";
  std::string old_program, new_program;
  std::shared_ptr<PendingUpdate> pending = std::make_shared<PendingUpdate>();
  testing::FakeAppHandle app;
};

TEST_F(UpdaterTest, CheckAnswersAndKeepsTheUpdate) {
  // The answers are compared as dumped text, so the order of the keys counts too.
  const std::string newer = R"({"version":"0.9.0-beta.1","date":"2025-06-01 12:00:00.0 +00:00:00","body":"New things","available":true})";
  const std::string none = R"({"version":"","date":null,"body":null,"available":false})";
  struct Row {
    const char* name;
    const char* version;
    Json extra;
    std::string answer;  // the JSON, or the start of the error text
    const char* stored;  // the version in the slot afterwards
  };
  // The configured version is 0.8.5. A missing Linux entry is an error for 0.9.0 but not for
  // 0.8.4, so the platform matters only once the offered version is newer. The v of v0.9.0-beta.1
  // is gone in both the answer and the slot.
  const Row rows[] = {
      {"newer on beta", "v0.9.0-beta.1", Json::object(), newer, "0.9.0-beta.1"},
      {"equal", "0.8.5", Json::object(), none, "earlier"},
      {"older", "0.8.4", Json::object(), none, "earlier"},
      {"older without the Linux entry", "0.8.4", {{"platforms", Json::object()}}, none, "earlier"},
      {"without date and notes", "0.9.0", {{"pub_date", nullptr}, {"notes", nullptr}},
       R"({"version":"0.9.0","date":null,"body":null,"available":true})", "0.9.0"},
      {"no Linux entry", "0.9.0",
       {{"platforms", {{"darwin-universal", {{"url", "https://x/mac"}, {"signature", "s"}}}}}},
       "Error checking for updates: the platform linux-x86_64 was not found", "earlier"},
      {"malformed date", "0.9.0", {{"pub_date", "2025-13-01T00:00:00Z"}},
       "Error checking for updates: the manifest's pub_date is not an RFC 3339 date-time: 2025-13-01", "earlier"},
      {"not a version", "latest", Json::object(),
       "Error checking for updates: the manifest's version is not a semantic version: latest", "earlier"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The slot is filled with a recognisable record before each row, which tells a slot left alone
    // from one that was cleared or overwritten.
    pending->replace({"earlier", std::nullopt, std::nullopt, "u", "s", "linux-x86_64"});
    // The text "sig" is no real signature; the check passes it on without verifying it, and only
    // an installation would reject it.
    serve_manifest(row.version, "sig", row.extra);
    server.set_routes({{"/beta.darwin-universal.json", {{"file", "beta.json"}}}});
    auto answer = check();
    // An expected text beginning with a brace is a full answer; anything else is the beginning of
    // an error message.
    if (row.answer.starts_with("{")) {
      ASSERT_TRUE(answer.ok()) << answer.error();
      EXPECT_EQ(answer.value().dump(), row.answer);
    } else {
      ASSERT_FALSE(answer.ok());
      EXPECT_EQ(answer.error().substr(0, row.answer.size()), row.answer);
    }
    auto kept = pending->take();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->version, row.stored);
  }
  EXPECT_EQ(server.requests().back(), "/beta.darwin-universal.json");
}

TEST_F(UpdaterTest, CheckFailuresNameTheirStep) {
  struct Row {
    const char* name;
    // Edits the row's own copy of the configuration just before the check.
    std::function<void(updater::UpdaterConfig&)> change;
    Json routes;
    std::string error;
  };
  // The 2 s in this message come from low_speed_seconds in the rig's configuration.
  const std::string slow = "Error checking for updates: timed out: the update server sent less than 1000 bytes per "
                           "second for 2 s";
  // Each row breaks one step, and the start of the message tells which: the endpoint, the building
  // of the updater or the request itself. The "not a manifest" row serves routes.json, which is
  // valid JSON but has no version. The silent port fails on the connection limit, whereas a server
  // that goes quiet or trickles after the handshake fails on the low-speed limit.
  const Row rows[] = {
      {"plain http outside test builds", [&](auto& c) { c.base_url = "http://127.0.0.1:1"; }, Json::object(),
       "Error setting endpoints: the update address must use https: http://127.0.0.1:1/beta.darwin-universal.json"},
      {"invalid address", [](auto& c) { c.base_url = "https://[::1"; }, Json::object(), "Invalid update URL: "},
      {"no key", [](auto& c) { c.public_key.clear(); }, Json::object(),
       "Error building updater: no update-signing public key is configured"},
      {"bad key", [](auto& c) { c.public_key = "not a key!"; }, Json::object(),
       "Error building updater: invalid public key: not base64"},
      {"missing manifest", [](auto&) {}, Json::object(),
       "Error checking for updates: the server answered with the HTTP status 404"},
      {"not a manifest", [](auto&) {}, {{"/beta.darwin-universal.json", {{"file", "routes.json"}, {"length", "exact"}}}},
       "Error checking for updates: the manifest's \"version\" must be a text"},
      {"a server that never answers", [&](auto& c) { c.base_url = server.silent_base(); }, Json::object(),
       "Error checking for updates: timed out: no connection to the update server within 2 s"},
      {"a server silent after the handshake", [](auto&) {}, {{"/beta.darwin-universal.json", {{"silent", true}}}},
       slow},
      {"a server sending a byte a second", [](auto&) {},
       {{"/beta.darwin-universal.json", {{"file", "beta.json"}, {"trickle", true}}}}, slow},
  };
  // Served once for all rows; only the trickling row has a route to it.
  serve_manifest("0.9.0", "sig");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.set_routes(row.routes);
    // A fresh configuration for each row keeps one row's change from reaching the next.
    auto c = config();
    row.change(c);
    auto answer = updater::check_for_update(app, c, std::string("linux-x86_64"));
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().substr(0, row.error.size()), row.error) << answer.error();
    // The slot starts empty here, so a failed check must not have stored anything.
    EXPECT_FALSE(pending->take());
  }
}

TEST_F(UpdaterTest, WithoutTargetTheMachinesOwnIsAsked) {
  serve_manifest("0.9.0", "sig");
  server.set_routes({{"/beta.darwin-universal.json", {{"file", "beta.json"}}}});
  ASSERT_TRUE(updater::check_for_update(app, config(), std::nullopt).ok());
  // The stored record carries the target that was filled in, so the later installation does not
  // have to work it out again.
  EXPECT_EQ(pending->take()->target, updater::default_target());
  EXPECT_EQ(updater::default_target(), "linux-x86_64");
}

// One download and installation per row, each after a check that stored it.
TEST_F(UpdaterTest, DownloadAndInstall) {
  std::string foreign = new_program;
  // The machine field of an ELF header follows the identification bytes and the two-byte type, so
  // it is at offsets 18 and 19. EM_AARCH64 is 183, stored low byte first as 0xB7 and 0x00; the
  // rest of the file stays as it was.
  foreign[EI_NIDENT + 2] = char(EM_AARCH64 & 0xff);
  foreign[EI_NIDENT + 3] = char(EM_AARCH64 >> 8);
  const std::string installation_error = "Installation error: ";
  const std::string zip = "PK\x03\x04 not a program";
  struct Row {
    const char* name;
    // Keeping the served and the signed bytes apart lets a row send something other than what its
    // signature covers.
    std::string served;   // the bytes at /pkg
    std::string signed_;  // the bytes the signature is made for
    const char* pair;
    Json route;
    std::vector<std::string> events;
    std::string error;  // empty: installed
    // The default is 536870912 bytes, well above the test package; the two rows on the size bound
    // lower it to 16384.
    std::uint64_t package_limit = 512u << 20;
    const char* flags = "";
  };
  const Json paced = {{"piece", 8192}, {"pause_ms", 20}};
  const std::string length = std::to_string(new_program.size());
  // Finished marks the end of the download, not of the installation: rows with a wrong signature
  // or a foreign program emit it and still fail. A cut-off or trickling transfer stops after
  // Progress, a 404 emits nothing, and an empty body gives Finished alone. With an announced
  // length the size bound is applied before Started; without one, only once the received bytes
  // exceed it.
  const Row rows[] = {
      {"good, with Content-Length", new_program, new_program, "update", paced,
       {"Started:" + length, "Progress", "Finished"}, ""},
      {"good, chunked", new_program, new_program, "update", {{"length", "none"}, {"piece", 8192}, {"pause_ms", 20}},
       {"Started:null", "Progress", "Finished"}, ""},
      {"good, legacy signature", new_program, new_program, "update", Json::object(),
       {"Started:" + length, "Progress", "Finished"}, "", 512u << 20, "-l"},
      {"empty body", "", new_program, "update", Json::object(), {"Finished"},
       installation_error + "the signature does not match the downloaded file"},
      {"404", new_program, new_program, "update", {{"status", 404}}, {},
       installation_error + "the server answered with the HTTP status 404"},
      {"truncated", new_program, new_program, "update", {{"truncate", 10000}}, {"Started:" + length, "Progress"},
       installation_error + "the request failed: transfer closed"},
      {"one byte tampered", std::string(new_program).replace(5000, 1, "X"), new_program, "update", Json::object(),
       {"Started:" + length, "Progress", "Finished"}, installation_error + "the signature does not match"},
      {"another key", new_program, new_program, "other", Json::object(),
       {"Started:" + length, "Progress", "Finished"}, installation_error + "the signature was made with another key"},
      {"signed, not an executable", zip, zip, "update", Json::object(),
       {"Started:" + std::to_string(zip.size()), "Progress", "Finished"},
       installation_error + "the update is not a Linux x86_64 executable"},
      {"signed, for another machine", foreign, foreign, "update", Json::object(),
       {"Started:" + length, "Progress", "Finished"},
       installation_error + "the update is not a Linux x86_64 executable"},
      {"over the size bound", new_program, new_program, "update",
       {{"length", "none"}, {"piece", 8192}, {"pause_ms", 20}}, {"Started:null", "Progress"},
       installation_error + "the download is larger than the limit of 16384 bytes", 16384},
      {"announced over the size bound", new_program, new_program, "update", Json::object(), {},
       installation_error + "the download is larger than the limit of 16384 bytes", 16384},
      {"trickling", new_program, new_program, "update", {{"trickle", true}}, {"Started:" + length, "Progress"},
       installation_error + "timed out: the update server sent less than 1000 bytes per second for 2 s"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // An earlier row may have installed the new program, so the old one is put back before each
    // row.
    test::write_file(program(), old_program);
    app.emitted.clear();
    // The order matters: sign reads the file under this name, so the signed bytes go there first
    // and the served bytes replace them afterwards. Serving first would make the signature fit the
    // altered package, and the tampered row would install.
    server.serve_file("pkg", row.signed_);
    serve_manifest("0.9.0", server.sign("pkg", row.pair, row.flags));
    server.serve_file("pkg", row.served);
    Json route = row.route;
    route["file"] = "pkg";
    server.set_routes({{"/beta.darwin-universal.json", {{"file", "beta.json"}}}, {"/pkg", route}});
    // Each installation uses up the stored update, so every row needs a check of its own.
    ASSERT_TRUE(check().ok());

    auto c = config();
    // Set after the check and on this copy only, so the bound applies to the package download of
    // this row.
    c.limits.package_bytes = row.package_limit;
    auto answer = updater::download_and_install_update(app, c);
    EXPECT_EQ(event_names(), row.events);
    if (row.error.empty()) {
      ASSERT_TRUE(answer.ok()) << answer.error();
      EXPECT_EQ(answer.value(), Json(nullptr));
      EXPECT_EQ(test::read_file(program()), row.served);
      // The mode is that of the replaced program, an unusual 0751 that a default mode would hardly
      // match.
      EXPECT_EQ(test::mode_of(program()), 0751u);
      EXPECT_EQ(progress_total(), row.served.size());
    } else {
      ASSERT_FALSE(answer.ok());
      EXPECT_EQ(answer.error().substr(0, row.error.size()), row.error) << answer.error();
      // Whatever step failed, the old program must still be there byte for byte.
      EXPECT_EQ(test::read_file(program()), old_program);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(install_folder), fs::directory_iterator()), 1)
        << "only the program is left in its folder";
    // The update was taken whatever happened.
    EXPECT_EQ(updater::download_and_install_update(app, c).error(), "No pending update. Please check for updates first.");
  }
}

TEST_F(UpdaterTest, NothingToInstallWithoutAStoredUpdate) {
  EXPECT_EQ(updater::download_and_install_update(app, config()).error(),
            "No pending update. Please check for updates first.");
  // A handle without managed states gives a different error from one whose slot is merely empty.
  testing::FakeAppHandle bare;
  EXPECT_EQ(updater::download_and_install_update(bare, config()).error(), "Update state not initialized");
  EXPECT_TRUE(app.emitted.empty());
  // Both refusals come before any request is made.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdaterTest, FailedEmissionsAreLoggedAndTheInstallGoesOn) {
  server.serve_file("pkg", new_program);
  serve_manifest("0.9.0", server.sign("pkg"));
  server.set_routes({{"/beta.darwin-universal.json", {{"file", "beta.json"}}}, {"/pkg", {{"file", "pkg"}}}});
  ASSERT_TRUE(check().ok());
  // Set after the check, so that it affects the emissions of the installation.
  app.emit_error = "the page is gone";
  testing::LogCapture log;
  ASSERT_TRUE(updater::download_and_install_update(app, config()).ok());
  EXPECT_EQ(test::read_file(program()), new_program);
  auto messages = log.messages();
  // The failed Finished event leaves a log line with the reason, and the success line below shows
  // that the installation still ran to its end.
  EXPECT_NE(std::find(messages.begin(), messages.end(), "❌ UPDATER - Error emitting Finished event: the page is gone"),
            messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), "🎉 UPDATER - Installation completed successfully"),
            messages.end());
}

// A program in a folder its user cannot write: the installation says so,
// downloads nothing and leaves the file alone. Run as another user when the
// tests run as root, whom no folder refuses.
TEST_F(UpdaterTest, AProgramTheUserCannotReplaceIsLeftAlone) {
  server.serve_file("pkg", new_program);
  serve_manifest("0.9.0", server.sign("pkg"));
  server.set_routes({{"/beta.darwin-universal.json", {{"file", "beta.json"}}}, {"/pkg", {{"file", "pkg"}}}});
  ASSERT_TRUE(check().ok());
  ::chmod(install_folder.c_str(), ::geteuid() == 0 ? 0755 : 0555);
  ::chmod(folder.path().c_str(), 0755);

  // Built before the fork because config() reads the public key from the rig's folder, which the
  // child may no longer be able to open.
  const auto c = config();  // the rig's files are the parent's only
  // The pipe carries the child's error text, which an exit status could not.
  int answer[2];
  ASSERT_EQ(::pipe(answer), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    // The group is changed first, since after setuid the process no longer has the right to do it.
    // Exit status 3 makes the check on the child's status fail if either call is refused.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    auto result = updater::download_and_install_update(app, c);
    const std::string text = result.ok() ? "installed" : result.error();
    (void)!::write(answer[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(answer[1]);
  std::string error;
  char buffer[512];
  // Reading ends when the last write end is closed, which is why the parent has closed its own
  // copy; otherwise this loop would wait forever.
  for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;) error.append(buffer, std::size_t(n));
  ::close(answer[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(install_folder.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // rfind starting at position 0 can only match at the beginning, so the result 0 means that the
  // message starts with this text.
  EXPECT_EQ(error.rfind("Installation error: cannot replace " + program() + " (Permission denied): the program is "
                        "installed where this user cannot write",
                        0),
            0u)
      << error;
  EXPECT_EQ(test::read_file(program()), old_program);
  // The one request is from the check before the fork, so the installation gave up before asking
  // for the package.
  EXPECT_EQ(server.requests().size(), 1u) << "only the manifest was fetched";
}

}  // namespace
}  // namespace quorvane
