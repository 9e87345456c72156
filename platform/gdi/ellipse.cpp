#include "ellipse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dc.h"
#include "pen_style.h"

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
      rows[static_cast<std::size_t>(y - row_lo)] = {figure.origin.x + first,
                                                    figure.origin.x + last};
  };
  const RoundedShape& s = figure.shape;
  if (s.corner_width <= 2 || s.corner_height <= 2) {
    for (std::int64_t y = std::max(row_lo, figure.origin.y);
         y < std::min(row_hi, figure.origin.y + h); ++y)
      put(y - figure.origin.y, 0, w - 1);
    return rows;
  }
  RoundedOutline outline(s);
  outline.SetWindow(
      {INT64_MIN / 4, row_lo - figure.origin.y, INT64_MAX / 4, row_hi - figure.origin.y});
  outline.ForEachRowSpan(put);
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
  RoundedOutline outline(figure.shape);
  outline.SetWindow({clip.left - figure.origin.x, clip.top - figure.origin.y,
                     clip.right - figure.origin.x, clip.bottom - figure.origin.y});
  StrokeCosmeticOutline(dc, outline, figure.origin);
}

std::vector<Point> OutlinePath(const RoundedShape& shape, PointL origin, const BoxL& window) {
  std::vector<EllipseStep> steps;
  for (EllipseWalk walk(shape.corner_width, shape.corner_height); !walk.Done(); walk.Advance())
    steps.push_back(walk.Current());
  std::vector<Point> path;
  if (steps.empty()) return path;
  const std::int64_t sx = shape.stretch_x, sy = shape.stretch_y;
  // Consecutive repeats (where two quarters share a pixel) are left out, and so are stretches
  // beyond the window.
  OutsideStretches out({window.left + origin.x, window.top + origin.y, window.right + origin.x,
                        window.bottom + origin.y});
  auto add = [&](std::int64_t x, std::int64_t y) {
    out.Add({static_cast<std::int32_t>(origin.x + x), static_cast<std::int32_t>(origin.y + y)});
  };
  const EllipseStep& first = steps.front();
  const EllipseStep& last = steps.back();
  // A straight run keeps its pixels inside the window; outside it only its ends, which leaves
  // the same line.
  auto run = [&](std::int64_t from, std::int64_t to, std::int64_t step, std::int64_t lo,
                 std::int64_t hi, auto&& put) {
    if ((to - from) * step < 0) return;
    put(from);
    std::int64_t a = from + step, b = to - step;  // the inner pixels, a towards b
    if ((b - a) * step >= 0) {
      const std::int64_t first_in = step > 0 ? std::max(a, lo) : std::min(a, hi - 1);
      const std::int64_t last_in = step > 0 ? std::min(b, hi - 1) : std::max(b, lo);
      for (std::int64_t v = first_in; (last_in - v) * step >= 0; v += step) put(v);
    }
    put(to);
  };
  for (const EllipseStep& st : steps) add(st.right + sx, st.upper);
  run(last.right + sx - 1, last.left + 1, -1, window.left, window.right,
      [&](std::int64_t x) { add(x, last.upper); });
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) add(it->left, it->upper);
  run(first.upper + 1, first.lower + sy - 1, 1, window.top, window.bottom,
      [&](std::int64_t y) { add(first.left, y); });
  for (const EllipseStep& st : steps) add(st.left, st.lower + sy);
  run(last.left + 1, last.right + sx - 1, 1, window.left, window.right,
      [&](std::int64_t x) { add(x, last.lower + sy); });
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) add(it->right + sx, it->lower + sy);
  run(first.lower + sy - 1, first.upper + 1, -1, window.top, window.bottom,
      [&](std::int64_t y) { add(first.right + sx, y); });
  path = out.Take();
  if (path.size() > 1 && path.back() == path.front()) path.pop_back();
  return path;
}

