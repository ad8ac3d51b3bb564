#pragma once
// The release manifest of one channel: the offered version, optional notes
// and publication date, and one package (address and signature) per target.
#include <optional>
#include <string>
#include <string_view>

#include "commands/updater/pending_update.hpp"
#include "commands/updater/semver.hpp"
#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::updater {

struct Manifest {
  SemVer version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  Json platforms;  // an object keyed by target
};

// Errors name what is wrong with the manifest.
Result<Manifest> parse_manifest(std::string_view text);

// Nothing unless the manifest's version is newer than current; then the
// package for target, which must be there, with the manifest's date read.
Result<std::optional<UpdateRecord>> offered_update(const Manifest& manifest, const SemVer& current,
                                                   std::string_view target);

}  // namespace quorvane::commands::updater
