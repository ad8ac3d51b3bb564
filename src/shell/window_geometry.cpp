/*
 * Converts between the logical pixels of GTK and the JSON that the page reads and sends. Outgoing
 * sizes and positions are multiplied by the scale. Incoming ones pass typed_value() for the shape,
 * number() for each member and to_logical() for the unit, and are range-checked before they become
 * ints. A wrong shape and a value out of range fail with different texts.
 */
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
  // The pointer leads into args, so it may be used only while args lives.
  return std::make_pair(&*data, t == "Physical");
}

std::optional<double> number(const Json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// Rounded logical pixels, still a double: a value of any size is range-checked before it becomes an int.
double to_logical(double value, bool physical, int scale) {
  // 301 physical pixels at scale 2 are 150.5 and round to 151; halves go away from zero, so -301
  // gives -151. A scale of zero or less leaves the value undivided.
  return std::round(physical && scale > 0 ? value / scale : value);
}

bool within(double value, double low, double high) { return value >= low && value <= high; }  // false for NaN

// Meant for refused values, which can be NaN or huge. Converting a double beyond the range of long
// long is undefined, so large ones are printed as JSON, and JSON would print NaN as null.
std::string shown(double value) {
  if (!std::isfinite(value)) return std::to_string(value);
  if (std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
  return Json(value).dump();
}

}  // namespace

Json physical_size(Size logical, int scale) {
  return Json{{"width", logical.width * scale}, {"height", logical.height * scale}};
}

Json physical_position(Point logical, int scale) { return Json{{"x", logical.x * scale}, {"y", logical.y * scale}}; }

Json monitor_json(const std::optional<std::string>& name, Rect logical, Rect work_area, int scale) {
  return Json{{"name", name ? Json(*name) : Json(nullptr)},
              {"position", physical_position(logical.position, scale)},
              {"size", physical_size(logical.size, scale)},
              {"workArea",
               {{"position", physical_position(work_area.position, scale)}, {"size", physical_size(work_area.size, scale)}}},
              {"scaleFactor", double(scale)}};
}

Result<Size> logical_size_arg(const Json& args, int scale) {
  auto typed = typed_value(args);
  if (!typed) return fail(kSizeShape);
  auto [data, physical] = *typed;
  auto w = number(*data, "width"), h = number(*data, "height");
  if (!w || !h) return fail(kSizeShape);
  const double width = to_logical(*w, physical, scale), height = to_logical(*h, physical, scale);
  // The limits apply after conversion and rounding: at scale 2, 65534 physical pixels give 32767
  // and pass, while 65535 give 32768 and are refused. A logical 0.4 rounds to 0 and is refused
  // too.
  if (!within(width, 1, max_extent) || !within(height, 1, max_extent))
    return fail("invalid size " + shown(width) + "x" + shown(height) +
                ": width and height must be from 1 to " + std::to_string(max_extent) + " logical pixels");
  return Size{int(width), int(height)};
}

Result<Point> logical_position_arg(const Json& args, int scale) {
  auto typed = typed_value(args);
  if (!typed) return fail(kPositionShape);
  auto [data, physical] = *typed;
  auto x = number(*data, "x"), y = number(*data, "y");
  if (!x || !y) return fail(kPositionShape);
  const double lx = to_logical(*x, physical, scale), ly = to_logical(*y, physical, scale);
  // Zero and negative coordinates are valid here, unlike in a size.
  if (!within(lx, -max_extent, max_extent) || !within(ly, -max_extent, max_extent))
    return fail("invalid position " + shown(lx) + "," + shown(ly) + ": x and y must be within ±" +
                std::to_string(max_extent) + " logical pixels");
  return Point{int(lx), int(ly)};
}

}  // namespace quorvane::shell::geometry
