#include "commands/bluetooth/bluetooth.hpp"

#include "commands/not_built.hpp"

namespace quorvane::commands::bluetooth {
std::shared_ptr<BluetoothState> create_bluetooth_state() { return std::make_shared<BluetoothState>(); }
Result<Json> print_bluetooth(BluetoothState&, const std::vector<std::uint8_t>&) { return not_built("Bluetooth printing"); }
Result<Json> scan_bluetooth_printers(BluetoothState&) { return not_built("Bluetooth printing"); }
Result<Json> connect_bluetooth_printer(BluetoothState&, const std::string&) { return not_built("Bluetooth printing"); }
Result<Json> disconnect_bluetooth_printer(BluetoothState&) { return not_built("Bluetooth printing"); }
Result<Json> get_bluetooth_connection_status(BluetoothState&) { return not_built("Bluetooth printing"); }
}  // namespace quorvane::commands::bluetooth
