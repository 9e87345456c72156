#include "ellipse.h"

#include <algorithm>
#include <vector>

#include "dc.h"
#include "pen_style.h"
#include "wide_pen.h"

namespace gdi::raster {

EllipseWalk::EllipseWalk(std::int64_t width, std::int64_t height) {
  // The error term compares the midpoint between two candidate pixels with the ellipse through
  // the centres of the box's outermost pixels, whose diameters are a and b pixels.
  const __int128 a = width - 1, b = height - 1, odd = (height - 1) & 1;
  dx_ = 4 * (1 - a) * b * b;
  dy_ = 4 * (odd + 1) * a * a;
  err_ = dx_ + dy_ + odd * a * a;
  dx_step_ = 8 * b * b;
  dy_step_ = 8 * a * a;
  step_.left = 0;
  step_.right = width - 1;
  step_.lower = height / 2;
  step_.upper = step_.lower - static_cast<std::int64_t>(odd);
}

void EllipseWalk::Advance() {
  const __int128 e2 = 2 * err_;
  bool moved = false;
  if (e2 <= dy_) {
    ++step_.lower, --step_.upper;
    dy_ += dy_step_;
    err_ += dy_;
    moved = true;
  }
  if (e2 >= dx_ || !moved) {
    ++step_.left, --step_.right;
    dx_ += dx_step_;
    err_ += dx_;
  }
}

RoundedOutline::RoundedOutline(const RoundedShape& shape) : shape_(shape) {
  EllipseWalk walk(shape.corner_width, shape.corner_height);
  first_ = walk.Current();
  for (; !walk.Done(); walk.Advance()) {
    last_ = walk.Current();
    ++steps_;
  }
  beyond_ = walk.Current();
  top_run_ = last_.right + shape.stretch_x - last_.left - 1;
  side_run_ = first_.lower + shape.stretch_y - first_.upper - 1;
  length_ = 4 * steps_ + 2 * top_run_ + 2 * side_run_;
}

void StrokeCosmeticOutline(DeviceContext& dc, const RoundedOutline& outline, PointL origin) {
  const Pen& pen = dc.state().pen;
  if (pen.style == PS_NULL) return;
  PenPainter painter(dc);
  const std::span<const std::int32_t> dashes = DashLengths(pen.style);
  std::int64_t period = 0;
  for (std::int32_t d : dashes) period += d;
  outline.ForEachPixel([&](PointL p, std::int64_t index) {
    const std::int64_t x = origin.x + p.x, y = origin.y + p.y;
    if (period == 0) {
      painter.Plot(x, y);
      return;
    }
    std::int64_t phase = index % period;
    for (std::size_t k = 0; k < dashes.size(); ++k) {
      if (phase < dashes[k]) {
        if (k % 2 == 0)
          painter.Plot(x, y);
        else
          painter.PlotGap(x, y);
        return;
      }
      phase -= dashes[k];
    }
  });
}

std::vector<RowSpan> FilledRows(const PlacedShape& figure, std::int64_t row_lo,
                                std::int64_t row_hi) {
  std::vector<RowSpan> rows(static_cast<std::size_t>(std::max<std::int64_t>(row_hi - row_lo, 0)));
  const std::int64_t w = figure.width(), h = figure.height();
  if (w <= 0 || h <= 0 || rows.empty()) return rows;
  auto put = [&](std::int64_t row, std::int64_t first, std::int64_t last) {
    const std::int64_t y = figure.origin.y + row;
    if (y >= row_lo && y < row_hi)
      rows[static_cast<std::size_t>(y - row_lo)] = {figure.origin.x + first, figure.origin.x + last};
  };
  const RoundedShape& s = figure.shape;
  if (s.corner_width <= 2 || s.corner_height <= 2) {
    for (std::int64_t y = std::max(row_lo, figure.origin.y);
         y < std::min(row_hi, figure.origin.y + h); ++y)
      put(y - figure.origin.y, 0, w - 1);
    return rows;
  }
  RoundedOutline(s).ForEachRowSpan(put);
  return rows;
}


void DrawRoundedFigure(DeviceContext& dc, const PlacedShape& placed) {
  const Pen& pen = dc.state().pen;
  if (!IsCosmetic(pen)) {
    DrawWideRoundedFigure(dc, placed);
    return;
  }
  const PlacedShape& figure = placed;
  const Rect clip = dc.EffectiveClip().Bounds();
  {
    const std::int64_t row_lo = std::max<std::int64_t>(clip.top, figure.origin.y);
    const std::int64_t row_hi =
        std::min<std::int64_t>(clip.bottom, figure.origin.y + figure.height());
    BrushPainter brush(dc);
    if (!brush.IsNull() && row_lo < row_hi) {
      const std::vector<RowSpan> rows = FilledRows(figure, row_lo, row_hi);
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].first <= rows[i].last)
          brush.Span(row_lo + static_cast<std::int64_t>(i), rows[i].first, rows[i].last + 1);
    }
  }
  if (pen.style == PS_NULL) return;
  if (figure.shape.corner_width <= 2 || figure.shape.corner_height <= 2) return;
  StrokeCosmeticOutline(dc, RoundedOutline(figure.shape), figure.origin);
}

