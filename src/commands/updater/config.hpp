#pragma once
// Where updates come from and how they are checked: the update server's base
// address and the signing key (build settings), the running version, the
// program file that an installation replaces, and the bounds of each request.
#include <filesystem>
#include <optional>
#include <string>

#include "commands/updater/timing.hpp"
#include "shell/context.hpp"

namespace quorvane::commands::updater {

struct UpdaterConfig {
  std::string base_url;    // without a trailing slash
  std::string public_key;  // base64 of a minisign public-key file
  std::string current_version;
  std::filesystem::path program;  // the file an installation replaces
  Limits limits;
  std::optional<std::string> ca_file;  // test builds: the test's CA in place of the system's roots
  bool allow_http = false;             // test builds only
};

// From the application context and the build settings. Test builds also take
// QUORVANE_TEST_UPDATE_URL, QUORVANE_TEST_UPDATE_PUBKEY and QUORVANE_TEST_UPDATE_CA
// from the environment.
UpdaterConfig updater_config(const shell::AppContext& context);

// "linux-" and the machine's hardware name, the target asked for when the
// page names none.
std::string default_target();

}  // namespace quorvane::commands::updater
