#pragma once
// Permission check for service commands ("plugin:" + service + "|" + command).
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::shell {

// Limits one argument of a granted command.
struct Scope {
  enum class Kind { AnyPath, HttpsOrigins, AnyUrl } kind = Kind::AnyPath;
  std::string argument;            // the JSON key checked
  std::vector<std::string> hosts;  // HttpsOrigins: the allowed hosts
};

struct Grant {
  std::string window;                      // label of the window the grant is for
  std::set<std::string> commands;          // "plugin:svc|cmd"
  std::map<std::string, Scope> scopes;     // by command id
};

struct ServiceCommandName {
  std::string service;
  std::string command;
};

// Splits "plugin:svc|cmd"; nothing for any other shape.
std::optional<ServiceCommandName> parse_service_command(std::string_view name);

// "Command <name> not allowed by ACL" unless the window's grant lists the command
// and the scoped argument (when any) lies inside its scope.
Result<void> check_permission(const Grant& grant, std::string_view window_label, std::string_view name,
                              const Json& args);

// An https URL on one of the hosts (any path, default port, no user part).
bool url_in_https_origins(std::string_view url, const std::vector<std::string>& hosts);

}  // namespace quorvane::shell
