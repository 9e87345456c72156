// FillRect, FrameRect, InvertRect and FillRegion: pattern block transfers of the given brush.
// They ignore the mix mode, and they take a rectangle's corners as given, so a right left of the
// left fills towards the left from the left corner, as PatBlt does with a negative width.
#include <cstdint>

#include "dc.h"
#include "raster.h"

namespace gdi {

namespace {

// The extent from `from` to `to` as PatBlt takes it: a 32-bit difference whose far corner
// lands back on `to`.
std::int32_t Extent(std::int32_t from, std::int32_t to) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                   static_cast<std::uint32_t>(from));
}

}  // namespace

void DeviceContext::FillRect(const Rect& r, const Brush& brush) {
  raster::PatternBlt(*this, r.left, r.top, Extent(r.left, r.right), Extent(r.top, r.bottom),
                     PATCOPY, brush);
}

void DeviceContext::FrameRect(const Rect& r, const Brush& brush) {
  // A border one pixel wide inside the rectangle; a rectangle with a corner the wrong way round
  // draws nothing.
  if (r.right <= r.left || r.bottom <= r.top) return;
  const std::int32_t w = Extent(r.left, r.right), h = Extent(r.top, r.bottom);
  raster::PatternBlt(*this, r.left, r.top, w, 1, PATCOPY, brush);
  raster::PatternBlt(*this, r.left, r.bottom - 1, w, 1, PATCOPY, brush);
  if (r.Height() > 2) {
    raster::PatternBlt(*this, r.left, r.top + 1, 1, h - 2, PATCOPY, brush);
    raster::PatternBlt(*this, r.right - 1, r.top + 1, 1, h - 2, PATCOPY, brush);
  }
}

void DeviceContext::InvertRect(const Rect& r) {
  raster::PatternBlt(*this, r.left, r.top, Extent(r.left, r.right), Extent(r.top, r.bottom),
                     DSTINVERT, state_.brush);
}

void DeviceContext::FillRegion(const Region& region, const Brush& brush) {
  for (const Rect& r : region.rects())
    raster::PatternBlt(*this, r.left, r.top, Extent(r.left, r.right), Extent(r.top, r.bottom),
                       PATCOPY, brush);
}

}  // namespace gdi
