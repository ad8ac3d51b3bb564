#pragma once
// The updater component: built for one manifest address and one target, it
// checks for a newer release, and downloads, verifies and installs one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "commands/updater/config.hpp"
#include "commands/updater/minisign.hpp"
#include "commands/updater/pending_update.hpp"
#include "commands/updater/semver.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::updater {

using OnDownloadChunk = std::function<void(std::size_t length, std::optional<std::uint64_t> content_length)>;
using OnDownloadFinished = std::function<void()>;

// The address's scheme must be https (http too in test builds); the error is the cause.
Result<void> check_endpoint(const UpdaterConfig& config, std::string_view scheme, const std::string& url);

class UpdateClient {
 public:
  // Fails when the public key or the running version cannot be read.
  static Result<UpdateClient> build(const UpdaterConfig& config, std::string endpoint, std::string target);

  // Fetches the manifest: nothing when it offers no newer version.
  Result<std::optional<UpdateRecord>> check() const;

  // Downloads the package, calls on_finished after the last chunk, verifies
  // it and replaces the program with it.
  Result<void> download_and_install(const UpdateRecord& record, const OnDownloadChunk& on_chunk,
                                    const OnDownloadFinished& on_finished) const;

 private:
  UpdateClient(const UpdaterConfig& config, PublicKey key, SemVer current, std::string endpoint, std::string target)
      : config_(config), key_(key), current_(std::move(current)), endpoint_(std::move(endpoint)),
        target_(std::move(target)) {}

  UpdaterConfig config_;
  PublicKey key_;
  SemVer current_;
  std::string endpoint_;
  std::string target_;
};

}  // namespace quorvane::commands::updater
