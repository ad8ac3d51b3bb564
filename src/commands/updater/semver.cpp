/*
 * Parses semantic versions into numbers and identifiers, writes them back and orders them. Parsing
 * cuts the text from its end, build metadata first, then the prerelease, and what remains must be
 * three numeric fields. Comparison relies on what parsing has checked, above all that numeric
 * identifiers carry no leading zeros.
 */
#include "commands/updater/semver.hpp"

#include <charconv>

namespace quorvane::commands::updater {
namespace {

// Empty text is not numeric, which lets callers refuse missing fields such as the middle one in
// "1..2".
bool digits_only(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool identifier_chars(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
  return true;
}

// A numeric field: digits without a leading zero.
std::optional<std::uint64_t> number(std::string_view s) {
  // "0" passes and "01" does not.
  if (!digits_only(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars reports a value above the 64-bit range through ec, so an oversized field is refused
  // instead of wrapping.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Keeps empty parts: "a..b" gives three and empty text gives one, so the callers' checks see stray
// dots. The parts point into s and must not outlive its text.
std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = s.find(separator, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

int compare_identifiers(const std::string& a, const std::string& b) {
  const bool a_numeric = digits_only(a), b_numeric = digits_only(b);
  if (a_numeric && b_numeric) {
    // Without leading zeros the longer number is the larger, so "9" ranks below "10" with no
    // conversion; equal lengths compare correctly as text.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
  }
  // A numeric identifier ranks below an alphanumeric one: "1" comes before "alpha".
  if (a_numeric != b_numeric) return a_numeric ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

}  // namespace

std::string SemVer::text() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  for (std::size_t i = 0; i < prerelease.size(); ++i) s += (i == 0 ? "-" : ".") + prerelease[i];
  if (!build.empty()) s += "+" + build;
  return s;
}

std::optional<SemVer> parse_semver(std::string_view text) {
  if (!text.empty() && text[0] == 'v') text.remove_prefix(1);
  SemVer v;
  // The build part goes first because it may contain hyphens: in "1.0.0+a-b" the hyphen must not
  // start a prerelease.
  if (auto plus = text.find('+'); plus != std::string_view::npos) {
    std::string_view build = text.substr(plus + 1);
    for (std::string_view id : split(build, '.'))
      if (!identifier_chars(id)) return std::nullopt;
    v.build = build;
    text = text.substr(0, plus);
  }
  // The first hyphen ends the core; later ones belong to the identifiers, as in "1.0.0-rc-1".
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    for (std::string_view id : split(text.substr(dash + 1), '.')) {
      if (!identifier_chars(id) || (digits_only(id) && !number(id))) return std::nullopt;
      v.prerelease.emplace_back(id);
    }
    text = text.substr(0, dash);
  }
  auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

int compare(const SemVer& a, const SemVer& b) {
  for (auto [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}})
    if (x != y) return x < y ? -1 : 1;
  // A release ranks above its prereleases.
  if (a.prerelease.empty() || b.prerelease.empty())
    return a.prerelease.empty() == b.prerelease.empty() ? 0 : a.prerelease.empty() ? 1 : -1;
  // The first differing identifier decides. If the shared ones are equal, the shorter list ranks
  // lower: "1.0.0-alpha" comes before "1.0.0-alpha.1".
  for (std::size_t i = 0; i < a.prerelease.size() && i < b.prerelease.size(); ++i)
    if (int c = compare_identifiers(a.prerelease[i], b.prerelease[i]); c != 0) return c;
  if (a.prerelease.size() == b.prerelease.size()) return 0;
  return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}

}  // namespace quorvane::commands::updater
