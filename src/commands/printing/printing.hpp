#pragma once
// System printers: raw command bytes and PNG images.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::printing {
Result<Json> print(const std::string& printer, const std::vector<std::uint8_t>& data);
Result<Json> get_all_printers();
Result<Json> print_image_to_printer(const std::string& printer_name, const std::vector<std::uint8_t>& png_data,
                                    std::uint32_t width_mm, std::uint32_t height_mm);
}  // namespace quorvane::commands::printing
