#pragma once
// The one Bluetooth printing state of the process.
#include <memory>
#include <optional>

#include "commands/bluetooth/bluez.hpp"
#include "commands/bluetooth/printer_info.hpp"
#include "commands/bluetooth/profiles.hpp"
#include "commands/bluetooth/serial_worker.hpp"
#include "commands/bluetooth/timing.hpp"

namespace quorvane::commands::bluetooth {

struct BluetoothState {
  explicit BluetoothState(const Timings& timings) : timings(timings), bluez(timings) {}

  // Read and changed only by jobs of `lock`.
  std::optional<Adapter> adapter;  // found once, kept for the process
  std::optional<Peripheral> peripheral;
  std::optional<Characteristic> write_characteristic;
  std::optional<PrinterProfile> profile;
  std::optional<BluetoothPrinterInfo> connected_device;
  bool is_scanning = false;

  const Timings timings;
  Bluez bluez;
  // Last, so that it ends (after the jobs still waiting) before the rest goes.
  SerialWorker lock;
};

std::shared_ptr<BluetoothState> create_bluetooth_state(const Timings& timings = {});

}  // namespace quorvane::commands::bluetooth
