/*
 * Turns the stored channel setting into the address of a manifest. get_update_endpoint reads the
 * setting, channel_of reduces its JSON shape to a channel name, and manifest_address maps that
 * name to a file under the base address. No step reports an error to the caller: what cannot be
 * used ends at the stable manifest, and the log lines tell which path was taken.
 */
#include "commands/updater/endpoint.hpp"

#include "app/debug_form.hpp"
#include "commands/updater/texts.hpp"
#include "shell/log.hpp"
#include "shell/services/store_service.hpp"

namespace quorvane::commands::updater {
namespace {

namespace log = shell::log;
constexpr std::string_view kStable = "stable";
constexpr std::string_view kBeta = "beta";

// Calls itself for array elements and object members, so nested values print in full: {"value":
// "beta"} gives Object {"value": String("beta")}.
std::string debug_json(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "Null";
    case Json::value_t::boolean: return std::string("Bool(") + (v.get<bool>() ? "true" : "false") + ")";
    case Json::value_t::string: return "String(" + app::quoted_form(v.get<std::string>()) + ")";
    case Json::value_t::array: {
      std::string s = "Array [";
      for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + debug_json(v[i]);
      return s + "]";
    }
    case Json::value_t::object: {
      std::string s = "Object {";
      bool first = true;
      for (const auto& [key, member] : v.items()) {
        s += (first ? "" : ", ") + app::quoted_form(key) + ": " + debug_json(member);
        first = false;
      }
      return s + "}";
    }
    // Signed, unsigned and floating-point values all arrive here, so 3 prints as Number(3).
    default: return "Number(" + v.dump() + ")";
  }
}

}  // namespace

std::string debug_value(const std::optional<Json>& value) {
  return value ? "Some(" + debug_json(*value) + ")" : "None";
}

std::string channel_of(const std::optional<Json>& stored) {
  const auto target = texts::kTarget;
  if (!stored) {
    log::debug(target, texts::kNoChannel);
    return std::string(kStable);
  }
  log::debug(target, texts::converting(debug_json(*stored)));
  // The text is returned even when it is empty or names no known channel; manifest_address decides
  // what becomes of it.
  if (stored->is_string()) {
    std::string channel = stored->get<std::string>();
    log::debug(target, texts::direct_string(channel));
    return channel;
  }
  if (stored->is_object()) {
    log::debug(target, texts::kFoundObject);
    auto value = stored->find("value");
    // A "value" member that is not a text, such as {"value": 1}, is treated like a missing one.
    if (value != stored->end() && value->is_string()) {
      std::string channel = value->get<std::string>();
      log::debug(target, texts::value_field(channel));
      return channel;
    }
    log::debug(target, texts::kNoValueField);
    return std::string(kStable);
  }
  log::debug(target, texts::kNeitherStringNorObject);
  return std::string(kStable);
}

std::string manifest_address(const std::string& base_url, const std::string& channel) {
  if (channel == kBeta) return base_url + "/" + std::string(texts::kBetaManifest);
  // The comparison is exact, so "Beta" or an empty text draws the warning and still gets the
  // stable manifest.
  if (channel != kStable) log::warn(texts::kTarget, texts::unknown_channel(channel));
  return base_url + "/" + std::string(texts::kStableManifest);
}

std::string get_update_endpoint(shell::AppHandle& app, const std::string& base_url) {
  log::debug(texts::kTarget, texts::kCheckingStore);
  auto stored = shell::read_setting(app, texts::kStoreFile, texts::kChannelKey);
  log::debug(texts::kTarget, texts::raw_store_value(debug_value(stored)));
  std::string channel = channel_of(stored);
  log::debug(texts::kTarget, texts::final_channel(channel));
  std::string url = manifest_address(base_url, channel);
  // The channel is logged as stored, so an unknown name can appear here beside the stable address.
  log::info(texts::kTarget, texts::using_endpoint(url, channel));
  return url;
}

}  // namespace quorvane::commands::updater
