/*
 * Turns each printer command into a job on the state's queue and answers through the reply
 * callback. The work itself is done by the scan, connect, print, disconnect and status functions;
 * this layer converts their results to JSON or passes on their failure text. Jobs hold the state
 * by reference, so it must outlive the ones still queued.
 */
#include "commands/bluetooth/bluetooth.hpp"

#include <memory>

#include "commands/bluetooth/discovery.hpp"
#include "commands/bluetooth/link.hpp"
#include "commands/bluetooth/texts.hpp"
#include "shell/failure_observer.hpp"
#include "shell/log.hpp"

namespace quorvane::commands::bluetooth {
namespace {

namespace log = shell::log;
using texts::kTarget;

// Turns a result without a value into JSON null, and passes a failure on with its text unchanged.
Result<Json> null_or_failure(const Result<void>& done) {
  if (!done) return fail(done.error());
  return Json(nullptr);
}

// Runs a command's work behind the Bluetooth commands before it; work that
// throws answers with its failure instead of ending the Bluetooth thread.
void queue(BluetoothState& state, const char* command, Reply reply, std::function<Result<Json>()> work) {
  // Only the pointer to the command name is captured, so it must refer to text that outlives the
  // job. The reply is called after guarded has returned, so exactly one result reaches it.
  state.lock.post([command, reply = std::move(reply), work = std::move(work)] { reply(shell::guarded(command, work)); });
}

}  // namespace

std::shared_ptr<BluetoothState> create_bluetooth_state(const Timings& timings) {
  return std::make_shared<BluetoothState>(timings);
}

void scan_bluetooth_printers(BluetoothState& state, Reply reply) {
  log::info(kTarget, texts::kStartingScan);
  queue(state, texts::kScanCommand, std::move(reply), [&state]() -> Result<Json> {
    auto printers = scan_printers(state);
    if (!printers) return fail(printers.error());
    return Json(printers.value());
  });
}

void connect_bluetooth_printer(BluetoothState& state, std::string device_id, Reply reply) {
  // Logged before the id is moved into the job, after which the parameter no longer holds it.
  log::info(kTarget, texts::with(texts::kConnecting, device_id));
  queue(state, texts::kConnectCommand, std::move(reply), [&state, device_id = std::move(device_id)]() -> Result<Json> {
    auto printer = connect_printer(state, device_id);
    if (!printer) return fail(printer.error());
    return Json(printer.value());
  });
}

void print_bluetooth(BluetoothState& state, std::vector<std::uint8_t> data, Reply reply) {
  log::info(kTarget, texts::printing(data.size()));
  // Copying a std::function copies what it captures; sharing the bytes keeps one buffer however
  // often the job is copied, and frees it with the last copy.
  auto job = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
  queue(state, texts::kPrintCommand, std::move(reply), [&state, job] { return null_or_failure(print_job(state, *job)); });
}

void disconnect_bluetooth_printer(BluetoothState& state, Reply reply) {
  log::info(kTarget, texts::kDisconnecting);
  queue(state, texts::kDisconnectCommand, std::move(reply), [&state] { return null_or_failure(disconnect_printer(state)); });
}

void get_bluetooth_connection_status(BluetoothState& state, Reply reply) {
  // The status is wrapped directly because connection_status has no failure to pass on.
  queue(state, texts::kStatusCommand, std::move(reply), [&state]() -> Result<Json> { return Json(connection_status(state)); });
}

}  // namespace quorvane::commands::bluetooth
