#pragma once
// Minisign signatures, verified with libsodium: Ed25519 over the BLAKE2b-512
// hash of the file ("ED", minisign's default) or over the file itself ("Ed"),
// and Ed25519 over the signature and its trusted comment.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace quorvane::commands::updater {

struct PublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

// The key from the base64 text of a minisign public-key file (a comment line
// and the key line); the error says what is wrong.
Result<PublicKey> parse_public_key(std::string_view base64_file);

// Checks data against a signature given as the base64 text of a .minisig
// file or as that file's own text.
Result<void> verify_signature(const PublicKey& key, std::string_view signature, std::span<const unsigned char> data);

}  // namespace quorvane::commands::updater
