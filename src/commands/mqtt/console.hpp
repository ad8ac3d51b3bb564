#pragma once
// Where the publisher writes its progress (standard output) and failures
// (standard error), one whole line at a time.
#include <memory>
#include <string_view>

namespace quorvane::commands::mqtt {

class Console {
 public:
  virtual ~Console() = default;
  virtual void out(std::string_view line) = 0;
  virtual void err(std::string_view line) = 0;
};

// Standard output and error, each line written and flushed at once, never
// inside a log record written at the same moment.
std::shared_ptr<Console> standard_console();

}  // namespace quorvane::commands::mqtt
