#pragma once
// Bluetooth Low Energy receipt printers.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::bluetooth {

// The Bluetooth printing state; its commands run one at a time on a serial queue.
struct BluetoothState {
  std::mutex mutex;
  bool scanning = false;
};

std::shared_ptr<BluetoothState> create_bluetooth_state();

Result<Json> print_bluetooth(BluetoothState& state, const std::vector<std::uint8_t>& data);
Result<Json> scan_bluetooth_printers(BluetoothState& state);
Result<Json> connect_bluetooth_printer(BluetoothState& state, const std::string& device_id);
Result<Json> disconnect_bluetooth_printer(BluetoothState& state);
Result<Json> get_bluetooth_connection_status(BluetoothState& state);

}  // namespace quorvane::commands::bluetooth
