#include "shell/window_geometry.hpp"

#include <cmath>

namespace quorvane::shell::geometry {
namespace {

constexpr const char* kSizeShape =
    "invalid type for value, expected {type: \"Logical\" or \"Physical\", data: {width, height}}";
constexpr const char* kPositionShape =
    "invalid type for value, expected {type: \"Logical\" or \"Physical\", data: {x, y}}";

// The unit's data object and whether it holds physical pixels.
std::optional<std::pair<const Json*, bool>> typed_value(const Json& args) {
  if (!args.is_object()) return std::nullopt;
  auto value = args.find("value");
  if (value == args.end() || !value->is_object()) return std::nullopt;
  auto type = value->find("type");
  auto data = value->find("data");
  if (type == value->end() || !type->is_string() || data == value->end() || !data->is_object()) return std::nullopt;
  const std::string& t = type->get_ref<const std::string&>();
  if (t != "Logical" && t != "Physical") return std::nullopt;
  return std::make_pair(&*data, t == "Physical");
}

std::optional<double> number(const Json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

long to_logical(double value, bool physical, int scale) {
  return std::lround(physical && scale > 0 ? value / scale : value);
}

}  // namespace

Json physical_size(Size logical, int scale) {
  return Json{{"width", logical.width * scale}, {"height", logical.height * scale}};
}

Json physical_position(Point logical, int scale) { return Json{{"x", logical.x * scale}, {"y", logical.y * scale}}; }

Json monitor_json(const std::optional<std::string>& name, Rect logical, int scale) {
  return Json{{"name", name ? Json(*name) : Json(nullptr)},
              {"position", physical_position(logical.position, scale)},
              {"size", physical_size(logical.size, scale)},
              {"scaleFactor", double(scale)}};
}

Result<Size> logical_size_arg(const Json& args, int scale) {
  auto typed = typed_value(args);
  if (!typed) return fail(kSizeShape);
  auto [data, physical] = *typed;
  auto w = number(*data, "width"), h = number(*data, "height");
  if (!w || !h) return fail(kSizeShape);
  long width = to_logical(*w, physical, scale), height = to_logical(*h, physical, scale);
  if (width < 1 || height < 1 || width > max_extent || height > max_extent)
    return fail("invalid size " + std::to_string(width) + "x" + std::to_string(height) +
                ": width and height must be from 1 to " + std::to_string(max_extent) + " logical pixels");
  return Size{int(width), int(height)};
}

Result<Point> logical_position_arg(const Json& args, int scale) {
  auto typed = typed_value(args);
  if (!typed) return fail(kPositionShape);
  auto [data, physical] = *typed;
  auto x = number(*data, "x"), y = number(*data, "y");
  if (!x || !y) return fail(kPositionShape);
  long lx = to_logical(*x, physical, scale), ly = to_logical(*y, physical, scale);
  if (std::labs(lx) > max_extent || std::labs(ly) > max_extent)
    return fail("invalid position " + std::to_string(lx) + "," + std::to_string(ly) + ": x and y must be within ±" +
                std::to_string(max_extent) + " logical pixels");
  return Point{int(lx), int(ly)};
}

}  // namespace quorvane::shell::geometry
