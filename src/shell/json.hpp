#pragma once
#include <nlohmann/json.hpp>

namespace quorvane {
// Keys keep their insertion order: records are written in field order.
using Json = nlohmann::ordered_json;
}  // namespace quorvane
