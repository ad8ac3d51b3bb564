/*
 * Implements the two update commands and reports their progress to the log and the page. The check
 * picks an endpoint, asks an UpdateClient for a newer release and leaves it in the shared
 * PendingUpdate. The installation takes that release out, builds a client for its target and turns
 * download callbacks into events. A check that finds a release therefore has to come first.
 */
#include "commands/updater/updater.hpp"

#include "commands/mqtt/broker_url.hpp"
#include "commands/updater/download_event.hpp"
#include "commands/updater/endpoint.hpp"
#include "commands/updater/pending_update.hpp"
#include "commands/updater/texts.hpp"
#include "commands/updater/update_client.hpp"
#include "shell/log.hpp"

namespace quorvane::commands::updater {
namespace {

namespace log = shell::log;
const auto kTarget = texts::kTarget;

// Logs the text with the marker and returns it without. The log line has to be built first,
// because the text is moved into the error.
Error logged_failure(std::string text) {
  log::error(kTarget, texts::failure_line(text));
  return fail(std::move(text));
}

// A failed send is logged and otherwise ignored, so the download goes on even if the page receives
// nothing.
void emit(shell::AppHandle& app, const Json& payload, std::string_view failure_prefix) {
  if (auto sent = app.emit(kDownloadEvent, payload); !sent)
    log::error(kTarget, std::string(failure_prefix) + sent.error());
}

}  // namespace

Result<Json> check_for_update(shell::AppHandle& app, const UpdaterConfig& config,
                              const std::optional<std::string>& target) {
  log::info(kTarget, texts::kChecking);
  const std::string endpoint = get_update_endpoint(app, config.base_url);
  auto parsed = mqtt::parse_url(endpoint);
  // Address failures here and just below are returned without a log line, unlike those from
  // logged_failure.
  if (!parsed) return fail(std::string(texts::kInvalidUrl) + parsed.error());
  if (auto accepted = check_endpoint(config, parsed.value().scheme, endpoint); !accepted)
    return fail(std::string(texts::kSettingEndpoints) + accepted.error());
  if (target) log::debug(kTarget, texts::target_specified(*target));
  auto client = UpdateClient::build(config, endpoint, target.value_or(default_target()));
  if (!client) return logged_failure(std::string(texts::kBuilding) + client.error());
  auto found = client.value().check();
  if (!found) return logged_failure(std::string(texts::kCheckingFailed) + found.error());
  // A release found by an earlier check stays pending, as the slot is not touched here. The answer
  // has an empty version and available set to false.
  if (!found.value()) {
    log::info(kTarget, texts::kNoUpdate);
    return Json(UpdateInfo{});
  }
  const UpdateRecord& update = *found.value();
  log::info(kTarget, texts::update_available(update.version));
  // Without the slot the release is still reported as available, but the installation will have
  // nothing to take.
  if (auto* pending = app.find_state<PendingUpdate>()) {
    pending->replace(update);
    log::debug(kTarget, texts::kStored);
  }
  return Json(UpdateInfo{update.version, update.date ? std::optional(update.date->text()) : std::nullopt,
                         update.notes, true});
}

Result<Json> download_and_install_update(shell::AppHandle& app, const UpdaterConfig& config) {
  log::info(kTarget, texts::kStarting);
  auto* pending = app.find_state<PendingUpdate>();
  if (!pending) return fail(std::string(texts::kStateMissing));
  // Empties the slot, so two calls cannot install the same record, and a retry after a failure
  // needs a new check.
  auto update = pending->take();
  if (!update) return fail(std::string(texts::kNoPending));
  log::info(kTarget, texts::installing(update->version));

  // Wrapped in a lambda so that its several failures leave through one place and get the same
  // prefix and log line.
  auto installed = [&]() -> Result<void> {
    // The package address fills the endpoint parameter, but download_and_install reads the address
    // from the record.
    auto client = UpdateClient::build(config, update->url, update->target);
    if (!client) return fail(client.error());
    bool started = false;
    auto on_chunk = [&](std::size_t length, std::optional<std::uint64_t> content_length) {
      // The first chunk sends both a started and a progress event; a transfer that delivers no
      // chunk sends no started event.
      if (!started) {
        started = true;
        log::debug(kTarget, texts::download_started(debug_length(content_length)));
        emit(app, started_event(content_length), texts::kEmitStarted);
      }
      // Filters the log alone; the event below goes out for each chunk.
      if (progress_logged(length)) log::debug(kTarget, texts::progress(length));
      emit(app, progress_event(length), texts::kEmitProgress);
    };
    auto on_finished = [&] {
      log::info(kTarget, texts::kFinished);
      emit(app, finished_event(), texts::kEmitFinished);
    };
    return client.value().download_and_install(*update, on_chunk, on_finished);
  }();
  if (!installed) return logged_failure(std::string(texts::kInstallationError) + installed.error());
  log::info(kTarget, texts::kCompleted);
  return Json(nullptr);
}

}  // namespace quorvane::commands::updater
