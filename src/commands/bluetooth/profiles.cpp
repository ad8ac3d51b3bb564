/*
 * Chooses how to drive a printer from its name and services by walking a fixed table from the top.
 * Row order is part of the logic: a service shared by several rows goes to the first of them.
 */
#include "commands/bluetooth/profiles.hpp"

#include <algorithm>

namespace quorvane::commands::bluetooth {
namespace {
constexpr Uuid kIsscService = uuid("49535343-fe7d-4ae5-8fa9-9fafd205e455");
constexpr Uuid kIsscWrite = uuid("49535343-8841-43f4-a8d4-ecbe34729bb3");
constexpr Uuid kService18f0 = uuid("000018f0-0000-1000-8000-00805f9b34fb");
constexpr Uuid kWrite2af1 = uuid("00002af1-0000-1000-8000-00805f9b34fb");
}  // namespace

const std::array<PrinterProfile, 6> kPrinterProfiles = {{
    {"esc-pos", "epson", "TM-P", std::nullopt, kIsscService, kIsscWrite, 100, 0},
    {"star-line", "star", "STAR L", std::nullopt, kIsscService, kIsscWrite, 100, 0},
    {"esc-pos", "zijang", std::nullopt, "BlueTooth Printer", kService18f0, kWrite2af1, 100, 0},
    {"esc-pos", "xprinter", std::nullopt, "Printer001", kService18f0, kWrite2af1, 100, 0},
    {"esc-pos", "mpt", std::nullopt, "MPT-II", kService18f0, kWrite2af1, 100, 0},
    {"esc-pos", "default", std::nullopt, std::nullopt, kService18f0, kWrite2af1, 100, 0},
}};

// The result points into the static table, so it stays valid and is not the caller's to free.
const PrinterProfile* find_profile_for_device(std::string_view name, std::span<const Uuid> services) {
  for (const PrinterProfile& row : kPrinterProfiles) {
    // An unset name skips its test. "MPT-II" with no services listed fails the first four rows and
    // matches the fifth by exact name.
    if (row.name_prefix && name.starts_with(*row.name_prefix)) return &row;
    if (row.exact_name && name == *row.exact_name) return &row;
    if (std::find(services.begin(), services.end(), row.service_uuid) != services.end()) return &row;
  }
  return nullptr;
}

}  // namespace quorvane::commands::bluetooth
