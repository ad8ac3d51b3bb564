#pragma once
// The Bluetooth Low Energy receipt printer commands. Each writes its first log
// line at once, then waits behind every Bluetooth command before it and runs
// alone on the state; the reply is called on the Bluetooth thread with the
// command's JSON result or its failure text.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands/bluetooth/state.hpp"
#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::bluetooth {

using Reply = std::function<void(Result<Json>)>;

// An array of BluetoothPrinterInfo.
void scan_bluetooth_printers(BluetoothState& state, Reply reply);
// The connected printer's BluetoothPrinterInfo.
void connect_bluetooth_printer(BluetoothState& state, std::string device_id, Reply reply);
// Null once every piece is acknowledged.
void print_bluetooth(BluetoothState& state, std::vector<std::uint8_t> data, Reply reply);
// Null.
void disconnect_bluetooth_printer(BluetoothState& state, Reply reply);
// A BluetoothConnectionStatus; never fails.
void get_bluetooth_connection_status(BluetoothState& state, Reply reply);

}  // namespace quorvane::commands::bluetooth
