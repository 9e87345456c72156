#include "ellipse.h"

#include <algorithm>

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

void FillOutline(DeviceContext& dc, const RoundedOutline& outline, PointL origin) {
  BrushPainter brush(dc);
  if (brush.IsNull()) return;
  outline.ForEachRowSpan([&](std::int64_t row, std::int64_t first, std::int64_t last) {
    brush.Span(origin.y + row, origin.x + first, origin.x + last + 1);
  });
}

}  // namespace gdi::raster

namespace gdi {

void DeviceContext::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) {
  const Rect box = Rect{left, top, right, bottom}.Normalized();
  const std::int64_t width = box.Width(), height = box.Height();
  // Boxes of one or two pixels across have no room for a curve; GDI draws them as rectangles.
  if (width <= 2 || height <= 2) {
    Rectangle(left, top, right, bottom);
    return;
  }
  if (width > raster::kMaxWalkedDiameter || height > raster::kMaxWalkedDiameter) return;
  const raster::RoundedOutline outline(raster::RoundedShape{width, height, 0, 0});
  const raster::PointL origin{box.left, box.top};
  raster::FillOutline(*this, outline, origin);
  raster::StrokeCosmeticOutline(*this, outline, origin);
}

}  // namespace gdi
