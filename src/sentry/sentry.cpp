/*
 * Starts and ends error reporting for the host. init_sentry turns the configured endpoint into a
 * client, deals with the reports of earlier runs, and only then installs the hooks for uncaught
 * exceptions, caught failures and fatal signals. A missing or bad endpoint is logged and leaves
 * the hooks out, so the program runs on without reporting.
 */
#include "sentry/sentry.hpp"

#include <curl/curl.h>

#include "context/build_config.hpp"
#include "context/context.hpp"
#include "context/endpoints.hpp"
#include "sentry/capture.hpp"
#include "sentry/client.hpp"
#include "sentry/spool.hpp"
#include "sentry/texts.hpp"
#include "sentry/timing.hpp"
#include "shell/failure_observer.hpp"
#include "shell/log.hpp"
#include "shell/paths.hpp"
#include "shell/services/store_service.hpp"
#include "shell/store/settings_file.hpp"

namespace quorvane::sentry {
namespace log = shell::log;

namespace {

constexpr const char* kSettingsFile = "configuration.json";

std::filesystem::path spool_folder() {
  return shell::log_folder(context::identifier).parent_path() / "crash-reports";
}

}  // namespace

void init_sentry(shell::AppHandle& app) {
  log::info(text::kTarget, text::kInitializing);
  const std::filesystem::path spool = spool_folder();
  const std::string endpoint = context::host_error_endpoint();
  // An empty endpoint skips the parser, so the log can tell "not configured" from "invalid".
  Result<Dsn> dsn = endpoint.empty() ? Result<Dsn>(fail(std::string(text::kNoEndpoint)))
                                     : parse_dsn(endpoint);
  if (dsn) {
    try {
      curl_global_init(CURL_GLOBAL_DEFAULT);
      // Holds app by reference, so app must outlive every call of this function.
      ConsentRead consent = [&app] { return shell::try_read_setting(app, kSettingsFile, kConsentKey); };
      set_current_client(std::make_unique<Client>(std::move(dsn.value()), std::move(consent), build::version,
                                                  context::test_certificate()));
    } catch (const std::exception& error) {
      dsn = fail(std::string(text::kBadEndpoint) + error.what());
    }
  } else if (!endpoint.empty()) {
    dsn = fail(std::string(text::kBadEndpoint) + dsn.error());
  }
  // Reports of an earlier run pass the filter, or are deleted unsent when
  // there is no client, before this run's handler can write a new one.
  send_spooled_reports(spool);
  if (!current_client()) {
    // Each way to end up without a client has left its cause in dsn: no endpoint, a parse error,
    // or the exception caught above.
    log::warn(text::kTarget, dsn.error());
    return;
  }
  install_terminate_capture();
  shell::set_failure_observer(capture_caught);
  install_signal_spool(spool);
  log::info(text::kTarget, text::kInitialized);
}

void shutdown_sentry() {
  // Does nothing when init_sentry made no client.
  if (Client* client = current_client()) client->shutdown(timing::exit_flush);
}

}  // namespace quorvane::sentry
