/*
 * Checks which base addresses are accepted for the service, and how settings are written into the
 * bridge script.
 */
#include "context/stack_addresses.hpp"

#include <gtest/gtest.h>

#include "shell/bridge_script.hpp"

namespace quorvane::test {
namespace {

TEST(StackAddresses, OnlyLoopbackBaseAddressesPointTheServiceElsewhere) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"http://127.0.0.1:8787", "http://127.0.0.1:8787"},
      {"http://127.0.0.1:8787/", "http://127.0.0.1:8787"},
      {"https://localhost:9", "https://localhost:9"},
      {"http://[::1]:80", "http://[::1]:80"},
      {"http://127.0.0.1.evil.example:80", std::nullopt},
      {"http://example.org", std::nullopt},
      {"http://user@127.0.0.1:80", std::nullopt},
      {"http://127.0.0.1:80/api", std::nullopt},
      {"http://127.0.0.1:80?x=1", std::nullopt},
      {"file:///tmp/x", std::nullopt},
      {"127.0.0.1:80", std::nullopt},
  };
  for (const auto& [given, expected] : cases) EXPECT_EQ(context::loopback_base_url(given), expected) << given;
}

TEST(StackAddresses, PublishedSettingsAreJsonTextInTheBridge) {
  // The quote and the U+2028 character come out as JSON escapes, while the closing script tag
  // stays as it is. The expected text is a raw string, so its backslashes are literal.
  const std::string script = shell::bridge_script("linux", false, "", {{"stackServiceBaseUrl", "http://a\"b</script>\u2028"}});
  EXPECT_NE(script.find(R"(settings: Object.freeze({"stackServiceBaseUrl":"http://a\"b</script>\u2028"}))"), std::string::npos)
      << script;
  EXPECT_NE(shell::bridge_script("linux", false, "").find("settings: Object.freeze({})"), std::string::npos);
}

}  // namespace
}  // namespace quorvane::test
