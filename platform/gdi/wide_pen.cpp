#include "wide_pen.h"

#include "pen_style.h"
#include "raster.h"

namespace gdi::raster {

PenExtent PenExtentOf(const Pen& pen) {
  if (IsCosmetic(pen)) return {};
  return {-(pen.width / 2), (pen.width - 1) / 2};
}

void DrawPenPath(DeviceContext& dc, std::span<const Point> points, PathEnd end) {
  const Pen& pen = dc.state().pen;
  if (pen.style == PS_NULL || points.empty()) return;
  PenPainter painter(dc);
  StyledLine line(painter, IsCosmetic(pen) ? pen.style : PS_SOLID, dc.EffectiveClip().Bounds());
  for (std::size_t i = 1; i < points.size(); ++i) line.Segment(points[i - 1], points[i]);
  if (end == PathEnd::kClosed) line.Segment(points.back(), points.front());
}

void DrawRectangleOutline(DeviceContext& dc, std::int64_t l, std::int64_t t, std::int64_t r,
                          std::int64_t b) {
  auto p = [](std::int64_t x, std::int64_t y) {
    return Point{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
  };
  const Point path[4] = {p(r, t), p(l, t), p(l, b), p(r, b)};
  DrawPenPath(dc, path, PathEnd::kClosed);
}

}  // namespace gdi::raster
