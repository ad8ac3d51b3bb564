/*
 * Parses an endpoint with curl's URL parser and builds the post address and auth header from its
 * parts. `parse_dsn` checks each part as it takes it and returns at the first one that does not
 * fit, so a `Dsn` it returns has an https scheme, a well-formed key, a host and a numeric project.
 * The two member functions rely on this and check nothing again.
 */
#include "sentry/dsn.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace quorvane::sentry {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TextDeleter {
  void operator()(char* p) const { curl_free(p); }
};
using Text = std::unique_ptr<char, TextDeleter>;

// One part of the parsed address, or "" when it is absent.
std::string part(CURLU* url, CURLUPart which) {
  char* value = nullptr;
  // An absent part is reported as an error code, which becomes "" here, so callers test for
  // emptiness.
  if (curl_url_get(url, which, &value, 0) != CURLUE_OK) return {};
  // curl allocates the text, so it has to go back through `curl_free` after the copy is made.
  Text owned(value);
  return value ? std::string(value) : std::string();
}

// Empty text fails, so a missing project number is refused by the digit check.
bool all_of(std::string_view s, bool (*pred)(char)) { return !s.empty() && std::all_of(s.begin(), s.end(), pred); }
bool lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Dsn::envelope_url() const { return scheme + "://" + host + prefix + "/api/" + project + "/envelope/"; }

std::string Dsn::auth_header(std::string_view client) const {
  return "Sentry sentry_version=7, sentry_client=" + std::string(client) + ", sentry_key=" + public_key;
}

Result<Dsn> parse_dsn(std::string_view text) {
  if (text.empty()) return fail("the endpoint is empty");
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) return fail("out of memory");
  const std::string owned(text);
  if (CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), 0); rc != CURLUE_OK)
    return fail(curl_url_strerror(rc));

  Dsn dsn;
  dsn.text = owned;
  dsn.scheme = part(url.get(), CURLUPART_SCHEME);
  if (dsn.scheme != "https") return fail("the endpoint must use https, not " + dsn.scheme);
  dsn.public_key = part(url.get(), CURLUPART_USER);
  if (dsn.public_key.size() != 32 || !all_of(dsn.public_key, lower_hex))
    return fail("the public key must be 32 lower-case hexadecimal digits");
  if (!part(url.get(), CURLUPART_PASSWORD).empty()) return fail("the endpoint must not hold a secret key");
  dsn.host = part(url.get(), CURLUPART_HOST);
  if (dsn.host.empty()) return fail("the endpoint has no host");
  // With no flags curl adds no default port, so the host stays bare unless the endpoint names one.
  if (std::string port = part(url.get(), CURLUPART_PORT); !port.empty()) dsn.host += ":" + port;
  if (!part(url.get(), CURLUPART_QUERY).empty() || !part(url.get(), CURLUPART_FRAGMENT).empty())
    return fail("the endpoint must not hold a query or a fragment");

  std::string path = part(url.get(), CURLUPART_PATH);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // "/a/b/42/" has lost its last slash by now and splits into prefix "/a/b" and project "42";
  // "/42" gives an empty prefix. A lone "/" gives an empty project, which is refused below.
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return fail("the endpoint has no project number");
  dsn.project = path.substr(slash + 1);
  dsn.prefix = path.substr(0, slash);
  if (!all_of(dsn.project, digit)) return fail("the endpoint's path must end in the project number");
  return dsn;
}

}  // namespace quorvane::sentry
