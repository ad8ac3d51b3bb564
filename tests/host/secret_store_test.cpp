// The Secret Service store against a real gnome-keyring on a private session
// bus, and on a bus with no Secret Service. GLib keeps one session bus per
// process, so each rig runs the cases below in a child of this suite.
#include "shell/secrets/secret_store.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "files_test_support.hpp"
#include "process_support.hpp"

namespace quorvane::shell::secrets {
namespace {

// Set by run_in_rig for the child and read back by inside_rig; it decides which of the two suites
// below really runs.
constexpr const char* kRigVariable = "QUORVANE_SECRET_RIG";
constexpr const char* kKey = "printing.mqtt.auth.password";

// False when the variable is unset, so in an ordinary run of the binary both rig suites skip
// themselves. The null check must come first, since a string_view cannot be compared with a null
// pointer.
bool inside_rig(std::string_view mode) {
  const char* rig = std::getenv(kRigVariable);
  return rig && mode == rig;
}

// Reads the secret through a separate program, by the attributes "app" and "key", so the test does
// not depend on the store's own lookup to confirm what was written.
std::string secret_tool_lookup(const test::TempFolder& folder) {
  const std::string out = folder / "lookup.txt";
  test::run_process({"secret-tool", "lookup", "app", "com.quorvane", "key", kKey}, out);
  return test::read_file(out);
}

// The steps build on each other in one keyring: absent, stored, replaced under the same key,
// cleared, then cleared again. An absent secret is a successful lookup with an empty optional, not
// an error.
TEST(SecretStoreInKeyring, StoresReplacesLooksUpAndClears) {
  if (!inside_rig("keyring")) GTEST_SKIP() << "runs inside the keyring rig (SecretStore.KeyringRig)";
  test::TempFolder folder;
  SecretStore store("com.quorvane");

  auto nothing = store.lookup(kKey);
  ASSERT_TRUE(nothing) << nothing.error();
  EXPECT_EQ(nothing.value(), std::nullopt);

  ASSERT_TRUE(store.store(kKey, "Quorvane MQTT password", "wonder"));
  EXPECT_EQ(store.lookup(kKey).value(), "wonder");
  EXPECT_EQ(secret_tool_lookup(folder), "wonder");  // the desktop's own tool finds it

  ASSERT_TRUE(store.store(kKey, "Quorvane MQTT password", "é ünïcode ✓"));
  EXPECT_EQ(store.lookup(kKey).value(), "é ünïcode ✓");
  // The same key under another application name finds nothing, so secrets are kept apart by
  // application.
  EXPECT_EQ(SecretStore("com.other").lookup(kKey).value(), std::nullopt);

  ASSERT_TRUE(store.clear(kKey));
  EXPECT_EQ(store.lookup(kKey).value(), std::nullopt);
  EXPECT_TRUE(store.clear(kKey)) << "clearing an absent secret succeeds";

  // The length 3 carries the NUL into the call; a plain literal would arrive as "a" and be stored.
  auto nul = store.store(kKey, "label", std::string("a\0b", 3));
  ASSERT_FALSE(nul);
  EXPECT_EQ(nul.error(), std::string(text::kStoreFailed) + std::string(text::kNul));
}

// Here even lookup and clear must fail: a missing service is not reported as an absent secret.
// Each operation puts its own prefix before the same cause.
TEST(SecretStoreWithoutService, EveryCallFailsWithTheBusText) {
  if (!inside_rig("none")) GTEST_SKIP() << "runs inside the rig without a Secret Service (SecretStore.NoServiceRig)";
  SecretStore store("com.quorvane");
  const std::string cause = "The name org.freedesktop.secrets was not provided by any .service files";
  auto stored = store.store(kKey, "label", "wonder");
  ASSERT_FALSE(stored);
  EXPECT_EQ(stored.error(), std::string(text::kStoreFailed) + cause);
  auto found = store.lookup(kKey);
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error(), std::string(text::kLookupFailed) + cause);
  auto cleared = store.clear(kKey);
  ASSERT_FALSE(cleared);
  EXPECT_EQ(cleared.error(), std::string(text::kClearFailed) + cause);
}

// Runs one suite of this binary inside a rig; answers its output.
std::string run_in_rig(const std::string& mode, const std::string& suite, int& status) {
  // The child gets a home and runtime folder of its own, so it does not use those of the user who
  // runs the tests.
  test::TempFolder home, runtime;
  ::chmod(runtime.path().c_str(), 0700);
  const std::string out = home / "output.txt";
  // The link is resolved here, because inside the script /proc/self/exe would name the process
  // that opens it. The filter "SecretStoreInKeyring.*" does not match SecretStore.KeyringRig, so
  // the child does not start a rig in turn.
  status = test::run_process({std::string(QUORVANE_RIGS) + "/secret-service.sh", mode,
                              std::filesystem::read_symlink("/proc/self/exe").string(),
                              "--gtest_filter=" + suite + ".*"},
                             out,
                             {"HOME=" + home.path().string(), "XDG_RUNTIME_DIR=" + runtime.path().string(),
                              std::string(kRigVariable) + "=" + mode});
  // The text is read into the returned string before the two folders are destroyed.
  return test::read_file(out);
}

// Exit status 0 is not enough, as a skipped test or a filter that matches nothing also ends with
// 0. The summary must therefore count one passed test and the output must not mention a skip.
TEST(SecretStore, KeyringRig) {
  int status = -1;
  const std::string output = run_in_rig("keyring", "SecretStoreInKeyring", status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

TEST(SecretStore, NoServiceRig) {
  int status = -1;
  const std::string output = run_in_rig("none", "SecretStoreWithoutService", status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

}  // namespace
}  // namespace quorvane::shell::secrets
