/*
 * Reads an RFC 3339 date-time strictly from left to right and writes it back in the answer's form.
 * Small helpers share one position in the text: a helper that succeeds moves it forward, and the
 * first that fails ends the parse with nothing. Ranges are checked once the whole text has been
 * read, so the calendar helpers see a checked month. Writing keeps the parsed offset and does not
 * convert to UTC.
 */
#include "commands/updater/release_date.hpp"

#include <cstdio>
#include <cstdlib>

namespace quorvane::commands::updater {
namespace {

// 2000 and 2024 are leap years, 1900 and 2023 are not.
bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; February 2024 gives 29.
int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : days[month - 1];
}

// Reads exactly n digits at pos.
std::optional<int> digits(std::string_view s, std::size_t& pos, std::size_t n) {
  // On failure pos stays where it was, because it moves only after the last digit.
  if (pos + n > s.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  pos += n;
  return value;
}

// Takes one character, a or the alternative b; the default '\0' for b means there is no
// alternative.
bool expect(std::string_view s, std::size_t& pos, char a, char b = '\0') {
  if (pos >= s.size() || (s[pos] != a && (b == '\0' || s[pos] != b))) return false;
  ++pos;
  return true;
}

std::string two(int v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

}  // namespace

std::optional<ReleaseDate> parse_rfc3339(std::string_view s) {
  ReleaseDate d;
  std::size_t pos = 0;
  auto year = digits(s, pos, 4);
  if (!year || !expect(s, pos, '-')) return std::nullopt;
  auto month = digits(s, pos, 2);
  if (!month || !expect(s, pos, '-')) return std::nullopt;
  auto day = digits(s, pos, 2);
  if (!day || !expect(s, pos, 'T', 't')) return std::nullopt;
  auto hour = digits(s, pos, 2);
  if (!hour || !expect(s, pos, ':')) return std::nullopt;
  auto minute = digits(s, pos, 2);
  if (!minute || !expect(s, pos, ':')) return std::nullopt;
  auto second = digits(s, pos, 2);
  if (!second) return std::nullopt;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    std::size_t start = pos;
    long fraction = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // A tenth digit is refused, so the value stays at or below 999999999 and fits a long.
      if (pos - start == 9) return std::nullopt;
      fraction = fraction * 10 + (s[pos++] - '0');
    }
    if (pos == start) return std::nullopt;
    // Scales to nanoseconds: ".25" reads 25 from two digits, and seven multiplications make it
    // 250000000.
    for (std::size_t n = pos - start; n < 9; ++n) fraction *= 10;
    d.nanosecond = fraction;
  }
  if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
    ++pos;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    const int sign = s[pos++] == '-' ? -1 : 1;
    auto oh = digits(s, pos, 2);
    if (!oh || !expect(s, pos, ':')) return std::nullopt;
    auto om = digits(s, pos, 2);
    if (!om || *oh > 23 || *om > 59) return std::nullopt;
    d.offset_minutes = sign * (*oh * 60 + *om);
  } else {
    // An offset or Z is required; a local time without one is refused.
    return std::nullopt;
  }
  if (pos != s.size()) return std::nullopt;
  // The month test must stand before days_in_month, which short-circuiting then calls with a valid
  // index.
  if (*month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month) || *hour > 23 ||
      *minute > 59 || *second > 59)
    return std::nullopt;
  d.year = *year;
  d.month = *month;
  d.day = *day;
  d.hour = *hour;
  d.minute = *minute;
  d.second = *second;
  return d;
}

std::string ReleaseDate::text() const {
  char date[32];
  std::snprintf(date, sizeof date, year > 9999 ? "+%04d-%02d-%02d" : "%04d-%02d-%02d", year, month, day);
  char fraction[16];
  // Nine padded digits keep the leading zeros: 5000000 becomes "005000000" and is trimmed to
  // "005", while 0 keeps one "0".
  std::snprintf(fraction, sizeof fraction, "%09ld", nanosecond);
  std::string digits = fraction;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The sign is written separately, so -90 gives "-01:30:00" rather than a minus in both parts.
  const int offset = std::abs(offset_minutes);
  return std::string(date) + " " + std::to_string(hour) + ":" + two(minute) + ":" + two(second) + "." + digits +
         " " + (offset_minutes < 0 ? "-" : "+") + two(offset / 60) + ":" + two(offset % 60) + ":00";
}

}  // namespace quorvane::commands::updater
