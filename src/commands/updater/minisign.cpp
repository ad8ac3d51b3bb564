/*
 * Checks minisign signatures with libsodium. parse_public_key unpacks the key file into a key id
 * and an Ed25519 key, and verify_signature uses them for two checks: the first signature covers
 * the data or its hash, the second covers the first signature and the trusted comment. Both must
 * hold for success. Each entry point initialises libsodium itself, so callers need no setup.
 */
#include "commands/updater/minisign.hpp"

#include <sodium.h>

#include <mutex>
#include <optional>
#include <vector>

#include "commands/updater/texts.hpp"

namespace quorvane::commands::updater {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

void init_sodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    // No check could be relied on without the library, so the process ends here instead of
    // returning an error.
    if (sodium_init() < 0) std::abort();
  });
}

std::optional<std::vector<unsigned char>> from_base64(std::string_view text) {
  // Four characters carry three bytes, and the extra three leave room for an incomplete last
  // group: 56 characters reserve 45 bytes, of which 42 are used.
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // Because an end pointer is passed, decoding stops at a foreign character without failing.
  // Comparing end with the end of the text is what refuses trailing rubbish.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

// The lines of a text, line ends (LF or CRLF) removed, blank lines dropped.
std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

std::string as_text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

// There are two layers of base64: the argument encodes the whole key file, and the key line inside
// that file is base64 again.
Result<PublicKey> parse_public_key(std::string_view base64_file) {
  init_sodium();
  const std::string invalid(texts::kInvalidPublicKey);
  auto file = from_base64(base64_file);
  if (!file) return fail(invalid + "not base64");
  auto content = lines(as_text(*file));
  // The comment line is optional; a file holding just the key line is accepted too.
  if (!content.empty() && content.front().starts_with(kUntrusted)) content.erase(content.begin());
  if (content.empty()) return fail(invalid + "no key line");
  auto raw = from_base64(content.front());
  // The 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key, which the copies
  // below split at offsets 2 and 10.
  if (!raw || raw->size() != 42) return fail(invalid + "the key line is not a minisign key");
  if ((*raw)[0] != 'E' || (*raw)[1] != 'd') return fail(invalid + "not an Ed25519 key");
  PublicKey key;
  std::copy(raw->begin() + 2, raw->begin() + 10, key.key_id.begin());
  std::copy(raw->begin() + 10, raw->end(), key.key.begin());
  return key;
}

Result<void> verify_signature(const PublicKey& key, std::string_view signature, std::span<const unsigned char> data) {
  init_sodium();
  std::string text(signature);
  // The signature may come as plain minisign text or as base64 of that text; the comment prefix
  // tells which.
  if (!text.starts_with(kUntrusted)) {
    auto decoded = from_base64(signature);
    if (!decoded) return fail(std::string(texts::kSignatureNotMinisign));
    text = as_text(*decoded);
  }
  auto content = lines(text);
  // The four lines are the untrusted comment, the signature, the trusted comment and the global
  // signature. Blank lines are already gone and do not count.
  if (content.size() != 4 || !content[0].starts_with(kUntrusted) || !content[2].starts_with(kTrusted))
    return fail(std::string(texts::kSignatureNotMinisign));
  auto sig = from_base64(content[1]);
  auto global = from_base64(content[3]);
  // The signature line holds 2 algorithm bytes, 8 of key id and the 64-byte signature, 74 in all;
  // the global one is a bare signature.
  if (!sig || sig->size() != 74 || !global || global->size() != crypto_sign_BYTES)
    return fail(std::string(texts::kSignatureNotMinisign));
  // "ED" means that a hash of the data was signed, "Ed" the data itself. The case of one letter
  // decides which bytes are verified.
  const bool prehashed = (*sig)[0] == 'E' && (*sig)[1] == 'D';
  if (!prehashed && !((*sig)[0] == 'E' && (*sig)[1] == 'd')) return fail(std::string(texts::kSignatureAlgorithm));
  // The id is no proof of anything; comparing it early lets a signature by another key be told
  // apart from altered data.
  if (!std::equal(key.key_id.begin(), key.key_id.end(), sig->begin() + 2)) return fail(std::string(texts::kOtherKey));
  const unsigned char* signature_bytes = sig->data() + 10;

  int verified;
  if (prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    // The length is part of the BLAKE2b computation, so a shorter output would be a different
    // hash, not a prefix of this one, and would not verify.
    crypto_generichash(hash, sizeof hash, data.data(), data.size(), nullptr, 0);
    verified = crypto_sign_verify_detached(signature_bytes, hash, sizeof hash, key.key.data());
  } else {
    verified = crypto_sign_verify_detached(signature_bytes, data.data(), data.size(), key.key.data());
  }
  if (verified != 0) return fail(std::string(texts::kSignatureMismatch));

  // The signed bytes are the 64 of the first signature followed by the comment without its prefix,
  // so a comment cannot be changed or moved to another signature.
  std::string_view comment = std::string_view(content[2]).substr(kTrusted.size());
  std::vector<unsigned char> signed_comment(signature_bytes, signature_bytes + crypto_sign_BYTES);
  signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
  if (crypto_sign_verify_detached(global->data(), signed_comment.data(), signed_comment.size(), key.key.data()) != 0)
    return fail(std::string(texts::kTrustedCommentMismatch));
  return {};
}

}  // namespace quorvane::commands::updater
