// The polygon scan converter: the interior of one or more closed polygons as horizontal spans,
// in GDI's sampling. Pixel (x, y) is inside when the point (x, y), its top-left corner, is
// inside the polygon, an edge counting from its upper end up to but excluding its lower end and
// a span from its left crossing up to but excluding its right one, so that polygons sharing an
// edge never cover a pixel twice.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "types.h"

namespace gdi::raster {

using SpanSink = std::function<void(std::int64_t y, std::int64_t x0, std::int64_t x1)>;

// A vertex with 64-bit coordinates, for outlines built around 32-bit points (wide pens).
struct PolygonVertex {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// Emits the spans [x0, x1) of rows first_row to last_row (excluded), top to bottom. `counts`
// splits `points` into polygons, each closed back to its first point; `fill_mode` is ALTERNATE
// or WINDING. Rows outside the polygons' vertical extent cost nothing.
void ScanPolygons(std::span<const Point> points, std::span<const std::int32_t> counts,
                  int fill_mode, std::int64_t first_row, std::int64_t last_row,
                  const SpanSink& sink);
// The same for one polygon with 64-bit vertices (coordinates within +-2^40).
void ScanPolygon(std::span<const PolygonVertex> points, int fill_mode, std::int64_t first_row,
                 std::int64_t last_row, const SpanSink& sink);

// Whether the round dot a geometric pen of `width` leaves at p surely covers all of r.
[[nodiscard]] bool DotCoversRect(Point p, std::int32_t width, const Rect& r);

}  // namespace gdi::raster
