#pragma once
// The built-in printer profiles: which printers the program drives and how.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "commands/bluetooth/uuid.hpp"

namespace quorvane::commands::bluetooth {

struct PrinterProfile {
  std::string_view language;          // handed to the receipt-command encoder
  std::string_view codepage_mapping;  // handed to the encoder
  std::optional<std::string_view> name_prefix;
  std::optional<std::string_view> exact_name;
  Uuid service_uuid;
  Uuid characteristic_uuid;  // print jobs are written here
  std::uint64_t chunk_size;  // bytes per write, never 0
  std::uint64_t chunk_delay_ms;  // pause after each write

  bool operator==(const PrinterProfile&) const = default;
};

// In lookup order: the first row that matches wins.
extern const std::array<PrinterProfile, 6> kPrinterProfiles;

// The first row whose name prefix, exact name or service matches, tested in
// that order per row; null when none does.
const PrinterProfile* find_profile_for_device(std::string_view name, std::span<const Uuid> services);

}  // namespace quorvane::commands::bluetooth
