#pragma once
// Log texts of the application module.
#include <string>
#include <string_view>

#include "app/debug_form.hpp"

namespace quorvane::app::texts {

inline constexpr std::string_view kTarget = "quorvan_lib::app";

inline std::string skipped_not_utf8(std::string_view path) {
  return "⚠️ APP - Skipping a path that is not valid UTF-8: " + quoted_form(path);
}

inline std::string skipped_relative(std::string_view path) {
  return "⚠️ APP - Skipping a relative path without a working folder: " + quoted_form(path);
}

}  // namespace quorvane::app::texts
