#pragma once
// Semantic versions (SemVer 2.0.0) and their precedence.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::commands::updater {

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease;  // dot-separated identifiers
  std::string build;                    // ignored by comparisons

  // The version as written, without a leading "v".
  std::string text() const;
};

// One leading "v" is allowed; nothing else outside the grammar.
std::optional<SemVer> parse_semver(std::string_view text);

// Negative, zero or positive as a has lower, equal or higher precedence than b.
int compare(const SemVer& a, const SemVer& b);

}  // namespace quorvane::commands::updater
