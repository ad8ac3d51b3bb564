/*
 * Reads a release manifest in two stages. parse_manifest checks the overall shape and the version,
 * and offered_update compares that version with the running one and only then looks into the entry
 * for one target. Problems in a platform entry or in the date's format therefore surface only when
 * a newer version is on offer.
 */
#include "commands/updater/manifest.hpp"

#include "commands/updater/texts.hpp"

namespace quorvane::commands::updater {
namespace {

// An optional text member: absent or null is none.
Result<std::optional<std::string>> optional_text(const Json& object, const char* member) {
  // Three outcomes: a text, none, or an error for a member of another type, so a number in "notes"
  // fails the whole manifest.
  auto it = object.find(member);
  if (it == object.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return fail(texts::manifest_member(member, "a text"));
  return std::optional<std::string>(it->get<std::string>());
}

}  // namespace

Result<Manifest> parse_manifest(std::string_view text) {
  Json json;
  // The depth is measured on the raw text, before the parser builds anything from it. A depth of
  // exactly kMaxJsonDepth still passes.
  if (json_nesting_depth(text, kMaxJsonDepth) > kMaxJsonDepth) return fail(std::string(texts::kManifestNotJson) + "nested too deeply");
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return fail(std::string(texts::kManifestNotJson) + error.what());
  }
  if (!json.is_object()) return fail(std::string(texts::kManifestNotObject));
  Manifest manifest;
  auto version = json.find("version");
  if (version == json.end() || !version->is_string()) return fail(texts::manifest_member("version", "a text"));
  auto parsed = parse_semver(version->get<std::string>());
  if (!parsed) return fail(texts::invalid_version(version->get<std::string>()));
  manifest.version = *parsed;
  auto notes = optional_text(json, "notes");
  if (!notes) return fail(notes.error());
  manifest.notes = notes.value();
  auto date = optional_text(json, "pub_date");
  if (!date) return fail(date.error());
  manifest.pub_date = date.value();
  auto platforms = json.find("platforms");
  if (platforms == json.end() || !platforms->is_object()) return fail(texts::manifest_member("platforms", "an object"));
  // The entries are kept unchecked, so a malformed one for another target does not block this
  // machine's update.
  manifest.platforms = *platforms;
  return manifest;
}

Result<std::optional<UpdateRecord>> offered_update(const Manifest& manifest, const SemVer& current,
                                                   std::string_view target) {
  // An equal or older version is a success without a record, even if the target has no entry:
  // 1.2.0 against 1.2.0 ends here.
  if (compare(manifest.version, current) <= 0) return std::optional<UpdateRecord>();
  auto entry = manifest.platforms.find(std::string(target));
  if (entry == manifest.platforms.end() || !entry->is_object()) return fail(texts::no_platform(target));
  UpdateRecord record;
  record.version = manifest.version.text();
  record.notes = manifest.notes;
  record.target = target;
  // Each pair ties a member name to the record field it fills; both members must be present as
  // texts.
  for (auto [member, field] : {std::pair{"url", &record.url}, {"signature", &record.signature}}) {
    auto it = entry->find(member);
    if (it == entry->end() || !it->is_string()) return fail(texts::platform_member(target, member));
    *field = it->get<std::string>();
  }
  if (manifest.pub_date) {
    // A date may be absent, but one that is given must parse, or the update is refused.
    record.date = parse_rfc3339(*manifest.pub_date);
    if (!record.date) return fail(texts::invalid_date(*manifest.pub_date));
  }
  return std::optional<UpdateRecord>(std::move(record));
}

}  // namespace quorvane::commands::updater
