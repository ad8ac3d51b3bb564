#pragma once
// The Bluetooth Low Energy operations the printer commands use, on BlueZ over
// the system bus. Every call is bounded; a failure carries GLib's text of the
// error (for BlueZ's own errors "GDBus.Error:org.bluez.Error.<name>: ...").
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/bluetooth/system_bus.hpp"
#include "commands/bluetooth/timing.hpp"
#include "commands/bluetooth/uuid.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::bluetooth {

struct Adapter {
  std::string path;  // e.g. /org/bluez/hci0
};

struct Peripheral {
  std::string path;
  std::string id;  // the device address, as BlueZ writes it
};

struct PeripheralProperties {
  std::optional<std::string> local_name;
  std::vector<Uuid> services;
  std::optional<std::int16_t> rssi;
};

struct Characteristic {
  std::string path;
  Uuid uuid;
  Uuid service_uuid;
};

class Bluez {
 public:
  explicit Bluez(const Timings& timings) : timings_(timings), bus_(timings.bus) {}

  // Adapters in object path order (hci0 first).
  Result<std::vector<Adapter>> adapters();
  // Low Energy discovery, limited to devices advertising one of the services
  // when any are given.
  Result<void> start_scan(const Adapter& adapter, std::span<const Uuid> services);
  Result<void> stop_scan(const Adapter& adapter);
  // The devices the adapter knows, in object path order.
  Result<std::vector<Peripheral>> peripherals(const Adapter& adapter);
  // The advertised name (Name, not Alias: Alias falls back to the address),
  // services and signal strength; null when the device has no properties. The
  // strength falls back to the last one seen while discovering: BlueZ drops it
  // when discovery stops.
  Result<std::optional<PeripheralProperties>> properties(const Peripheral& peripheral);
  Result<bool> is_connected(const Peripheral& peripheral);
  Result<void> connect(const Peripheral& peripheral);
  Result<void> disconnect(const Peripheral& peripheral);
  // BlueZ resolves the services by itself once linked: waits until it has.
  Result<void> discover_services(const Peripheral& peripheral);
  // The device's GATT characteristics in object path order.
  Result<std::vector<Characteristic>> characteristics(const Peripheral& peripheral);
  // A write with response (a GATT Write Request), acknowledged by the device.
  Result<void> write(const Characteristic& characteristic, std::span<const std::uint8_t> bytes);

 private:
  Result<Variant> call(const std::string& path, const char* interface, const char* method, GVariant* params,
                       const char* reply_type, std::chrono::milliseconds bound);
  Result<Variant> call(const std::string& path, const char* interface, const char* method, GVariant* params,
                       const char* reply_type) {
    return call(path, interface, method, params, reply_type, timings_.call);
  }
  Result<Variant> managed_objects();
  Result<Variant> device_property(const Peripheral& peripheral, const char* name);

  Timings timings_;
  SystemBus bus_;
  std::map<std::string, std::int16_t> last_rssi_;  // by device path
};

}  // namespace quorvane::commands::bluetooth
