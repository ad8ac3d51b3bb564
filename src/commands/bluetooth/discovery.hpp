#pragma once
// Finding and linking a printer; each runs as a job of the state's lock.
#include <string>
#include <vector>

#include "commands/bluetooth/state.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::bluetooth {

// The adapter found before, else the first one BlueZ lists, kept from then on.
Result<Adapter> get_adapter(BluetoothState& state);

// Discovers for the scan time, then lists every known device that has a name
// and matches a profile.
Result<std::vector<BluetoothPrinterInfo>> scan_printers(BluetoothState& state);

// Links a device an earlier scan found, finds its print characteristic and
// keeps it as the connected printer.
Result<BluetoothPrinterInfo> connect_printer(BluetoothState& state, const std::string& device_id);

}  // namespace quorvane::commands::bluetooth
