#pragma once
// One command call from a page: name, JSON arguments, the calling window, and
// a reply that resolves or rejects the page's pending call exactly once.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "shell/json.hpp"

namespace quorvane::shell {

class Call {
 public:
  // Receives the answer: a value, or an error text (as a JSON string) when ok is false.
  using Sender = std::function<void(bool ok, Json answer)>;

  Call(std::string name, Json args, std::string window_label, Sender sender)
      : name_(std::move(name)), args_(std::move(args)), window_(std::move(window_label)),
        sender_(std::move(sender)) {}

  const std::string& name() const { return name_; }
  const Json& args() const { return args_; }
  // For the one handler that answers the call: it may move long values out.
  Json& mutable_args() { return args_; }
  const std::string& window_label() const { return window_; }

  // Thread-safe; only the first answer counts.
  void resolve(const Json& value);
  void reject(const std::string& error);

  // The reply envelope as the page receives it.
  static Json envelope(bool ok, Json answer);

 private:
  void send(bool ok, Json answer);

  std::string name_;
  Json args_;
  std::string window_;
  Sender sender_;
  std::atomic<bool> answered_{false};
};

using CallPtr = std::shared_ptr<Call>;

}  // namespace quorvane::shell
