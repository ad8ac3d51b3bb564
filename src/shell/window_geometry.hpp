#pragma once
// Window sizes and positions between the page and GDK. GDK works in logical
// pixels; the page reads physical pixels (logical × scale) and gives sizes and
// positions with their unit:
//   set_size     {value: {type: "Logical" | "Physical", data: {width, height}}}
//   set_position {value: {type: "Logical" | "Physical", data: {x, y}}}
// Physical values are divided by the window's scale and rounded.
#include <optional>
#include <string>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::shell::geometry {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  Point position;
  Size size;
};

// GTK takes window sizes up to this many logical pixels.
inline constexpr int max_extent = 32767;

Json physical_size(Size logical, int scale);       // {width, height}
Json physical_position(Point logical, int scale);  // {x, y}
// {name, position: {x, y}, size: {width, height}, workArea: {position, size}, scaleFactor},
// physical pixels; the work area is the part that panels and docks leave free.
Json monitor_json(const std::optional<std::string>& name, Rect logical, Rect work_area, int scale);

Result<Size> logical_size_arg(const Json& args, int scale);
Result<Point> logical_position_arg(const Json& args, int scale);

}  // namespace quorvane::shell::geometry
