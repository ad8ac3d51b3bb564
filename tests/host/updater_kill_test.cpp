// An installation killed at random moments, again and again: the program's
// file is always the old program or the new one, whole, and it starts.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "commands/updater/pending_update.hpp"
#include "commands/updater/updater.hpp"
#include "fake_app_handle.hpp"
#include "shell/store/settings_file.hpp"
#include "update_rig.hpp"

namespace quorvane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace updater = commands::updater;

// Times one undisturbed installation in a forked child, then forks kRuns more and kills each after
// a random delay of up to that time. After each kill the program file must equal one of the two
// known images and must start. The parent does the update check once and puts the resulting record
// back before each fork, since an installation uses it up. A last, unkilled installation shows
// that leftovers do not block or outlive it.
constexpr int kRuns = 50;

// Starts the file without a display: a whole program gets as far as asking
// for one and ends with its own message and status 101.
bool starts(const std::string& program, const test::TempFolder& folder) {
  const std::string out = folder / "start.out";
  // env -i drops the caller's variables, so no display setting of the desktop running the tests
  // reaches the program.
  const std::string command = "env -i HOME='" + (folder / "home") + "' XDG_RUNTIME_DIR='" + (folder / "home") +
                              "' '" + program + "' > '" + out + "' 2>&1";
  const int status = test::run_process({"sh", "-c", command});
  // Both signs are needed: the status alone could come from another failure, and the text alone
  // would not show how the program ended.
  return status == 101 && test::read_file(out).find("cannot open the display") != std::string::npos;
}

TEST(UpdaterKillLoop, AKilledInstallationLeavesAProgramThatStarts) {
  test::UpdateServer server;
  ASSERT_TRUE(server.ready());
  test::TempFolder folder;
  fs::create_directories(folder.path() / "bin");
  fs::create_directories(folder.path() / "home");
  const std::string program = folder / "bin/quorvane";
  const std::string old_program = test::read_file(QUORVANE_HOST_BINARY);
  const std::string new_program = test::read_file(QUORVANE_NEXT_BINARY);
  // With equal images the comparison after a kill could not tell the old program from the new one.
  ASSERT_NE(old_program, new_program);

  server.serve_file("pkg", new_program);
  Json manifest = {{"version", "0.9.0-beta.1"},
                   {"platforms", {{"linux-x86_64", {{"url", server.base() + "/pkg"}, {"signature", server.sign("pkg")}}}}}};
  server.serve_file("beta.json", manifest.dump());
  server.set_routes({{"/beta.darwin-universal.json", {{"file", "beta.json"}}}, {"/pkg", {{"file", "pkg"}}}});
  test::write_file(folder.path() / "configuration.json", R"({"updateChannel":"beta"})");

  auto pending = std::make_shared<updater::PendingUpdate>();
  testing::FakeAppHandle app;
  app.states.manage(pending);
  app.states.manage(std::make_shared<shell::store::SettingsStores>(folder.path()));
  const auto config = server.config(program);
  // Renaming a finished copy over the program swaps whole files with the mode already set,
  // whatever the last run left at that path.
  auto reset = [&] {
    test::write_file(program + ".reset", old_program);
    ::chmod((program + ".reset").c_str(), 0755);
    fs::rename(program + ".reset", program);
  };
  reset();
  ASSERT_TRUE(updater::check_for_update(app, config, std::string("linux-x86_64")).ok());
  const updater::UpdateRecord record = pending->take().value();

  // One whole installation, to know how long one takes.
  auto install_in_child = [&]() -> pid_t {
    pending->replace(record);
    const pid_t child = ::fork();
    // The child works on its own copy of the slot, and _exit ends it without running the
    // destructors of the test's objects, which stay with the parent.
    if (child == 0) ::_exit(updater::download_and_install_update(app, config).ok() ? 0 : 1);
    pending->take();
    return child;
  };
  const auto begun = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(install_in_child(), &status, 0);
  const auto whole = std::chrono::steady_clock::now() - begun;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(test::read_file(program), new_program);

  std::mt19937 random(std::random_device{}());
  // Both ends are included: if a whole run took 40 ms, delays go from 0 to 40000 microseconds.
  std::uniform_int_distribution<long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
  int old_left = 0, new_left = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    reset();
    const pid_t child = install_in_child();
    // A child that finishes before the delay is over stays a zombie until waitpid, so the kill
    // cannot hit a reused process id.
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string left = test::read_file(program);
    ASSERT_TRUE(left == old_program || left == new_program) << "a partial program of " << left.size() << " bytes";
    ++(left == old_program ? old_left : new_left);
    ASSERT_TRUE(starts(program, folder));
  }
  // The split depends on timing, so it is printed and not asserted.
  std::printf("killed installations: %d left the old program, %d the new one\n", old_left, new_left);

  // A later installation clears what the killed ones left beside the program.
  reset();
  ::waitpid(install_in_child(), &status, 0);
  EXPECT_EQ(test::read_file(program), new_program);
  // Counts every entry in bin, so one temporary file left by a killed run would make this 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "bin"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace quorvane
