/*
 * Finds supported printers with a timed scan and links to the one chosen by its id. Both
 * operations use the adapter remembered by get_adapter and match devices to a printer profile by
 * name and advertised services. connect_printer does not scan: it looks among the devices BlueZ
 * already knows, so a new device normally has to be found by a scan first. The connection is
 * recorded in the shared state only after the last step that can fail.
 */
#include "commands/bluetooth/discovery.hpp"

#include <thread>

#include "commands/bluetooth/texts.hpp"
#include "shell/log.hpp"

namespace quorvane::commands::bluetooth {
namespace {

namespace log = shell::log;
using texts::kTarget;
using texts::with;

// Clears the scanning flag on every way out of a scan.
struct Scanning {
  explicit Scanning(BluetoothState& state) : state(state) { state.is_scanning = true; }
  ~Scanning() { state.is_scanning = false; }
  BluetoothState& state;
};

// The linked device of a connect that failed later is not kept: its link is closed.
struct LinkInProgress {
  // Keeps references only, so the peripheral must be declared before this guard and outlive it.
  LinkInProgress(Bluez& bluez, const Peripheral& peripheral) : bluez(bluez), peripheral(peripheral) {}
  ~LinkInProgress() {
    // The outcome is dropped because a destructor has no way to return it, and the failure that
    // ended the connect is the one to report.
    if (!kept) (void)bluez.disconnect(peripheral);
  }
  Bluez& bluez;
  const Peripheral& peripheral;
  bool kept = false;
};

}  // namespace

// Remembers the first adapter found and returns it from then on. Failures are not remembered, so
// the next command asks BlueZ again.
Result<Adapter> get_adapter(BluetoothState& state) {
  if (state.adapter) return *state.adapter;
  auto adapters = state.bluez.adapters();
  if (!adapters) return fail(with(texts::kAdaptersFailed, adapters.error()));
  if (adapters.value().empty()) return fail(std::string(texts::kNoAdapter));
  state.adapter = adapters.value().front();
  return *state.adapter;
}

Result<std::vector<BluetoothPrinterInfo>> scan_printers(BluetoothState& state) {
  // Checked before the guard exists; otherwise the early return would run the guard's destructor
  // and clear the flag of the scan in progress.
  if (state.is_scanning) return fail(std::string(texts::kScanInProgress));
  // Held in an optional so that the flag can be cleared as soon as discovery ends, before the
  // devices are read.
  std::optional<Scanning> scanning(std::in_place, state);

  auto adapter = get_adapter(state);
  if (!adapter) return fail(adapter.error());
  // No service filter is given, because a profile is chosen by name as well as by services and a
  // filter could hide a printer that does not advertise them.
  auto started = state.bluez.start_scan(adapter.value(), {});
  if (!started) return fail(with(texts::kStartScanFailed, started.error()));
  // BlueZ collects devices while this thread sleeps, so later Bluetooth commands wait for the
  // whole scan time.
  std::this_thread::sleep_for(state.timings.scan);
  auto stopped = state.bluez.stop_scan(adapter.value());
  // A failed stop is only logged, since the devices already found can still be listed.
  if (!stopped) log::warn(kTarget, with(texts::kStopScanFailed, stopped.error()));
  scanning.reset();

  auto peripherals = state.bluez.peripherals(adapter.value());
  if (!peripherals) return fail(with(texts::kPeripheralsFailed, peripherals.error()));
  std::vector<BluetoothPrinterInfo> printers;
  for (const Peripheral& peripheral : peripherals.value()) {
    auto properties = state.bluez.properties(peripheral);
    // A device that cannot be read, or has no properties left, is skipped so that it does not fail
    // the whole scan.
    if (!properties || !properties.value()) continue;
    const PeripheralProperties& found = *properties.value();
    if (!found.local_name || found.local_name->empty()) continue;
    const PrinterProfile* profile = find_profile_for_device(*found.local_name, found.services);
    if (!profile) continue;
    log::debug(kTarget, texts::found_printer(*found.local_name, peripheral.id, profile->language));
    printers.push_back({peripheral.id, *found.local_name, std::string(profile->language),
                        std::string(profile->codepage_mapping), found.rssi});
  }
  log::info(kTarget, texts::scan_complete(printers.size()));
  return printers;
}

Result<BluetoothPrinterInfo> connect_printer(BluetoothState& state, const std::string& device_id) {
  // Closes the earlier link first, also when the same device is asked for again. Errors here are
  // ignored, so a printer that is already gone does not block a new connection.
  if (state.peripheral) {
    auto connected = state.bluez.is_connected(*state.peripheral);
    if (connected && connected.value()) (void)state.bluez.disconnect(*state.peripheral);
  }
  auto adapter = get_adapter(state);
  if (!adapter) return fail(adapter.error());
  auto peripherals = state.bluez.peripherals(adapter.value());
  if (!peripherals) return fail(with(texts::kPeripheralsFailed, peripherals.error()));
  std::optional<Peripheral> peripheral;
  for (const Peripheral& p : peripherals.value()) {
    // The id must equal the address exactly as BlueZ writes it, letter case included.
    if (p.id == device_id) {
      peripheral = p;
      break;
    }
  }
  if (!peripheral) return fail(texts::device_not_found(device_id));

  auto linked = state.bluez.connect(*peripheral);
  if (!linked) return fail(with(texts::kConnectFailed, linked.error()));
  // Created only once the link is up; from here on, each early return closes it again.
  LinkInProgress link(state.bluez, *peripheral);
  log::info(kTarget, texts::kDiscovering);
  auto discovered = state.bluez.discover_services(*peripheral);
  if (!discovered) return fail(with(texts::kDiscoverFailed, discovered.error()));
  auto properties = state.bluez.properties(*peripheral);
  if (!properties) return fail(with(texts::kPropertiesFailed, properties.error()));
  if (!properties.value()) return fail(std::string(texts::kNoProperties));
  const PeripheralProperties& found = *properties.value();

  // Unlike in the scan, a missing name is not a reason to refuse: the placeholder stands in, and
  // the services can still decide the profile.
  const std::string name = found.local_name.value_or(std::string(texts::kUnknownName));
  const PrinterProfile* profile = find_profile_for_device(name, found.services);
  if (!profile) return fail(std::string(texts::kNoProfile));
  // Reading BlueZ's objects is part of the discovery here, and fails as it does.
  auto characteristics = state.bluez.characteristics(*peripheral);
  if (!characteristics) return fail(with(texts::kDiscoverFailed, characteristics.error()));
  std::optional<Characteristic> write;
  for (const Characteristic& c : characteristics.value()) {
    // The first match in object path order is taken, whichever service it belongs to.
    if (c.uuid == profile->characteristic_uuid) {
      write = c;
      break;
    }
  }
  if (!write) return fail(std::string(texts::kNoCharacteristic));

  BluetoothPrinterInfo info{device_id, name, std::string(profile->language), std::string(profile->codepage_mapping),
                            found.rssi};
  // Nothing below returns a failure, so the four fields are set together and describe the same
  // printer.
  state.peripheral = *peripheral;
  state.write_characteristic = *write;
  state.profile = *profile;
  state.connected_device = info;
  // Set after the state is filled, so an exception while copying would still close the link.
  link.kept = true;
  log::info(kTarget, texts::connected(name, device_id));
  return info;
}

}  // namespace quorvane::commands::bluetooth
