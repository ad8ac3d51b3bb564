/*
 * Makes a nested Sink the one configured log output and copies incoming records into a list shared
 * under a mutex. Tests create the capture before the code that logs, then compare lines() or
 * messages().
 */
#pragma once
// Captures every log record while alive; the outputs are emptied afterwards.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/log.hpp"

namespace quorvane::testing {

struct LogLine {
  shell::log::Level level;
  std::string target;
  std::string message;
  bool operator==(const LogLine&) const = default;
};

class LogCapture {
 public:
  LogCapture() {
    std::vector<std::unique_ptr<shell::log::Output>> outputs;
    outputs.push_back(std::make_unique<Sink>(*this));
    shell::log::configure(std::move(outputs));
  }
  // Replacing the outputs here matters because the Sink refers to this object.
  ~LogCapture() { shell::log::configure({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Returns a copy taken under the lock, so a caller can walk it while records still arrive.
  std::vector<LogLine> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const LogLine& line : lines()) out.push_back(line.message);
    return out;
  }

 private:
  class Sink final : public shell::log::Output {
   public:
    explicit Sink(LogCapture& owner) : owner_(owner) {}
    // The views are copied into strings to outlive the call; the fourth argument is not kept.
    void write(shell::log::Level level, std::string_view target, std::string_view message,
               std::string_view) override {
      std::lock_guard lock(owner_.mutex_);
      owner_.lines_.push_back({level, std::string(target), std::string(message)});
    }

   private:
    LogCapture& owner_;
  };

  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace quorvane::testing
