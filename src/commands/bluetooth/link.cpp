/*
 * Sends print jobs to the stored printer, closes its link and reports on it, working on the fields
 * of the shared BluetoothState. Stored fields alone do not prove a link, since a printer can drop
 * out while they are still set, so each path also asks BlueZ through linked(). Printing needs the
 * peripheral, write characteristic and profile set beforehand; disconnecting clears them.
 */
#include "commands/bluetooth/link.hpp"

#include <chrono>
#include <thread>

#include "commands/bluetooth/texts.hpp"
#include "shell/log.hpp"

namespace quorvane::commands::bluetooth {
namespace {
namespace log = shell::log;
using texts::kTarget;

// A failed query counts as not linked. Callers make sure first that a peripheral is stored.
bool linked(BluetoothState& state) {
  auto connected = state.bluez.is_connected(*state.peripheral);
  return connected && connected.value();
}
}  // namespace

Result<void> print_job(BluetoothState& state, std::span<const std::uint8_t> data) {
  if (!state.peripheral) return fail(std::string(texts::kNoPrinter));
  if (!state.write_characteristic) return fail(std::string(texts::kCharacteristicUnavailable));
  if (!state.profile) return fail(std::string(texts::kProfileUnavailable));
  if (!linked(state)) return fail(std::string(texts::kPrinterDisconnected));

  const std::uint64_t size = state.profile->chunk_size;
  const std::chrono::milliseconds delay(state.profile->chunk_delay_ms);
  // Rounds up so that a partial last piece gets its own write: 250 bytes in pieces of 100 give
  // (250 + 99) / 100 = 3. An empty job gives 0 and succeeds without a write.
  const std::uint64_t count = (data.size() + size - 1) / size;
  for (std::uint64_t n = 1; n <= count; ++n) {
    const std::span<const std::uint8_t> chunk = data.subspan((n - 1) * size).first(
        std::min<std::uint64_t>(size, data.size() - (n - 1) * size));
    log::debug(kTarget, texts::sending_chunk(n, count, chunk.size()));
    auto written = state.bluez.write(*state.write_characteristic, chunk);
    if (!written) return fail(texts::write_failed(n, written.error()));
    if (delay.count() != 0) std::this_thread::sleep_for(delay);
  }
  log::info(kTarget, texts::kPrintSent);
  return {};
}

Result<void> disconnect_printer(BluetoothState& state) {
  // A link already down skips the call and the fields are still cleared; a refused disconnect
  // returns early and keeps them.
  if (state.peripheral && linked(state)) {
    auto unlinked = state.bluez.disconnect(*state.peripheral);
    if (!unlinked) return fail(texts::with(texts::kDisconnectFailed, unlinked.error()));
  }
  state.peripheral.reset();
  state.write_characteristic.reset();
  state.profile.reset();
  state.connected_device.reset();
  log::info(kTarget, texts::kDisconnected);
  return {};
}

BluetoothConnectionStatus connection_status(BluetoothState& state) {
  BluetoothConnectionStatus status;
  status.is_connected = state.peripheral && linked(state);
  if (status.is_connected) status.connected_device = state.connected_device;
  status.is_scanning = state.is_scanning;
  return status;
}

}  // namespace quorvane::commands::bluetooth
