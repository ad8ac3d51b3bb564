#include "commands/bluetooth/bluetooth.hpp"

#include <memory>

#include "commands/bluetooth/discovery.hpp"
#include "commands/bluetooth/link.hpp"
#include "commands/bluetooth/texts.hpp"
#include "shell/log.hpp"

namespace quorvane::commands::bluetooth {
namespace {

namespace log = shell::log;
using texts::kTarget;

Result<Json> null_or_failure(const Result<void>& done) {
  if (!done) return fail(done.error());
  return Json(nullptr);
}

}  // namespace

std::shared_ptr<BluetoothState> create_bluetooth_state(const Timings& timings) {
  return std::make_shared<BluetoothState>(timings);
}

void scan_bluetooth_printers(BluetoothState& state, Reply reply) {
  log::info(kTarget, texts::kStartingScan);
  state.lock.post([&state, reply = std::move(reply)] {
    auto printers = scan_printers(state);
    if (!printers) return reply(fail(printers.error()));
    reply(Json(printers.value()));
  });
}

void connect_bluetooth_printer(BluetoothState& state, std::string device_id, Reply reply) {
  log::info(kTarget, texts::with(texts::kConnecting, device_id));
  state.lock.post([&state, device_id = std::move(device_id), reply = std::move(reply)] {
    auto printer = connect_printer(state, device_id);
    if (!printer) return reply(fail(printer.error()));
    reply(Json(printer.value()));
  });
}

void print_bluetooth(BluetoothState& state, std::vector<std::uint8_t> data, Reply reply) {
  log::info(kTarget, texts::printing(data.size()));
  auto job = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
  state.lock.post([&state, job, reply = std::move(reply)] { reply(null_or_failure(print_job(state, *job))); });
}

void disconnect_bluetooth_printer(BluetoothState& state, Reply reply) {
  log::info(kTarget, texts::kDisconnecting);
  state.lock.post([&state, reply = std::move(reply)] { reply(null_or_failure(disconnect_printer(state))); });
}

void get_bluetooth_connection_status(BluetoothState& state, Reply reply) {
  state.lock.post([&state, reply = std::move(reply)] { reply(Json(connection_status(state))); });
}

}  // namespace quorvane::commands::bluetooth
