// Polygon and PolyPolygon: the interior with the brush, then each outline with the pen. Unlike
// Rectangle the two overlap along the outline, as in GDI.
#include "polygon.h"

#include <algorithm>
#include <vector>

#include "dc.h"
#include "pen_style.h"
#include "raster.h"
#include "wide_pen.h"

namespace gdi::raster {
namespace {

struct Edge {
  std::int64_t x0, y0, x1, y1;  // y0 < y1
  int direction;                // +1 downwards in the original order, -1 upwards
};

// ceil(num / den) for den > 0.
std::int64_t CeilDiv(__int128 num, __int128 den) {
  __int128 q = num / den;
  if (num % den != 0 && num > 0) ++q;
  return static_cast<std::int64_t>(q);
}

void ScanEdges(std::vector<Edge>& edges, int fill_mode, std::int64_t first_row,
               std::int64_t last_row, const SpanSink& sink) {
  if (edges.empty()) return;
  std::int64_t top = INT64_MAX, bottom = INT64_MIN;
  for (const Edge& e : edges) {
    top = std::min(top, e.y0);
    bottom = std::max(bottom, e.y1);
  }
  first_row = std::max(first_row, top);
  last_row = std::min(last_row, bottom);

  struct Crossing {
    std::int64_t x;  // the first pixel column at or right of the crossing
    int direction;
  };
  // Edges enter the active list at their upper end and leave it at their lower end, so each row
  // looks only at the edges that cross it.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::size_t next = 0;
  std::vector<const Edge*> active;
  std::vector<Crossing> row;
  for (std::int64_t y = first_row; y < last_row; ++y) {
    while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
    row.clear();
    for (const Edge* edge : active) {
      const Edge& e = *edge;
      const __int128 dy = e.y1 - e.y0;
      const __int128 num =
          static_cast<__int128>(e.x0) * dy + static_cast<__int128>(e.x1 - e.x0) * (y - e.y0);
      row.push_back({CeilDiv(num, dy), e.direction});
    }
    std::sort(row.begin(), row.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    for (std::size_t k = 0; k + 1 < row.size(); ++k) {
      winding += fill_mode == WINDING ? row[k].direction : 1;
      const bool inside = fill_mode == WINDING ? winding != 0 : (winding & 1) != 0;
      if (inside && row[k].x < row[k + 1].x) sink(y, row[k].x, row[k + 1].x);
    }
  }
}

void AddEdge(std::vector<Edge>& edges, PolygonVertex a, PolygonVertex b) {
  if (a.y == b.y) return;
  if (a.y < b.y)
    edges.push_back({a.x, a.y, b.x, b.y, 1});
  else
    edges.push_back({b.x, b.y, a.x, a.y, -1});
}

}  // namespace

bool DotCoversRect(Point p, std::int32_t width, const Rect& r) {
  if (width < 8 || r.IsEmpty()) return false;
  // The dot is the ellipse of a width x width box whose corner is half the width up and left of
  // p. Corners two pixels inside its circle are inside the digitised dot, and a dot's rows only
  // widen towards its middle, so covering the rectangle's four corners covers all of it.
  const double centre_x = double(p.x) - width / 2 + (width - 1) / 2.0;
  const double centre_y = double(p.y) - width / 2 + (width - 1) / 2.0;
  const double reach = (width - 1) / 2.0 - 2;
  const double xs[2] = {double(r.left), double(r.right) - 1};
  const double ys[2] = {double(r.top), double(r.bottom) - 1};
  for (const double x : xs)
    for (const double y : ys)
      if ((x - centre_x) * (x - centre_x) + (y - centre_y) * (y - centre_y) > reach * reach)
        return false;
  return true;
}

void ScanPolygons(std::span<const Point> points, std::span<const std::int32_t> counts,
                  int fill_mode, std::int64_t first_row, std::int64_t last_row,
                  const SpanSink& sink) {
  std::vector<Edge> edges;
  std::size_t start = 0;
  for (std::int32_t count : counts) {
    if (count <= 0 || std::size_t(count) > points.size() - start) break;
    for (std::int32_t i = 0; i < count; ++i) {
      const Point a = points[start + i], b = points[start + (i + 1) % count];
      AddEdge(edges, {a.x, a.y}, {b.x, b.y});
    }
    start += std::size_t(count);
  }
  ScanEdges(edges, fill_mode, first_row, last_row, sink);
}

void ScanPolygon(std::span<const PolygonVertex> points, int fill_mode, std::int64_t first_row,
                 std::int64_t last_row, const SpanSink& sink) {
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < points.size(); ++i)
    AddEdge(edges, points[i], points[(i + 1) % points.size()]);
  ScanEdges(edges, fill_mode, first_row, last_row, sink);
}

}  // namespace gdi::raster

