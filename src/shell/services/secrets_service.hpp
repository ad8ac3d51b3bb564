#pragma once
#include <memory>

#include "shell/application.hpp"

namespace quorvane::shell {
// The service "secrets": the application's secrets in the desktop's Secret
// Service. Every call runs on a worker, one at a time in arrival order, and
// logs nothing (a secret never reaches a log line).
//   get {key}                  -> the secret, or null when none is stored
//   set {key, label, secret}   -> null
//   delete {key}               -> null
std::unique_ptr<Service> make_secrets_service();
}  // namespace quorvane::shell
