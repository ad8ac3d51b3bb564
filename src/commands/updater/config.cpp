/*
 * Gathers what an update run needs from build constants, the application context and the program's
 * own path; the limits keep their defaults. Environment variables can replace some of these
 * values, but only in builds with test hooks.
 */
#include "commands/updater/config.hpp"

#include <sys/utsname.h>

#include <cstdlib>

#include "context/build_config.hpp"
#include "shell/paths.hpp"

namespace quorvane::commands::updater {

UpdaterConfig updater_config(const shell::AppContext& context) {
  UpdaterConfig config;
  config.base_url = build::update_base_url;
  config.public_key = context.updater_public_key;
  config.current_version = context.identity.version;
  config.program = shell::program_file();
  // Decided at compile time: without test hooks these variables are not read and allow_http stays
  // false.
  if constexpr (build::test_hooks) {
    auto from_environment = [](const char* name) -> std::optional<std::string> {
      const char* value = std::getenv(name);
      // A variable set to nothing counts as unset, so it cannot blank the address or the key.
      if (value && *value) return std::string(value);
      return std::nullopt;
    };
    if (auto url = from_environment("QUORVANE_TEST_UPDATE_URL")) config.base_url = *url;
    if (auto key = from_environment("QUORVANE_TEST_UPDATE_PUBKEY")) config.public_key = *key;
    config.ca_file = from_environment("QUORVANE_TEST_UPDATE_CA");
    config.allow_http = true;
  }
  return config;
}

std::string default_target() {
  utsname name{};
  ::uname(&name);
  return std::string("linux-") + name.machine;
}

}  // namespace quorvane::commands::updater
