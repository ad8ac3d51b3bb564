#pragma once
// System printers through CUPS: the printer list and raw command bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::printing {

// The printer records in CUPS order; never fails (no scheduler: none).
Json get_all_printers();

// Sends the bytes unchanged, without job options; answers null.
Result<Json> print(const std::string& printer, const std::vector<std::uint8_t>& data);

}  // namespace quorvane::commands::printing
