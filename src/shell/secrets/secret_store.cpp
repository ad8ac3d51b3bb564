/*
 * Reads, writes and removes texts through libsecret's blocking calls and turns failures into a
 * fixed prefix plus the cause. The three methods take one path: refuse U+0000, build the schema,
 * copy the views into terminated strings, call, then check the error. Only the two names are kept
 * in the object, so no secret is cached between calls.
 */
#include "shell/secrets/secret_store.hpp"

#include <libsecret/secret.h>

namespace quorvane::shell::secrets {
namespace {

// The schema borrows the characters of name, which must therefore outlive it; the callers pass a
// member string.
SecretSchema schema_for(const std::string& name) {
  SecretSchema schema{};
  schema.name = name.c_str();
  schema.flags = SECRET_SCHEMA_NONE;
  schema.attributes[0] = {"app", SECRET_SCHEMA_ATTRIBUTE_STRING};
  schema.attributes[1] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
  schema.attributes[2] = {nullptr, SecretSchemaAttributeType(0)};
  return schema;
}

// libsecret takes C strings, which end at the first NUL: a key of a, NUL, b would be cut to a and
// could hit another key's secret.
bool has_nul(std::string_view s) { return s.find('\0') != std::string_view::npos; }

// Takes the error's message and frees it.
std::string take_message(GError* error) {
  std::string message = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

}  // namespace

// application_ is declared before schema_name_ and so is ready when the second is built from it:
// a.b gives a.b.Credential.
SecretStore::SecretStore(std::string application)
    : application_(std::move(application)), schema_name_(application_ + std::string(text::kSchemaSuffix)) {}

Result<std::optional<std::string>> SecretStore::lookup(std::string_view key) const {
  if (has_nul(key)) return fail(std::string(text::kLookupFailed) + std::string(text::kNul));
  const SecretSchema schema = schema_for(schema_name_);
  const std::string k(key);
  GError* error = nullptr;
  gchar* secret =
      secret_password_lookup_sync(&schema, nullptr, &error, "app", application_.c_str(), "key", k.c_str(), nullptr);
  if (error) return fail(std::string(text::kLookupFailed) + take_message(error));
  // Null without an error means that nothing is stored, which is a success with an empty optional.
  if (!secret) return std::optional<std::string>();
  std::optional<std::string> found(secret);
  secret_password_free(secret);
  return found;
}

Result<void> SecretStore::store(std::string_view key, std::string_view label, std::string_view secret) const {
  if (has_nul(key) || has_nul(label) || has_nul(secret))
    return fail(std::string(text::kStoreFailed) + std::string(text::kNul));
  const SecretSchema schema = schema_for(schema_name_);
  const std::string k(key), l(label), s(secret);
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, l.c_str(), s.c_str(), nullptr,
                                                     &error, "app", application_.c_str(), "key", k.c_str(), nullptr);
  // A false return without an error is a failure too; take_message accepts the null and says
  // "unknown error".
  if (!stored || error) return fail(std::string(text::kStoreFailed) + take_message(error));
  return {};
}

Result<void> SecretStore::clear(std::string_view key) const {
  if (has_nul(key)) return fail(std::string(text::kClearFailed) + std::string(text::kNul));
  const SecretSchema schema = schema_for(schema_name_);
  const std::string k(key);
  GError* error = nullptr;
  // The return value is ignored because it is also false when nothing matched; only the error
  // tells a failure.
  secret_password_clear_sync(&schema, nullptr, &error, "app", application_.c_str(), "key", k.c_str(), nullptr);
  if (error) return fail(std::string(text::kClearFailed) + take_message(error));
  return {};
}

}  // namespace quorvane::shell::secrets
