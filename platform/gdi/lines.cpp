// MoveTo/LineTo, Polyline and PolyPolyline.
#include "dc.h"
#include "pen_style.h"
#include "raster.h"
#include "wide_pen.h"

namespace gdi {

void DeviceContext::LineTo(std::int32_t x, std::int32_t y) {
  // Saved before the position is overwritten, because the line starts where the last one ended.
  const Point from = state_.position;
  state_.position = {x, y};
  const Point path[2] = {from, {x, y}};
  raster::DrawPenPath(*this, path, raster::PathEnd::kOpen);
}

// Neither reads nor moves the current position, unlike LineTo.
void DeviceContext::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  raster::DrawPenPath(*this, points, raster::PathEnd::kOpen);
}

void DeviceContext::PolyPolyline(std::span<const Point> points,
                                 std::span<const std::int32_t> counts) {
  std::size_t start = 0;
  for (std::int32_t count : counts) {
    // start never exceeds points.size(), so the subtraction cannot wrap. With 5 points and counts
    // {3, 4}, the first three are drawn, then 4 > 2 stops.
    if (count < 0 || std::size_t(count) > points.size() - start) return;
    Polyline(points.subspan(start, std::size_t(count)));
    start += std::size_t(count);
  }
}

}  // namespace gdi
