#pragma once
// Services route their commands through a table of named handlers.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/application.hpp"
#include "shell/result.hpp"

namespace quorvane::shell {

using ServiceCommand = std::function<Result<Json>(Application&, const CallPtr&)>;
using ServiceCommands = std::map<std::string, ServiceCommand, std::less<>>;

// Runs the named handler and answers the call; false when the table has none.
inline bool answer_from_table(const ServiceCommands& table, Application& app, const CallPtr& call,
                              std::string_view command) {
  auto it = table.find(command);
  if (it == table.end()) return false;
  auto result = it->second(app, call);
  if (result) call->resolve(result.value());
  else call->reject(result.error());
  return true;
}

// Reads one argument of a service command.
Result<std::string> string_arg(const Json& args, const char* key);
Result<bool> bool_arg(const Json& args, const char* key);
Result<double> number_arg(const Json& args, const char* key);

}  // namespace quorvane::shell
