#pragma once
// The publication date-time of a release: read from RFC 3339 and written in
// the answer's form, "2025-06-01 12:00:00.0 +00:00:00" (the manifest's offset kept).
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::commands::updater {

struct ReleaseDate {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  long nanosecond = 0;
  int offset_minutes = 0;  // east of UTC

  std::string text() const;
};

std::optional<ReleaseDate> parse_rfc3339(std::string_view text);

}  // namespace quorvane::commands::updater
