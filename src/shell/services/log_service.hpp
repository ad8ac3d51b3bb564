#pragma once
#include <memory>
#include <string>
#include <vector>

#include "shell/application.hpp"

namespace quorvane::shell {

// Where log records go; a log-folder file without a name is named after the product.
struct LogTarget {
  enum class Kind { Stdout, LogFolder, Page } kind;
  std::string file_name;
};

inline constexpr std::uintmax_t log_file_size_limit = 40'000;

std::vector<LogTarget> default_log_targets();
std::unique_ptr<Service> make_log_service(std::vector<LogTarget> targets);

}  // namespace quorvane::shell
