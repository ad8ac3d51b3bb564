/*
 * Runs the two network steps of an update. A client is built once its key and running version have
 * parsed; check then fetches the manifest and compares versions, and download_and_install fetches
 * the package named in a record, verifies it and hands it to the installer. The first failing step
 * ends the run and its error goes back to the caller.
 */
#include "commands/updater/update_client.hpp"

#include "commands/updater/http_get.hpp"
#include "commands/updater/installer.hpp"
#include "commands/updater/manifest.hpp"
#include "commands/updater/texts.hpp"

namespace quorvane::commands::updater {

Result<void> check_endpoint(const UpdaterConfig& config, std::string_view scheme, const std::string& url) {
  // The comparison is exact, so the scheme must arrive in lower case; http passes just when the
  // configuration allows it.
  if (scheme == "https" || (config.allow_http && scheme == "http")) return {};
  return fail(texts::not_https(url));
}

Result<UpdateClient> UpdateClient::build(const UpdaterConfig& config, std::string endpoint, std::string target) {
  if (config.public_key.empty()) return fail(std::string(texts::kNoPublicKey));
  auto key = parse_public_key(config.public_key);
  if (!key) return fail(key.error());
  auto current = parse_semver(config.current_version);
  if (!current) return fail(texts::invalid_current_version(config.current_version));
  // The endpoint is stored unchecked; check_endpoint is a separate call for the caller to make.
  return UpdateClient(config, key.value(), *current, std::move(endpoint), std::move(target));
}

Result<std::optional<UpdateRecord>> UpdateClient::check() const {
  HttpRequest request{endpoint_, "application/json", config_.limits.manifest_bytes, config_.limits, config_.ca_file,
                      config_.allow_http};
  auto body = http_get(request);
  if (!body) return fail(body.error());
  // Views the bytes as text without copying, so body must stay alive while the manifest is parsed.
  auto manifest = parse_manifest(std::string_view(reinterpret_cast<const char*>(body.value().data()), body.value().size()));
  if (!manifest) return fail(manifest.error());
  return offered_update(manifest.value(), current_, target_);
}

Result<void> UpdateClient::download_and_install(const UpdateRecord& record, const OnDownloadChunk& on_chunk,
                                                const OnDownloadFinished& on_finished) const {
  // Comes before the request, so a program that cannot be replaced does not cost a whole download.
  if (auto replaceable = check_replaceable(config_.program); !replaceable) return replaceable;
  HttpRequest request{record.url, "application/octet-stream", config_.limits.package_bytes, config_.limits,
                      config_.ca_file, config_.allow_http};
  auto body = http_get(request, on_chunk);
  if (!body) return fail(body.error());
  // Reports the end of the transfer, not success: verification and installation can still fail
  // afterwards.
  if (on_finished) on_finished();
  // Must stay ahead of install_program, which would otherwise receive bytes whose signature had
  // not been checked.
  if (auto verified = verify_signature(key_, record.signature, body.value()); !verified) return verified;
  auto identity = running_identity();
  if (!identity) return fail(texts::not_executable(platform_name()));
  return install_program(body.value(), config_.program, *identity);
}

}  // namespace quorvane::commands::updater
