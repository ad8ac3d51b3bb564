/*
 * Runs one blocking GET through libcurl and returns the whole body or an error text. http_get sets
 * up the handle and hands a Transfer to both callbacks: on_header notes the declared length, and
 * on_body checks status and size before it stores a chunk and reports it. A callback that refuses
 * leaves its reason in the Transfer, and http_get turns that, or libcurl's own result code, into
 * the error.
 */
#include "commands/updater/http_get.hpp"

#include <curl/curl.h>

#include <charconv>
#include <memory>
#include <mutex>

#include "commands/updater/texts.hpp"

namespace quorvane::commands::updater {
namespace {

// Shared by the callbacks of one request. It refers to the caller's request and on_chunk without
// copying them, so it must not outlive the http_get call that made it.
struct Transfer {
  const HttpRequest& request;
  const OnChunk& on_chunk;
  CURL* curl;
  std::optional<std::uint64_t> content_length;
  std::vector<unsigned char> body;
  bool first_chunk = true;
  std::optional<std::string> abandoned;  // why a callback stopped the transfer
};

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

long status_of(CURL* curl) {
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// libcurl delivers one header line per call, without a terminating null, hence the view with an
// explicit length. Returning anything but the full size would abort the transfer.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // Without the reset, the length of a redirect's own page would be reported as that of a final
    // answer that declares none.
    t.content_length.reset();  // a new answer, after a redirect or an interim status
  } else if (auto colon = line.find(':'); colon != std::string_view::npos &&
                                          ascii_iequals(trim(line.substr(0, colon)), "content-length")) {
    // A value that does not parse gives none; the size bound then rests on the running total in
    // on_body.
    t.content_length = parse_content_length(trim(line.substr(colon + 1)));
  }
  return size * count;
}

// Returning 0 for a chunk that holds data makes libcurl stop with CURLE_WRITE_ERROR, so the reason
// is put in abandoned first.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (t.first_chunk) {
    t.first_chunk = false;
    // CURLOPT_FAILONERROR covers only statuses from 400 up. This check also stops others outside
    // 200 to 299, such as a 304, before on_chunk hears of any data.
    const long status = status_of(t.curl);
    if (status < 200 || status > 299) {
      t.abandoned = texts::http_status(status);
      return 0;
    }
    // A declared length above the bound ends the download before anything is stored.
    if (t.content_length && *t.content_length > t.request.max_bytes) {
      t.abandoned = texts::too_large(t.request.max_bytes);
      return 0;
    }
  }
  // The declared length may be absent or wrong, so the real total is checked too. With a bound of
  // 100 and 90 bytes held, a chunk of 10 passes and one of 11 is refused.
  if (t.body.size() + length > t.request.max_bytes) {
    t.abandoned = texts::too_large(t.request.max_bytes);
    return 0;
  }
  t.body.insert(t.body.end(), data, data + length);
  if (t.on_chunk) t.on_chunk(length, t.content_length);
  return length;
}

void init_curl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A wait that ran out: still connecting (TCP, then TLS), or a transfer too slow.
std::string timeout_text(CURL* curl, const Limits& limits) {
  char* scheme = nullptr;
  curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
  const bool https = scheme && ascii_iequals(scheme, "https");
  double connected = 0;
  // For HTTPS the connection counts as made only after the TLS handshake. The time stays 0 until
  // that point is reached, so a stalled handshake is reported as a connect timeout.
  curl_easy_getinfo(curl, https ? CURLINFO_APPCONNECT_TIME : CURLINFO_CONNECT_TIME, &connected);
  if (connected == 0) return texts::connect_timeout(limits.connect_seconds);
  return texts::too_slow(limits.low_speed_bytes, limits.low_speed_seconds);
}

}  // namespace

std::optional<std::uint64_t> parse_content_length(std::string_view value) {
  // from_chars takes no plus sign, so one is removed here. The digit test then refuses "" and
  // "++5", and the checks after parsing refuse "12, 12" and numbers beyond 64 bits.
  if (value.starts_with('+')) value.remove_prefix(1);
  if (value.empty() || value.front() < '0' || value.front() > '9') return std::nullopt;
  std::uint64_t n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return n;
}

Result<std::vector<unsigned char>> http_get(const HttpRequest& request, const OnChunk& on_chunk) {
  init_curl();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return fail(std::string(texts::kRequestFailed) + "libcurl could not start");
  Transfer transfer{request, on_chunk, curl.get(), std::nullopt, {}, true, std::nullopt};
  const std::string accept = "Accept: " + request.accept;
  // libcurl keeps only a pointer to this list, so the list has to live until the transfer is over.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(curl_slist_append(nullptr, accept.c_str()),
                                                                       curl_slist_free_all);
  // The same set applies to the first address and to redirects, so an https address cannot lead to
  // plain http unless allow_http is set.
  const char* protocols = request.allow_http ? "http,https" : "https";
  char error[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, request.limits.max_redirects);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, request.limits.connect_seconds);
  // There is no limit on total time: a large download may take long as long as its speed does not
  // stay below this rate for low_speed_seconds.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, request.limits.low_speed_bytes);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, request.limits.low_speed_seconds);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  if (request.ca_file) curl_easy_setopt(c, CURLOPT_CAINFO, request.ca_file->c_str());

  const CURLcode code = curl_easy_perform(c);
  // Tested first because libcurl's code says only that writing failed, while abandoned holds the
  // real cause.
  if (code == CURLE_WRITE_ERROR && transfer.abandoned) return fail(*transfer.abandoned);
  if (code == CURLE_HTTP_RETURNED_ERROR) return fail(texts::http_status(status_of(c)));
  if (code == CURLE_OPERATION_TIMEDOUT) return fail(timeout_text(c, request.limits));
  if (code != CURLE_OK)
    return fail(std::string(texts::kRequestFailed) + (error[0] ? error : curl_easy_strerror(code)));
  // An answer without a body never reaches on_body, so its status has to be checked here as well.
  if (const long status = status_of(c); status < 200 || status > 299) return fail(texts::http_status(status));
  return std::move(transfer.body);
}

}  // namespace quorvane::commands::updater
