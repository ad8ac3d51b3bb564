#pragma once
// The application's secrets in the desktop's Secret Service (libsecret): one
// text per key, stored under the attributes {"app": application id, "key":
// key}. Every call talks to the session bus and may wait on it (an unlock
// prompt, say): never call it on the main thread.
#include <optional>
#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace quorvane::shell::secrets {

namespace text {
inline constexpr std::string_view kLookupFailed = "Failed to read the secret from the Secret Service: ";  // + cause
inline constexpr std::string_view kStoreFailed = "Failed to store the secret in the Secret Service: ";    // + cause
inline constexpr std::string_view kClearFailed = "Failed to remove the secret from the Secret Service: ";  // + cause
inline constexpr std::string_view kNul = "secrets, keys and labels must not contain U+0000";
inline constexpr std::string_view kSchemaSuffix = ".Credential";
}  // namespace text

class SecretStore {
 public:
  // application: the application's identifier, e.g. "com.quorvane".
  explicit SecretStore(std::string application);

  // The secret of key, or nothing when none is stored.
  Result<std::optional<std::string>> lookup(std::string_view key) const;
  // Stores or replaces the secret of key in the default collection.
  Result<void> store(std::string_view key, std::string_view label, std::string_view secret) const;
  // Removes the secret of key; removing an absent one succeeds.
  Result<void> clear(std::string_view key) const;

 private:
  std::string application_;
  std::string schema_name_;
};

}  // namespace quorvane::shell::secrets
