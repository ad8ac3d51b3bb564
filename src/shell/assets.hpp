#pragma once
// Interface files compiled into the executable, brotli-compressed, sorted by path.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::shell {

struct EmbeddedAsset {
  const char* path;  // with a leading slash
  const char* mime;
  const unsigned char* data;
  std::size_t compressed_size;
  std::size_t size;
};

struct Asset {
  std::string mime;
  std::string bytes;
};

// Exact lookup of a path in a table sorted by path; the bytes come back decompressed.
std::optional<Asset> find_asset(std::span<const EmbeddedAsset> table, std::string_view path);

}  // namespace quorvane::shell