void OutsideStretches::AddOutside(Point p) {
  if (!path_.empty() && path_.back() == p) return;
  const unsigned here = (p.x < window_.left ? 1u : 0u) | (p.x >= window_.right ? 2u : 0u) |
                        (p.y < window_.top ? 4u : 0u) | (p.y >= window_.bottom ? 8u : 0u);
  if (!path_.empty() && (run_sides_ & here) != 0) {
    run_sides_ &= here;
    if (run_has_end_)
      path_.back() = p;
    else
      path_.push_back(p);
    run_has_end_ = true;
    return;
  }
  path_.push_back(p);
  run_sides_ = here;
  run_has_end_ = false;
}

void DrawWideRoundedFigure(DeviceContext& dc, const PlacedShape& placed) {
  // GDI draws a figure with a geometric pen as the polygon through the pixels of its one-pixel
  // outline: filled with the brush and stroked with round joins. An inside-frame pen first
  // shrinks the figure so that the stroke's outer edge runs along the box.
  const PlacedShape& figure = placed;
  if (figure.width() > 2 && figure.height() > 2 && figure.shape.corner_width > 2 &&
      figure.shape.corner_height > 2) {
    // Run pixels beyond the reach of the pen from the visible part change nothing.
    const Rect clip = dc.EffectiveClip().Bounds();
    const std::int64_t margin = std::int64_t{StrokeWidth(dc.state().pen)} + 2;
    const std::vector<Point> path = OutlinePath(
        figure.shape, figure.origin,
        {clip.left - margin - figure.origin.x, clip.top - margin - figure.origin.y,
         clip.right + margin - figure.origin.x, clip.bottom + margin - figure.origin.y});
    dc.Polygon(path);
  } else if (figure.width() > 0 && figure.height() > 0) {
    const auto x = static_cast<std::int32_t>(figure.origin.x);
    const auto y = static_cast<std::int32_t>(figure.origin.y);
    dc.Rectangle(x, y, static_cast<std::int32_t>(x + figure.width()),
                 static_cast<std::int32_t>(y + figure.height()));
  }
}

bool FigureMissesClip(const DeviceContext& dc, const Rect& box) {
  const Pen& pen = dc.state().pen;
  const std::int64_t reach = IsCosmetic(pen) ? 1 : std::int64_t{StrokeWidth(pen)} / 2 + 2;
  const Rect clip = dc.EffectiveClip().Bounds();
  return clip.IsEmpty() || std::int64_t{box.left} - reach >= clip.right ||
         std::int64_t{box.right} + reach <= clip.left ||
         std::int64_t{box.top} - reach >= clip.bottom ||
         std::int64_t{box.bottom} + reach <= clip.top;
}

InsideFrameScope::InsideFrameScope(DcState& state, const Rect& corners)
    : state_(state), pen_(state.pen), box_(InsideFrameBox(corners.Normalized(), state.pen)) {
  if (pen_.style == PS_INSIDEFRAME && !IsCosmetic(pen_)) state_.pen.style = PS_SOLID;
}

bool InsideFramePenCoversBox(const Rect& box, const Pen& pen) {
  return pen.style == PS_INSIDEFRAME && !IsCosmetic(pen) &&
         (box.Width() < StrokeWidth(pen) || box.Height() < StrokeWidth(pen));
}

Rect InsideFrameBox(const Rect& box, const Pen& pen) {
  if (pen.style != PS_INSIDEFRAME || IsCosmetic(pen)) return box;
  // The box shrinks by the pen's reach so that the stroke's outer edge runs along it; a box
  // narrower than the pen collapses onto its middle.
  // A negative width draws at its magnitude, so it shrinks the box too.
  const std::int64_t width = StrokeWidth(pen);
  std::int64_t l = std::int64_t{box.left} + width / 2, t = std::int64_t{box.top} + width / 2;
  std::int64_t r = std::int64_t{box.right} - (width - 1) / 2,
               b = std::int64_t{box.bottom} - (width - 1) / 2;
  if (l > r) l = r = (std::int64_t{box.left} + box.right) / 2;
  if (t > b) t = b = (std::int64_t{box.top} + box.bottom) / 2;
  // Shrinking moves the sides inwards, so they stay within the box's own 32-bit range.
  return {static_cast<std::int32_t>(l), static_cast<std::int32_t>(t), static_cast<std::int32_t>(r),
          static_cast<std::int32_t>(b)};
}

