/*
 * Provides the standard console, which hands each line to the shell log's line writer for stdout
 * or stderr.
 */
#include "commands/mqtt/console.hpp"

#include <cstdio>

#include "shell/log.hpp"

namespace quorvane::commands::mqtt {
namespace {

class StandardConsole final : public Console {
 public:
  void out(std::string_view line) override { shell::log::write_line(stdout, line); }
  void err(std::string_view line) override { shell::log::write_line(stderr, line); }
};

}  // namespace

std::shared_ptr<Console> standard_console() {
  // Built on first use and shared by later callers.
  static const auto console = std::make_shared<StandardConsole>();
  return console;
}

}  // namespace quorvane::commands::mqtt
