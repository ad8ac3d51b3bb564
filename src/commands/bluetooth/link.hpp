#pragma once
// Using the link of the connected printer; each runs as a job of the state's lock.
#include <cstdint>
#include <span>

#include "commands/bluetooth/state.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::bluetooth {

// Writes the job in the profile's pieces, in order, each acknowledged before
// the next; the first refused piece ends the job.
Result<void> print_job(BluetoothState& state, std::span<const std::uint8_t> data);

// Closes a link that is up and forgets the printer.
Result<void> disconnect_printer(BluetoothState& state);

// Whether BlueZ has the stored printer linked at this moment.
BluetoothConnectionStatus connection_status(BluetoothState& state);

}  // namespace quorvane::commands::bluetooth
