// FillRect, FrameRect, InvertRect and FillRegion: pattern block transfers of the given brush.
// They ignore the mix mode, and they take a rectangle's corners as given, so a right left of the
// left fills towards the left from the left corner, as PatBlt does with a negative width.
#include "dc.h"
#include "raster.h"

namespace gdi {

void DeviceContext::FillRect(const Rect& r, const Brush& brush) {
  raster::PatternBlt(*this, r.left, r.top, r.Width(), r.Height(), PATCOPY, brush);
}

void DeviceContext::FrameRect(const Rect& r, const Brush& brush) {
  // A border one pixel wide inside the rectangle; a rectangle with a corner the wrong way round
  // draws nothing.
  if (r.right <= r.left || r.bottom <= r.top) return;
  const std::int64_t w = r.Width(), h = r.Height();
  raster::PatternBlt(*this, r.left, r.top, w, 1, PATCOPY, brush);
  raster::PatternBlt(*this, r.left, std::int64_t{r.bottom} - 1, w, 1, PATCOPY, brush);
  if (h > 2) {
    raster::PatternBlt(*this, r.left, std::int64_t{r.top} + 1, 1, h - 2, PATCOPY, brush);
    raster::PatternBlt(*this, std::int64_t{r.right} - 1, std::int64_t{r.top} + 1, 1, h - 2,
                       PATCOPY, brush);
  }
}

void DeviceContext::InvertRect(const Rect& r) {
  raster::PatternBlt(*this, r.left, r.top, r.Width(), r.Height(), DSTINVERT, state_.brush);
}

void DeviceContext::FillRegion(const Region& region, const Brush& brush) {
  for (const Rect& r : region.rects())
    raster::PatternBlt(*this, r.left, r.top, r.Width(), r.Height(), PATCOPY, brush);
}

}  // namespace gdi
