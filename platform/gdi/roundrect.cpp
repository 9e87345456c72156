// RoundRect: the quarters of the corner ellipse at the box's corners, joined by straight runs.
// The corner size counts without its sign and is limited to the box, so corners as large as the
// box give the box's ellipse; corners of two pixels or less leave a plain rectangle.
#include <algorithm>
#include <cstdlib>

#include "dc.h"
#include "ellipse.h"
#include "pen_style.h"

namespace gdi {

bool RoundRectIsRectangle(const Rect& box, std::int32_t corner_width, std::int32_t corner_height) {
  const Rect n = box.Normalized();
  const std::int64_t width = n.Width(), height = n.Height();
  const std::int64_t cw = std::min<std::int64_t>(std::llabs(corner_width), width);
  const std::int64_t ch = std::min<std::int64_t>(std::llabs(corner_height), height);
  return cw <= 2 || ch <= 2 || width <= 2 || height <= 2;
}

void DeviceContext::RoundRect(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom, std::int32_t corner_width,
                              std::int32_t corner_height) {
  if (raster::InsideFramePenCoversBox(Rect{left, top, right, bottom}.Normalized(), state_.pen)) {
    Rectangle(left, top, right, bottom);
    return;
  }
  const raster::InsideFrameScope scope(state_, Rect{left, top, right, bottom});
  const Rect& box = scope.box();
  if (raster::FigureMissesClip(*this, box)) return;
  if (RoundRectIsRectangle(box, corner_width, corner_height)) {
    Rectangle(box.left, box.top, box.right, box.bottom);
    return;
  }
  const std::int64_t width = box.Width(), height = box.Height();
  const std::int64_t cw = std::min<std::int64_t>(std::llabs(corner_width), width);
  const std::int64_t ch = std::min<std::int64_t>(std::llabs(corner_height), height);
  const raster::PlacedShape figure{{cw, ch, width - cw, height - ch}, {box.left, box.top}};
  if (cw > largest_walked_ || ch > largest_walked_) {
    raster::DrawLargeRoundedFigure(*this, figure);
    return;
  }
  raster::DrawRoundedFigure(*this, figure);
}

}  // namespace gdi
