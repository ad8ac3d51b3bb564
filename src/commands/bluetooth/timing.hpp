#pragma once
// The scan's wait and the bound of every wait for BlueZ. Every Bluetooth
// command holds the one lock while it waits, so no wait is unbounded.
#include <chrono>

namespace quorvane::commands::bluetooth {

struct Timings {
  std::chrono::milliseconds scan{5000};           // discovery before the peripherals are listed
  std::chrono::milliseconds bus{5000};            // connecting to the system bus
  std::chrono::milliseconds call{10000};          // one BlueZ call without a bound of its own
  std::chrono::milliseconds connect{60000};       // Device1.Connect
  std::chrono::milliseconds services{30000};      // until BlueZ has resolved the GATT services
  std::chrono::milliseconds services_poll{50};    // between two looks at ServicesResolved
  std::chrono::milliseconds write{10000};         // one acknowledged write
};

}  // namespace quorvane::commands::bluetooth