std::vector<Point> OutlinePath(const RoundedShape& shape, PointL origin) {
  std::vector<EllipseStep> steps;
  for (EllipseWalk walk(shape.corner_width, shape.corner_height); !walk.Done(); walk.Advance())
    steps.push_back(walk.Current());
  std::vector<Point> path;
  if (steps.empty()) return path;
  path.reserve(4 * steps.size() + 2 * static_cast<std::size_t>(shape.stretch_x + shape.stretch_y));
  const std::int64_t sx = shape.stretch_x, sy = shape.stretch_y;
  // Consecutive repeats (where two quarters share a pixel) are left out.
  auto add = [&](std::int64_t x, std::int64_t y) {
    const Point p{static_cast<std::int32_t>(origin.x + x), static_cast<std::int32_t>(origin.y + y)};
    if (path.empty() || !(path.back() == p)) path.push_back(p);
  };
  const EllipseStep& first = steps.front();
  const EllipseStep& last = steps.back();
  for (const EllipseStep& st : steps) add(st.right + sx, st.upper);
  for (std::int64_t x = last.right + sx - 1; x > last.left; --x) add(x, last.upper);
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) add(it->left, it->upper);
  for (std::int64_t y = first.upper + 1; y < first.lower + sy; ++y) add(first.left, y);
  for (const EllipseStep& st : steps) add(st.left, st.lower + sy);
  for (std::int64_t x = last.left + 1; x < last.right + sx; ++x) add(x, last.lower + sy);
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) add(it->right + sx, it->lower + sy);
  for (std::int64_t y = first.lower + sy - 1; y > first.upper; --y) add(first.right + sx, y);
  if (path.size() > 1 && path.back() == path.front()) path.pop_back();
  return path;
}

void DrawWideRoundedFigure(DeviceContext& dc, const PlacedShape& placed) {
  // GDI draws a figure with a geometric pen as the polygon through the pixels of its one-pixel
  // outline: filled with the brush and stroked with round joins. An inside-frame pen first
  // shrinks the figure so that the stroke's outer edge runs along the box.
  const PlacedShape& figure = placed;
  if (figure.width() > 2 && figure.height() > 2 && figure.shape.corner_width > 2 &&
      figure.shape.corner_height > 2) {
    const std::vector<Point> path = OutlinePath(figure.shape, figure.origin);
    dc.Polygon(path);
  } else if (figure.width() > 0 && figure.height() > 0) {
    const auto x = static_cast<std::int32_t>(figure.origin.x);
    const auto y = static_cast<std::int32_t>(figure.origin.y);
    dc.Rectangle(x, y, static_cast<std::int32_t>(x + figure.width()),
                 static_cast<std::int32_t>(y + figure.height()));
  }
}

Rect InsideFrameBox(const Rect& box, const Pen& pen) {
  if (pen.style != PS_INSIDEFRAME || IsCosmetic(pen)) return box;
  // The box shrinks by the pen's reach so that the stroke's outer edge runs along it; a box
  // narrower than the pen collapses onto its middle.
  std::int64_t l = std::int64_t{box.left} + pen.width / 2, t = std::int64_t{box.top} + pen.width / 2;
  std::int64_t r = std::int64_t{box.right} - (pen.width - 1) / 2,
               b = std::int64_t{box.bottom} - (pen.width - 1) / 2;
  if (l > r) l = r = (std::int64_t{box.left} + box.right) / 2;
  if (t > b) t = b = (std::int64_t{box.top} + box.bottom) / 2;
  return {static_cast<std::int32_t>(l), static_cast<std::int32_t>(t),
          static_cast<std::int32_t>(r), static_cast<std::int32_t>(b)};
}

}  // namespace gdi::raster

namespace gdi {

void DeviceContext::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) {
  const Pen pen = state_.pen;
  const Rect box = raster::InsideFrameBox(Rect{left, top, right, bottom}.Normalized(), pen);
  if (pen.style == PS_INSIDEFRAME && !raster::IsCosmetic(pen)) state_.pen.style = PS_SOLID;
  struct RestorePen {
    DcState& state;
    Pen pen;
    ~RestorePen() { state.pen = pen; }
  } restore{state_, pen};
  const std::int64_t width = box.Width(), height = box.Height();
  // Boxes of one or two pixels across have no room for a curve; GDI draws them as rectangles.
  if (width <= 2 || height <= 2) {
    Rectangle(box.left, box.top, box.right, box.bottom);
    return;
  }
  if (width > raster::kMaxWalkedDiameter || height > raster::kMaxWalkedDiameter) return;
  raster::DrawRoundedFigure(*this, {{width, height, 0, 0}, {box.left, box.top}});
}

}  // namespace gdi
