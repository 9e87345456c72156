#include "wide_pen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "ellipse.h"
#include "pen_style.h"
#include "polygon.h"
#include "raster.h"

namespace gdi::raster {
namespace {

// The round dot a geometric pen leaves at every vertex: the filled ellipse GDI draws in a box of
// the pen's width, placed so that it covers the pen's extent around the vertex.
// Pens up to this width get GDI's exact dot; the ellipse walk costs one step per row.
constexpr std::int32_t kMaxExactDot = 4096;

class PenDot {
 public:
  using Sink = std::function<void(std::int64_t, std::int64_t, std::int64_t)>;

  explicit PenDot(std::int32_t width) : width_(width) {
    if (width <= 2 || width > kMaxExactDot) return;
    const RoundedOutline outline(RoundedShape{width, width, 0, 0});
    outline.ForEachRowSpan([&](std::int64_t row, std::int64_t first, std::int64_t last) {
      rows_.push_back({row, first, last + 1});
    });
    // In row order, so that a dot far above or below the clip costs nothing.
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.row < b.row; });
  }

  // Adds the dot around (x, y); only rows first_row to last_row (excluded) are visited.
  void AddAt(const Sink& out, std::int64_t x, std::int64_t y, std::int64_t first_row,
             std::int64_t last_row) const {
    const std::int64_t left = x - width_ / 2, top = y - width_ / 2;
    const std::int64_t row0 = std::max<std::int64_t>(0, first_row - top);
    const std::int64_t row1 = std::min<std::int64_t>(width_, last_row - top);
    if (width_ <= 2) {
      for (std::int64_t row = row0; row < row1; ++row) out(top + row, left, left + width_);
      return;
    }
    if (rows_.empty()) {
      // Beyond the sizes walked exactly a plain disc stands in for the ellipse, so that an
      // absurd pen width costs no more than the rows it covers on the surface.
      const double r = width_ / 2.0, c = (width_ - 1) / 2.0;
      for (std::int64_t row = row0; row < row1; ++row) {
        const double dy = row - c, half = std::sqrt(std::max(0.0, r * r - dy * dy));
        out(top + row, left + static_cast<std::int64_t>(std::ceil(c - half)),
            left + static_cast<std::int64_t>(std::floor(c + half)) + 1);
      }
      return;
    }
    const auto below = [](const Row& r, std::int64_t row) { return r.row < row; };
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row0, below);
    for (; it != rows_.end() && it->row < row1; ++it)
      out(top + it->row, left + it->x0, left + it->x1);
  }

 private:
  struct Row {
    std::int64_t row, x0, x1;
  };
  std::int32_t width_;
  std::vector<Row> rows_;
};

// The offset of one long side of a segment's body from the centre line. Horizontal and vertical
// segments are rectangles of the pen's extent. On a slanted segment GDI moves the side that faces
// right a whole pixel beyond the truncated offset, even when the offset is a whole number, and
// rounds the other side to the nearest pixel, halves away from the line; the polygon rule then
// leaves out the right and bottom edges of the body.
PolygonVertex SideOffset(double nx, double ny) {
  const bool away = nx > 0 || (nx == 0 && ny > 0);
  if (nx == 0 || ny == 0) {
    auto round = [away](double v) {
      return static_cast<std::int64_t>(away ? std::ceil(v) : std::floor(v + 0.5));
    };
    return {round(nx), round(ny)};
  }
  auto round = [away](double v) {
    if (!away) return static_cast<std::int64_t>(std::round(v));
    const auto t = static_cast<std::int64_t>(std::trunc(v));
    return v > 0 ? t + 1 : t - 1;
  };
  return {round(nx), round(ny)};
}

// Adds the body of a segment of a geometric pen: the quadrilateral between the two sides.
void AddSegmentBody(const PenDot::Sink& out, Point a, Point b, std::int32_t width,
                    const Rect& clip) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return;
  const double half = width / 2.0;
  const double nx = -dy / length * half, ny = dx / length * half;
  const PolygonVertex s1 = SideOffset(nx, ny), s2 = SideOffset(-nx, -ny);
  const PolygonVertex quad[4] = {{a.x + s1.x, a.y + s1.y},
                                 {b.x + s1.x, b.y + s1.y},
                                 {b.x + s2.x, b.y + s2.y},
                                 {a.x + s2.x, a.y + s2.y}};
  ScanPolygon(quad, ALTERNATE, clip.top, clip.bottom, out);
}

}  // namespace

struct StrokeArea::Impl {
  Rect clip;
  std::int32_t width;
  PenDot dot;
  std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::int64_t>>> rows;
  bool merged = true;
  std::uint64_t pieces = 0;

