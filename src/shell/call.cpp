#include "shell/call.hpp"

namespace quorvane::shell {

std::string Call::envelope_ok(const Json& value) {
  Json env = Json::object();
  env["ok"] = true;
  env["value"] = value;
  return env.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Call::envelope_error(const std::string& error) {
  Json env = Json::object();
  env["ok"] = false;
  env["error"] = error;
  return env.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Call::resolve(const Json& value) { send(envelope_ok(value)); }
void Call::reject(const std::string& error) { send(envelope_error(error)); }

void Call::send(std::string envelope) {
  if (answered_.exchange(true)) return;
  if (sender_) sender_(envelope);
}

}  // namespace quorvane::shell
