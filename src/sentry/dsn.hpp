#pragma once
// An endpoint of the error-reporting service:
// https://<32 lower-case hex public key>@<host>[:port][/<prefix>]/<project number>.
#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace quorvane::sentry {

struct Dsn {
  std::string text;        // as given
  std::string scheme;      // "https"
  std::string public_key;  // 32 lower-case hexadecimal digits
  std::string host;        // host, with ":port" when one was given
  std::string prefix;      // path before the project number, "" or "/a/b"
  std::string project;     // decimal digits

  // Where events are posted.
  std::string envelope_url() const;
  // The X-Sentry-Auth header value.
  std::string auth_header(std::string_view client) const;
};

// Refuses anything but the form above; a secret part is refused too.
Result<Dsn> parse_dsn(std::string_view text);

}  // namespace quorvane::sentry
