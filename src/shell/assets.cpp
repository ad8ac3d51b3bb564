/*
 * Looks a path up by binary search and decompresses its file in one call, so the table must be in
 * bytewise path order.
 */
#include "shell/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>

namespace quorvane::shell {

std::optional<Asset> find_asset(std::span<const EmbeddedAsset> table, std::string_view path) {
  auto it = std::lower_bound(table.begin(), table.end(), path,
                             [](const EmbeddedAsset& a, std::string_view p) { return std::string_view(a.path) < p; });
  if (it == table.end() || std::string_view(it->path) != path) return std::nullopt;
  Asset asset{it->mime, std::string(it->size, '\0')};
  std::size_t decoded = it->size;
  auto result = BrotliDecoderDecompress(it->compressed_size, it->data, &decoded,
                                        reinterpret_cast<std::uint8_t*>(asset.bytes.data()));
  // A stream longer than the recorded size fails in the decoder; a shorter one is caught by the
  // count. Both look like a missing path.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != it->size) return std::nullopt;
  return asset;
}

}  // namespace quorvane::shell
