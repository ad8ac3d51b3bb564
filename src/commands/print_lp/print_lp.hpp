#pragma once
// One PNG ticket printed through CUPS on paper of the ticket's own size.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::print_lp {

// The paper widths the image settings allow, in millimetres.
inline constexpr std::uint32_t kLeastWidthMm = 20;
inline constexpr std::uint32_t kMostWidthMm = 200;

// A PNG signature followed by its header chunk.
bool looks_like_png(const std::vector<std::uint8_t>& bytes);

// Answers null once CUPS has accepted the job.
Result<Json> print_image_to_printer(const std::string& printer_name, const std::vector<std::uint8_t>& png_data,
                                    std::uint32_t width_mm, std::uint32_t height_mm);

}  // namespace quorvane::commands::print_lp
