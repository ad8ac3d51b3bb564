/*
 * Lets the page read, store and delete secrets under the application's identifier. handle matches
 * the command against kCommands and queues a job that runs it on the SecretStore and answers the
 * call. setup must have run before the first call, since the job uses the store it creates.
 */
#include "shell/services/secrets_service.hpp"

#include <array>
#include <optional>

#include "shell/secrets/secret_store.hpp"
#include "shell/services/command_table.hpp"

namespace quorvane::shell {
namespace {

using secrets::SecretStore;

Result<Json> get(const SecretStore& store, const Json& args) {
  auto key = string_arg(args, "key");
  if (!key) return fail(key.error());
  auto found = store.lookup(key.value());
  if (!found) return fail(found.error());
  // A key without a secret is not a failure: the answer is null.
  return found.value() ? Json(*found.value()) : Json(nullptr);
}

Result<Json> set(const SecretStore& store, const Json& args) {
  auto key = string_arg(args, "key");
  if (!key) return fail(key.error());
  auto label = string_arg(args, "label");
  if (!label) return fail(label.error());
  auto secret = string_arg(args, "secret");
  if (!secret) return fail(secret.error());
  auto stored = store.store(key.value(), label.value(), secret.value());
  if (!stored) return fail(stored.error());
  return Json(nullptr);
}

Result<Json> remove(const SecretStore& store, const Json& args) {
  auto key = string_arg(args, "key");
  if (!key) return fail(key.error());
  auto cleared = store.clear(key.value());
  if (!cleared) return fail(cleared.error());
  return Json(nullptr);
}

struct SecretCommand {
  std::string_view name;
  Result<Json> (*run)(const SecretStore&, const Json&);
};

// The page's "delete" maps to remove, as delete is a reserved word in C++.
constexpr std::array kCommands{SecretCommand{"get", get}, SecretCommand{"set", set}, SecretCommand{"delete", remove}};

class SecretsService final : public Service {
 public:
  SecretsService() : Service("secrets") {}

  Result<void> setup(Application& app) override {
    store_.emplace(app.context().identity.identifier);
    return {};
  }

  bool handle(Application& app, const CallPtr& call, std::string_view command) override {
    for (const SecretCommand& c : kCommands) {
      if (c.name != command) continue;
      // One queue for all three commands, so a get sent after a set sees its result. The job
      // captures this, so the service must outlive the queued jobs.
      app.runtime().spawn_serial("secrets", [this, call, run = c.run] {
        Result<Json> result = run(*store_, call->args());
        if (result) call->resolve(result.value());
        else call->reject(result.error());
      });
      return true;
    }
    return false;
  }

 private:
  // Empty until setup, because the identifier is known only from the application's context.
  std::optional<SecretStore> store_;
};

}  // namespace

std::unique_ptr<Service> make_secrets_service() { return std::make_unique<SecretsService>(); }

}  // namespace quorvane::shell
