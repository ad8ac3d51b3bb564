#pragma once
// The records the interface receives: a found or connected printer, and the
// connection status. Keys in their fixed order.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/json.hpp"

namespace quorvane::commands::bluetooth {

struct BluetoothPrinterInfo {
  std::string id;  // the BlueZ device address
  std::string name;
  std::string language;
  std::string codepage_mapping;
  std::optional<std::int16_t> rssi;

  bool operator==(const BluetoothPrinterInfo&) const = default;
};

struct BluetoothConnectionStatus {
  bool is_connected = false;
  std::optional<BluetoothPrinterInfo> connected_device;
  bool is_scanning = false;
};

inline void to_json(Json& json, const BluetoothPrinterInfo& info) {
  json = Json::object();
  json["id"] = info.id;
  json["name"] = info.name;
  json["language"] = info.language;
  json["codepage_mapping"] = info.codepage_mapping;
  json["rssi"] = info.rssi ? Json(*info.rssi) : Json(nullptr);
}

inline void to_json(Json& json, const BluetoothConnectionStatus& status) {
  json = Json::object();
  json["is_connected"] = status.is_connected;
  json["connected_device"] = status.connected_device ? Json(*status.connected_device) : Json(nullptr);
  json["is_scanning"] = status.is_scanning;
}

}  // namespace quorvane::commands::bluetooth