namespace gdi {

void DeviceContext::Polygon(std::span<const Point> points) {
  const std::int32_t count[1] = {static_cast<std::int32_t>(points.size())};
  PolyPolygon(points, count);
}

void DeviceContext::PolyPolygon(std::span<const Point> points,
                                std::span<const std::int32_t> counts) {
  std::size_t total = 0;
  for (std::int32_t c : counts) {
    if (c < 2) return;  // GDI refuses a polygon of fewer than two points
    total += std::size_t(c);
  }
  if (total > points.size()) return;
  const Rect clip = EffectiveClip().Bounds();
  const Pen& pen = state_.pen;
  if (pen.style != PS_NULL && !raster::IsCosmetic(pen)) {
    // A pen so wide that one of its round dots covers the whole clip leaves nothing to the
    // brush and paints every pixel once, however long the outline.
    const std::int32_t width = raster::StrokeWidth(pen);
    // A dot's box is width pixels across, so only a clip no wider or taller can be covered.
    const bool may_cover = clip.Width() <= width && clip.Height() <= width;
    for (std::size_t i = 0; may_cover && i < total; ++i) {
      if (!raster::DotCoversRect(points[i], width, clip)) continue;
      const Region region = EffectiveClip();
      raster::PenPainter painter(*this);
      for (const Rect& r : region.rects())
        for (std::int64_t y = r.top; y < r.bottom; ++y)
          for (std::int64_t x = r.left; x < r.right; ++x) painter.Plot(x, y);
      return;
    }
    // A geometric pen's stroke and the brush do not overlap: the brush fills what the stroke
    // leaves of the interior, and the stroke of all outlines is painted once.
    raster::StrokeArea stroke(clip, raster::StrokeWidth(pen));
    std::size_t start = 0;
    for (std::int32_t c : counts) {
      stroke.AddPath(points.subspan(start, std::size_t(c)), raster::PathEnd::kClosed);
      start += std::size_t(c);
    }
    {
      raster::BrushPainter brush(*this);
      if (!brush.IsNull())
        raster::ScanPolygons(points, counts, state_.poly_fill_mode, clip.top, clip.bottom,
                             [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
                               stroke.ForEachUncovered(
                                   y, x0, x1,
                                   [&](std::int64_t a, std::int64_t b) { brush.Span(y, a, b); });
                             });
    }
    raster::PenPainter painter(*this);
    stroke.Paint(painter);
    work_.spans += stroke.pieces();
    return;
  }
  {
    raster::BrushPainter brush(*this);
    if (!brush.IsNull())
      raster::ScanPolygons(
          points, counts, state_.poly_fill_mode, clip.top, clip.bottom,
          [&](std::int64_t y, std::int64_t x0, std::int64_t x1) { brush.Span(y, x0, x1); });
  }
  std::size_t start = 0;
  for (std::int32_t c : counts) {
    raster::DrawPenPath(*this, points.subspan(start, std::size_t(c)), raster::PathEnd::kClosed);
    start += std::size_t(c);
  }
}

}  // namespace gdi
