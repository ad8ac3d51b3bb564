#pragma once
// The manifest address of the channel the user chose, read fresh from the
// settings store on every check.
#include <optional>
#include <string>

#include "shell/app_handle.hpp"
#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::commands::updater {

// "stable" or "beta" from a stored updateChannel (a text, or {"value": text});
// any other shape, or none, is "stable". The text is kept as stored.
std::string channel_of(const std::optional<Json>& stored);

// The base address, a slash, and the channel's manifest file name.
std::string manifest_address(const std::string& base_url, const std::string& channel);

std::string get_update_endpoint(shell::AppHandle& app, const std::string& base_url);

// A JSON value in the debug form of the log lines: String("beta"), Object {...}, None.
std::string debug_value(const std::optional<Json>& value);

}  // namespace quorvane::commands::updater
