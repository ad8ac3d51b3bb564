/*
 * Breaks an absolute URL into scheme, host and port by the WHATWG rules, and turns a failure into
 * one of the url_text messages. parse_url cleans the input, reads the scheme, and lets it choose
 * the path: file, the other special schemes, or the rest. That path cuts out the authority,
 * parse_host sorts the host into IPv6, IPv4, domain or opaque text, and parse_port checks the
 * port. The helpers work on views into the cleaned string, which parse_url keeps alive until they
 * return, while the result owns its strings. Path, query and fragment are cut off unchecked.
 */
#include "commands/mqtt/broker_url.hpp"

#include <arpa/inet.h>
#include <idn2.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "commands/mqtt/texts.hpp"

namespace quorvane::commands::mqtt {
namespace {

using namespace url_text;

struct SpecialScheme {
  std::string_view name;
  std::optional<std::uint16_t> default_port;
};

constexpr std::array kSpecialSchemes{
    SpecialScheme{"ftp", 21},   SpecialScheme{"file", std::nullopt}, SpecialScheme{"http", 80},
    SpecialScheme{"https", 443}, SpecialScheme{"ws", 80},              SpecialScheme{"wss", 443},
};

// Expects a lower-case scheme, as the names compare exactly. The pointer leads into the static
// table, and null marks a scheme that is not special, which parse_authority relies on to choose
// the host rules.
const SpecialScheme* special_scheme(std::string_view scheme) {
  for (const SpecialScheme& s : kSpecialSchemes)
    if (s.name == scheme) return &s;
  return nullptr;
}

bool ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool ascii_hex(char c) { return ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
int hex_value(char c) { return ascii_digit(c) ? c - '0' : ascii_lower(c) - 'a' + 10; }
bool is_slash(char c, bool special) { return c == '/' || (special && c == '\\'); }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

// '%' is absent here, so an opaque host may carry percent escapes as written, while a domain
// refuses it below.
bool forbidden_host_code_point(unsigned char c) {
  switch (c) {
    case 0x00: case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':': case '<':
    case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

bool forbidden_domain_code_point(unsigned char c) {
  return forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// Leading and trailing C0 controls and spaces go, and every tab and newline.
std::string strip_input(std::string_view input) {
  std::size_t begin = 0, end = input.size();
  while (begin < end && static_cast<unsigned char>(input[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(input[end - 1]) <= 0x20) --end;
  std::string out;
  out.reserve(end - begin);
  for (char c : input.substr(begin, end - begin))
    if (c != '\t' && c != '\n' && c != '\r') out.push_back(c);
  return out;
}

// A '%' without two hex digits after it stays as it is: "a%2Eb" becomes "a.b", but "a%2" is
// unchanged. parse_host later refuses a domain that still holds a '%'.
std::string percent_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && ascii_hex(s[i + 1]) && ascii_hex(s[i + 2])) {
      out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

bool is_ascii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

bool has_punycode_label(std::string_view lowered) {
  for (std::size_t at = 0; at <= lowered.size(); ++at) {
    if ((at == 0 || lowered[at - 1] == '.') && lowered.substr(at, 4) == "xn--") return true;
  }
  return false;
}

// UTS #46 ToASCII without the STD3 rules; plain ASCII labels only fold case.
Result<std::string> domain_to_ascii(const std::string& domain) {
  std::string lowered = lower(domain);
  // A label already in xn-- form is ASCII but still goes through libidn2, so that a malformed one
  // is refused.
  if (is_ascii(domain) && !has_punycode_label(lowered)) return lowered;
  char* output = nullptr;
  const int rc = idn2_to_ascii_8z(domain.c_str(), &output, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
  if (rc != IDN2_OK || output == nullptr) return fail(std::string(kIdna));
  std::string ascii = lower(output);
  idn2_free(output);
  if (ascii.empty()) return fail(std::string(kIdna));
  return ascii;
}

// One part of an IPv4 address: decimal, 0x hexadecimal or 0 octal.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  int radix = 10;
  // A lone "0" has size 1 and stays decimal, "010" is octal 8, and a bare "0x" leaves no digits
  // and counts as 0.
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    radix = 16;
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == '0') {
    radix = 8;
    part.remove_prefix(1);
  }
  std::uint64_t value = 0;
  for (char c : part) {
    int digit;
    if (ascii_digit(c)) digit = c - '0';
    else if (radix == 16 && ascii_hex(c)) digit = hex_value(c);
    else return std::nullopt;
    if (digit >= radix) return std::nullopt;
    // Anything past 2^32 fails in every position; stop growing there.
    value = std::min<std::uint64_t>(value * radix + digit, std::uint64_t(1) << 40);
  }
  return value;
}

// Gives at least one part even for empty input, so callers may use back(); "a." gives "a" and "".
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

bool ends_in_number(std::string_view domain) {
  auto parts = split_dots(domain);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  std::string_view last = parts.back();
  if (!last.empty() && std::all_of(last.begin(), last.end(), ascii_digit)) return true;
  return ipv4_number(last).has_value();
}

Result<std::string> parse_ipv4(std::string_view domain) {
  auto parts = split_dots(domain);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return fail(std::string(kInvalidIpv4));
  std::vector<std::uint64_t> numbers;
  for (std::string_view part : parts) {
    auto n = ipv4_number(part);
    if (!n) return fail(std::string(kInvalidIpv4));
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
    if (numbers[i] > 255) return fail(std::string(kInvalidIpv4));
  // The last part fills all the bytes the earlier ones leave: four parts give it 2^8 values, two
  // parts 2^24, one part 2^32. So "10.258" is 10 * 2^24 + 258, which prints as 10.0.1.2.
  const std::uint64_t limit = std::uint64_t(1) << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return fail(std::string(kInvalidIpv4));
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return std::to_string((address >> 24) & 255) + "." + std::to_string((address >> 16) & 255) + "." +
         std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

Result<std::string> parse_ipv6(std::string_view inner) {
  in6_addr address{};
  if (::inet_pton(AF_INET6, std::string(inner).c_str(), &address) != 1) return fail(std::string(kInvalidIpv6));
  // Serialised as the Standard does: hexadecimal pieces, the first longest
  // run of two or more zero pieces compressed, no dotted IPv4 tail.
  std::uint16_t pieces[8];
  for (int i = 0; i < 8; ++i) pieces[i] = std::uint16_t(address.s6_addr[2 * i] << 8 | address.s6_addr[2 * i + 1]);
  // Starting at 1 and replacing only on a longer run means that a single zero piece stays written
  // and the first of two equal runs wins.
  int best = -1, best_length = 1;
  for (int i = 0; i < 8;) {
    int j = i;
    while (j < 8 && pieces[j] == 0) ++j;
    if (j - i > best_length) {
      best = i;
      best_length = j - i;
    }
    i = j == i ? i + 1 : j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "[";
  for (int i = 0; i < 8; ++i) {
    if (i == best) {
      // An earlier piece already wrote its own ':', so one more completes the "::". For
      // 1:0:0:0:0:0:0:1, best is 1 with length 6, and "1:", ":" and piece 7 give [1::1].
      out += i == 0 ? "::" : ":";
      i += best_length - 1;
      continue;
    }
    bool leading = true;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (pieces[i] >> shift) & 15;
      if (leading && digit == 0 && shift > 0) continue;
      leading = false;
      out.push_back(kHex[digit]);
    }
    if (i < 7) out.push_back(':');
  }
  return out + "]";
}

// An opaque host keeps its case; controls and non-ASCII bytes are percent-encoded.
Result<std::string> parse_opaque_host(std::string_view input) {
  std::string out;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : input) {
    if (forbidden_host_code_point(c)) return fail(std::string(kInvalidDomainCharacter));
    if (c < 0x20 || c > 0x7E) {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

Result<std::string> parse_host(std::string_view input, bool special) {
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) return fail(std::string(kInvalidIpv6));
    return parse_ipv6(input.substr(1, input.size() - 2));
  }
  if (!special) return parse_opaque_host(input);
  // Decoding comes first, so the dot in "a%2Eb" separates labels and an escaped '/' meets the
  // check for forbidden characters below.
  auto ascii = domain_to_ascii(percent_decode(input));
  if (!ascii) return ascii;
  for (unsigned char c : ascii.value())
    if (forbidden_domain_code_point(c)) return fail(std::string(kInvalidDomainCharacter));
  // Looks at the ASCII form, since the mapping can turn full-width digits and dots into plain
  // ones.
  if (ends_in_number(ascii.value())) return parse_ipv4(ascii.value());
  return ascii;
}

Result<std::optional<std::uint16_t>> parse_port(std::string_view digits, const SpecialScheme* special) {
  if (digits.empty()) return std::optional<std::uint16_t>();
  std::uint32_t value = 0;
  for (char c : digits) {
    if (!ascii_digit(c)) return fail(std::string(kInvalidPort));
    value = value * 10 + std::uint32_t(c - '0');
    // Checked after each digit, so value never passes 65535 * 10 + 9 and can't wrap, however long
    // the input.
    if (value > 65535) return fail(std::string(kInvalidPort));
  }
  // A written default is reported as absent: 443 under https gives no port. A null special, as for
  // mqtt, keeps the number.
  if (special && special->default_port == value) return std::optional<std::uint16_t>();
  return std::optional<std::uint16_t>(static_cast<std::uint16_t>(value));
}

// The authority of "scheme://authority": user information is dropped.
Result<ParsedUrl> parse_authority(ParsedUrl url, std::string_view authority, const SpecialScheme* special) {
  // The last '@' ends the user information, so "a:b@c@host" leaves "host" even with an '@' in the
  // password.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
    if (authority.empty()) return fail(std::string(kEmptyHost));
  }
  bool in_brackets = false;
  std::size_t colon = std::string_view::npos;
  // Colons inside brackets belong to an IPv6 address, so in "[::1]:1883" the port colon is the one
  // at index 5.
  for (std::size_t i = 0; i < authority.size(); ++i) {
    if (authority[i] == '[') in_brackets = true;
    else if (authority[i] == ']') in_brackets = false;
    else if (authority[i] == ':' && !in_brackets) {
      colon = i;
      break;
    }
  }
  std::string_view host = authority.substr(0, colon);
  if (host.empty() && (colon != std::string_view::npos || special)) return fail(std::string(kEmptyHost));
  auto parsed = parse_host(host, special != nullptr);
  if (!parsed) return fail(parsed.error());
  url.host = std::move(parsed.value());
  if (colon != std::string_view::npos) {
    auto port = parse_port(authority.substr(colon + 1), special);
    if (!port) return fail(port.error());
    url.port = port.value();
  }
  return url;
}

bool windows_drive_letter(std::string_view s) {
  return s.size() == 2 && ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

Result<ParsedUrl> parse_file_host(ParsedUrl url, std::string_view rest) {
  if (rest.size() < 2 || !is_slash(rest[0], true) || !is_slash(rest[1], true)) return url;
  rest.remove_prefix(2);
  std::string_view host = rest.substr(0, rest.find_first_of("/\\?#"));
  if (host.empty() || windows_drive_letter(host)) return url;
  auto parsed = parse_host(host, true);
  if (!parsed) return fail(parsed.error());
  // localhost in a file URL means this machine, so it is reported like a missing host.
  if (parsed.value() != "localhost") url.host = std::move(parsed.value());
  return url;
}

}  // namespace

Result<ParsedUrl> parse_url(std::string_view raw) {
  if (raw.size() > std::numeric_limits<std::uint32_t>::max()) return fail(std::string(kOverflow));
  const std::string input = strip_input(raw);
  std::string_view s = input;

  std::size_t end = 0;
  if (s.empty() || !ascii_alpha(s[0])) return fail(std::string(kRelativeWithoutBase));
  while (end < s.size() && (ascii_alpha(s[end]) || ascii_digit(s[end]) || s[end] == '+' || s[end] == '-' ||
                            s[end] == '.'))
    ++end;
  // "broker.local" fails here for want of a colon, while "broker.local:1883" passes as the scheme
  // broker.local with no host.
  if (end == s.size() || s[end] != ':') return fail(std::string(kRelativeWithoutBase));

  ParsedUrl url;
  url.scheme = lower(s.substr(0, end));
  std::string_view rest = s.substr(end + 1);
  const SpecialScheme* special = special_scheme(url.scheme);

  // file is in the special table too, so it must branch off before the general case, which would
  // demand a host.
  if (url.scheme == "file") return parse_file_host(std::move(url), rest);
  if (special) {
    while (!rest.empty() && is_slash(rest.front(), true)) rest.remove_prefix(1);
    return parse_authority(std::move(url), rest.substr(0, rest.find_first_of("/\\?#")), special);
  }
  if (rest.substr(0, 2) != "//") return url;  // an opaque path: no host
  rest.remove_prefix(2);
  // Here a backslash does not end the authority, so one in the host reaches parse_host and is
  // refused there.
  return parse_authority(std::move(url), rest.substr(0, rest.find_first_of("/?#")), nullptr);
}

}  // namespace quorvane::commands::mqtt