  void Add(std::int64_t y, std::int64_t x0, std::int64_t x1) {
    ++pieces;
    if (y < clip.top || y >= clip.bottom) return;
    x0 = std::max<std::int64_t>(x0, clip.left);
    x1 = std::min<std::int64_t>(x1, clip.right);
    if (x0 >= x1) return;
    rows[y].push_back({x0, x1});
    merged = false;
  }

  // Sorts each row and joins touching spans, so that every pixel appears once.
  void Merge() {
    if (merged) return;
    for (auto& [y, spans] : rows) {
      std::sort(spans.begin(), spans.end());
      std::size_t out = 0;
      for (const auto& span : spans) {
        if (out > 0 && span.first <= spans[out - 1].second)
          spans[out - 1].second = std::max(spans[out - 1].second, span.second);
        else
          spans[out++] = span;
      }
      spans.resize(out);
    }
    merged = true;
  }
};

StrokeArea::StrokeArea(const Rect& clip, std::int32_t width)
    : impl_(std::make_unique<Impl>(Impl{clip, width, PenDot(width), {}, true})) {}

StrokeArea::~StrokeArea() = default;

void StrokeArea::AddPath(std::span<const Point> points, PathEnd end) {
  const Rect& clip = impl_->clip;
  // Pieces of the stroke outside the clip rectangle are dropped as they are added.
  const PenDot::Sink add = [this](std::int64_t y, std::int64_t x0, std::int64_t x1) {
    impl_->Add(y, x0, x1);
  };
  for (const Point& p : points) impl_->dot.AddAt(add, p.x, p.y, clip.top, clip.bottom);
  for (std::size_t i = 1; i < points.size(); ++i)
    AddSegmentBody(add, points[i - 1], points[i], impl_->width, clip);
  if (end == PathEnd::kClosed && points.size() > 2)
    AddSegmentBody(add, points.back(), points.front(), impl_->width, clip);
}

void StrokeArea::ForEachUncovered(std::int64_t y, std::int64_t x0, std::int64_t x1,
                                  const std::function<void(std::int64_t, std::int64_t)>& fn) {
  impl_->Merge();
  const auto it = impl_->rows.find(y);
  if (it != impl_->rows.end()) {
    for (const auto& [s0, s1] : it->second) {
      if (s1 <= x0) continue;
      if (s0 >= x1) break;
      if (s0 > x0) fn(x0, s0);
      x0 = std::max(x0, s1);
    }
  }
  if (x0 < x1) fn(x0, x1);
}

void StrokeArea::Paint(PenPainter& painter) {
  impl_->Merge();
  for (const auto& [y, spans] : impl_->rows)
    for (const auto& [x0, x1] : spans)
      for (std::int64_t x = x0; x < x1; ++x) painter.Plot(x, y);
}

std::uint64_t StrokeArea::pieces() const {
  return impl_->pieces;
}

PenExtent PenExtentOf(const Pen& pen) {
  if (IsCosmetic(pen)) return {};
  const std::int32_t width = StrokeWidth(pen);
  return {-(width / 2), (width - 1) / 2};
}

void DrawPenPath(DeviceContext& dc, std::span<const Point> points, PathEnd end) {
  const Pen& pen = dc.state().pen;
  if (pen.style == PS_NULL || points.empty()) return;
  if (!IsCosmetic(pen)) {
    StrokeArea stroke(dc.EffectiveClip().Bounds(), StrokeWidth(pen));
    stroke.AddPath(points, end);
    PenPainter painter(dc);
    stroke.Paint(painter);
    dc.work().spans += stroke.pieces();
    return;
  }
  PenPainter painter(dc);
  StyledLine line(painter, pen.style, dc.EffectiveClip().Bounds());
  for (std::size_t i = 1; i < points.size(); ++i) line.Segment(points[i - 1], points[i]);
  if (end == PathEnd::kClosed) line.Segment(points.back(), points.front());
}

void DrawRectangleOutline(DeviceContext& dc, std::int64_t l, std::int64_t t, std::int64_t r,
                          std::int64_t b) {
  // An inside-frame pen can move a side up to half its width beyond the 32-bit range. The sides
  // are axis-aligned and a stroke reaches at most 2^30 pixels, so a side held at the range's end
  // still leaves the surface untouched, where a wrapped one would sweep across it.
  auto p = [](std::int64_t x, std::int64_t y) {
    return Point{static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX)),
                 static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX))};
  };
  const Point path[4] = {p(r, t), p(l, t), p(l, b), p(r, b)};
  DrawPenPath(dc, path, PathEnd::kClosed);
}

}  // namespace gdi::raster
