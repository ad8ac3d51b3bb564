/*
 * Both kinds of answer go through send, where one atomic exchange lets the first caller pass and
 * drops later ones, from whatever thread.
 */
#include "shell/call.hpp"

namespace quorvane::shell {

Json Call::envelope(bool ok, Json answer) {
  Json env = Json::object();
  env["ok"] = ok;
  env[ok ? "value" : "error"] = std::move(answer);
  return env;
}

void Call::resolve(const Json& value) { send(true, value); }
void Call::reject(const std::string& error) { send(false, Json(error)); }

void Call::send(bool ok, Json answer) {
  if (answered_.exchange(true)) return;
  if (sender_) sender_(ok, std::move(answer));
}

}  // namespace quorvane::shell
