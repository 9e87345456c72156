// Rectangle: the outline with the pen inside the box, the inside with the brush. The two never
// overlap, so under an inverting mix mode every pixel of the figure is inverted exactly once.
#include <algorithm>

#include "dc.h"
#include "pen_style.h"
#include "raster.h"
#include "wide_pen.h"

namespace gdi {
namespace {

// Fills rows [top, bottom) between x0 and x1 (excluded) with the brush, visiting only the rows
// that can reach the surface.
void FillBox(raster::BrushPainter& brush, std::int64_t left, std::int64_t top, std::int64_t right,
             std::int64_t bottom, const Rect& clip) {
  top = std::max<std::int64_t>(top, clip.top);
  bottom = std::min<std::int64_t>(bottom, clip.bottom);
  for (std::int64_t y = top; y < bottom; ++y) brush.Span(y, left, right);
}

}  // namespace

void DeviceContext::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom) {
  const Rect box = Rect{left, top, right, bottom}.Normalized();
  const Pen& pen = state_.pen;
  const Rect clip = EffectiveClip().Bounds();
  // The outline runs through the box's outermost pixels, L to R-1 and T to B-1. A geometric
  // inside-frame pen moves the path inwards so that the whole stroke stays inside the box.
  std::int64_t l = box.left, t = box.top, r = std::int64_t{box.right} - 1,
               b = std::int64_t{box.bottom} - 1;
  const raster::PenExtent extent = raster::PenExtentOf(pen);
  if (pen.style == PS_INSIDEFRAME && !raster::IsCosmetic(pen)) {
    l -= extent.low, t -= extent.low, r -= extent.high, b -= extent.high;
    // A box narrower than the pen turns inside out, and GDI swaps the sides back: the stroke
    // then reaches beyond the box.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
  }
  if (pen.style == PS_NULL) {
    // Without a pen the brush covers the box less its last column and row.
    raster::BrushPainter brush(*this);
    FillBox(brush, box.left, box.top, std::int64_t{box.right} - 1, std::int64_t{box.bottom} - 1,
            clip);
    return;
  }
  if (box.IsEmpty()) return;
  {
    raster::BrushPainter brush(*this);
    FillBox(brush, l + extent.high + 1, t + extent.high + 1, r + extent.low, b + extent.low, clip);
  }
  raster::DrawRectangleOutline(*this, l, t, r, b);
}

}  // namespace gdi
