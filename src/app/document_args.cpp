/*
 * Filters argument lists by suffix and turns what passes into absolute paths. The two list
 * functions share one loop and differ in the rule and the first index. A path that can't be
 * resolved is logged and left out, and the others go on.
 */
#include "app/document_args.hpp"

#include <filesystem>

#include "app/texts.hpp"
#include "app/utf8.hpp"
#include "shell/log.hpp"

namespace quorvane::app {
namespace {

constexpr std::string_view kDocumentSuffix = ".qvn";

}  // namespace

std::string working_folder() {
  std::error_code ec;
  auto folder = std::filesystem::current_path(ec);
  return ec ? std::string() : folder.string();
}

// "a.qvn" passes; "-a.qvn" and "a.QVN" do not.
bool passes_setup_rule(std::string_view argument) {
  return !argument.empty() && !argument.starts_with('-') && argument.ends_with(kDocumentSuffix);
}

bool passes_second_launch_rule(std::string_view argument) { return argument.ends_with(kDocumentSuffix); }

std::string absolute_path(std::string_view path, std::string_view cwd) {
  if (path.starts_with('/')) return std::string(path);
  // "/home/a" and "b/../c.qvn" give "/home/a/b/../c.qvn": ".." is not folded.
  return (std::filesystem::path(cwd) / std::filesystem::path(path)).string();
}

std::optional<std::string> resolve_document_path(std::string_view argument, std::string_view cwd) {
  namespace log = shell::log;
  if (!is_valid_utf8(argument)) {
    log::warn(texts::kTarget, texts::skipped_not_utf8(argument));
    return std::nullopt;
  }
  // An empty cwd, as working_folder() gives on failure, ends here for relative arguments.
  if (!argument.starts_with('/') && !cwd.starts_with('/')) {
    log::warn(texts::kTarget, texts::skipped_relative(argument));
    return std::nullopt;
  }
  std::string absolute = absolute_path(argument, cwd);
  // Checked again because the joined text now contains cwd, whose bytes were not checked before.
  if (!is_valid_utf8(absolute)) {
    log::warn(texts::kTarget, texts::skipped_not_utf8(absolute));
    return std::nullopt;
  }
  return absolute;
}

namespace {

// Keeps the order of the arguments, duplicates included.
template <class Rule>
std::vector<std::string> keep(const std::vector<std::string>& args, std::size_t first, std::string_view cwd,
                              Rule passes) {
  std::vector<std::string> kept;
  for (std::size_t i = first; i < args.size(); ++i) {
    if (!passes(args[i])) continue;
    if (auto path = resolve_document_path(args[i], cwd)) kept.push_back(std::move(*path));
  }
  return kept;
}

}  // namespace

std::vector<std::string> setup_document_paths(const std::vector<std::string>& args, std::string_view cwd) {
  return keep(args, 1, cwd, passes_setup_rule);
}

std::vector<std::string> second_launch_document_paths(const std::vector<std::string>& args,
                                                      std::string_view cwd) {
  return keep(args, 0, cwd, passes_second_launch_rule);
}

}  // namespace quorvane::app
