/*
 * Turns the rate-limit headers of an answer into a pause for error events. quiet_time joins the
 * two parsers: it takes the limit from error_rate_limit when there is one and uses retry_after
 * only for a 429. The functions keep no state, and a value that can't be read counts as absent
 * instead of raising an error.
 */
#include "sentry/rate_limit.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "sentry/timing.hpp"

namespace quorvane::sentry {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be one number: " 60\r\n" gives 60, while an empty text, "60s", "-5"
// and a number too large for long long give nothing.
std::optional<long long> whole_number(std::string_view s) {
  s = trim(s);
  long long n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || n < 0) return std::nullopt;
  return n;
}

bool names_errors(std::string_view categories) {
  categories = trim(categories);
  // A limit without categories covers all of them, errors included.
  if (categories.empty()) return true;
  while (!categories.empty()) {
    const auto semi = categories.find(';');
    const std::string_view one = trim(categories.substr(0, semi));
    if (one == "error" || one == "default") return true;
    if (semi == std::string_view::npos) break;
    categories.remove_prefix(semi + 1);
  }
  return false;
}

}  // namespace

// In "60:error;default:organization, 2700:transaction" the first item yields 60 and the list
// "error;default", which matches; the second names only transactions, so the result is 60 s. An
// item with a bad number is skipped and the others still count.
std::optional<std::chrono::seconds> error_rate_limit(std::string_view header) {
  std::optional<std::chrono::seconds> longest;
  while (!trim(header).empty()) {
    const auto comma = header.find(',');
    const std::string_view limit = header.substr(0, comma);
    const auto colon = limit.find(':');
    const auto seconds = whole_number(limit.substr(0, colon));
    if (seconds) {
      const std::string_view rest = colon == std::string_view::npos ? std::string_view() : limit.substr(colon + 1);
      if (names_errors(rest.substr(0, rest.find(':')))) {
        longest = std::max(longest.value_or(std::chrono::seconds(0)), std::chrono::seconds(*seconds));
      }
    }
    if (comma == std::string_view::npos) break;
    header.remove_prefix(comma + 1);
  }
  return longest;
}

std::optional<std::chrono::seconds> retry_after(std::string_view header, std::chrono::system_clock::time_point now) {
  header = trim(header);
  if (header.empty()) return std::nullopt;
  if (auto seconds = whole_number(header)) return std::chrono::seconds(*seconds);
  const std::string date(header);
  const time_t at = curl_getdate(date.c_str(), nullptr);
  // curl_getdate returns -1 for a text it can't read as a date.
  if (at < 0) return std::nullopt;
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::from_time_t(at) - now);
  return std::max(left, std::chrono::seconds(0));
}

std::optional<std::chrono::seconds> quiet_time(long status, std::string_view rate_limits, std::string_view retry,
                                               std::chrono::system_clock::time_point now) {
  // Comes before the status test, so a limit sent with a 200 counts too.
  if (auto limit = error_rate_limit(rate_limits)) return limit;
  if (status != 429) return std::nullopt;
  return retry_after(retry, now).value_or(timing::default_retry_after);
}

}  // namespace quorvane::sentry