void DrawLargeRoundedFigure(DeviceContext& dc, const PlacedShape& figure) {
  // Beyond the walk's limit the rows come from the exact curve through the pixel centres. Only
  // the visible rows are computed, and every run is cut to the clip, so the cost stays that of
  // the surface.
  const RoundedShape& s = figure.shape;
  const long double a = (s.corner_width - 1) / 2.0L, b = (s.corner_height - 1) / 2.0L;
  const std::int64_t height = figure.height();
  auto extent = [&](std::int64_t y, std::int64_t& left, std::int64_t& right) {
    long double dy = 0;
    if (y < b)
      dy = b - y;
    else if (y > b + s.stretch_y)
      dy = y - (b + s.stretch_y);
    // The row reaches as far as the curve does at its edge nearer the centre.
    dy = dy > 0.5L ? dy - 0.5L : 0;
    const long double t = b > 0 ? dy / b : 0;
    const long double hw = t >= 1 ? 0 : a * std::sqrt(1 - t * t);
    left = static_cast<std::int64_t>(std::llround(a - hw));
    right = static_cast<std::int64_t>(std::llround(a + s.stretch_x + hw));
  };
  const Rect clip = dc.EffectiveClip().Bounds();
  const std::int64_t row_lo = std::max<std::int64_t>(clip.top, figure.origin.y);
  const std::int64_t row_hi = std::min<std::int64_t>(clip.bottom, figure.origin.y + height);
  if (row_lo >= row_hi) return;
  {
    BrushPainter brush(dc);
    if (!brush.IsNull())
      for (std::int64_t y = row_lo; y < row_hi; ++y) {
        std::int64_t l, r;
        extent(y - figure.origin.y, l, r);
        brush.Span(y, figure.origin.x + l, figure.origin.x + r + 1);
      }
  }
  if (dc.state().pen.style == PS_NULL) return;
  PenPainter pen(dc);
  auto plot_run = [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
    x0 = std::max<std::int64_t>(x0, clip.left);
    x1 = std::min<std::int64_t>(x1, clip.right - 1);
    for (std::int64_t x = x0; x <= x1; ++x) pen.Plot(x, y);
  };
  for (std::int64_t y = row_lo; y < row_hi; ++y) {
    const std::int64_t ry = y - figure.origin.y;
    std::int64_t l, r;
    extent(ry, l, r);
    if (ry == 0 || ry == height - 1) {
      plot_run(y, figure.origin.x + l, figure.origin.x + r);
      continue;
    }
    std::int64_t l0, r0, l1, r1;
    extent(ry - 1, l0, r0);
    extent(ry + 1, l1, r1);
    const std::int64_t left_end = std::max(l, std::min(l0, l1) - 1);
    const std::int64_t right_start = std::min(r, std::max(r0, r1) + 1);
    plot_run(y, figure.origin.x + l, figure.origin.x + std::min(left_end, right_start - 1));
    plot_run(y, figure.origin.x + std::max(right_start, left_end + 1), figure.origin.x + r);
  }
}

}  // namespace gdi::raster

namespace gdi {

void DeviceContext::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) {
  if (raster::InsideFramePenCoversBox(Rect{left, top, right, bottom}.Normalized(), state_.pen)) {
    Rectangle(left, top, right, bottom);
    return;
  }
  const raster::InsideFrameScope scope(state_, Rect{left, top, right, bottom});
  const Rect& box = scope.box();
  if (raster::FigureMissesClip(*this, box)) return;
  const std::int64_t width = box.Width(), height = box.Height();
  // Boxes of one or two pixels across have no room for a curve; GDI draws them as rectangles.
  if (width <= 2 || height <= 2) {
    Rectangle(box.left, box.top, box.right, box.bottom);
    return;
  }
  const raster::PlacedShape figure{{width, height, 0, 0}, {box.left, box.top}};
  if (width > largest_walked_ || height > largest_walked_) {
    raster::DrawLargeRoundedFigure(*this, figure);
    return;
  }
  raster::DrawRoundedFigure(*this, figure);
}

}  // namespace gdi
