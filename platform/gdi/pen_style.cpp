#include "pen_style.h"

#include <algorithm>
#include <cstdlib>

namespace gdi::raster {
namespace {

// Dash and gap lengths of the styled cosmetic pens, in pixels, dash first.
constexpr std::int32_t kDash[] = {18, 6};
constexpr std::int32_t kDot[] = {3, 3};
constexpr std::int32_t kDashDot[] = {9, 6, 3, 6};
constexpr std::int32_t kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// The minor offset of step i of a line that moves `minor` over `major` steps (major > 0):
// i * minor / major rounded to the nearest integer, ties toward minus infinity.
std::int64_t MinorOffset(std::int64_t i, std::int64_t minor, std::int64_t major) {
  const __int128 num = static_cast<__int128>(2) * i * minor - major;
  const __int128 den = static_cast<__int128>(2) * major;
  // Ceiling division with a positive denominator.
  __int128 q = num / den;
  if (num % den != 0 && num > 0) ++q;
  return static_cast<std::int64_t>(q);
}

// The first step in [lo, hi) whose position passes `pred`, for a predicate false then true.
template <typename Pred>
std::int64_t FirstTrue(std::int64_t lo, std::int64_t hi, Pred pred) {
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    if (pred(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

}  // namespace

std::span<const std::int32_t> DashLengths(int style) {
  switch (style) {
    case PS_DASH:
      return kDash;
    case PS_DOT:
      return kDot;
    case PS_DASHDOT:
      return kDashDot;
    case PS_DASHDOTDOT:
      return kDashDotDot;
    default:
      return {};
  }
}

std::int32_t StrokeWidth(const Pen& pen) {
  return pen.width == INT32_MIN ? INT32_MAX : std::abs(pen.width);
}

bool IsCosmetic(const Pen& pen) {
  return StrokeWidth(pen) <= 1 || pen.style == PS_NULL;
}

StyledLine::StyledLine(PenPainter& painter, int style, const Rect& clip_bounds)
    : painter_(painter), dashes_(DashLengths(style)), clip_(clip_bounds) {
  for (std::int32_t d : dashes_) period_ += d;
}

void StyledLine::PlotAt(std::int64_t x, std::int64_t y, std::int64_t steps) {
  if (period_ == 0) {
    painter_.Plot(x, y);
    return;
  }
  std::int64_t p = (phase_ + steps) % period_;
  for (std::size_t k = 0; k < dashes_.size(); ++k) {
    if (p < dashes_[k]) {
      if (k % 2 == 0)
        painter_.Plot(x, y);
      else
        painter_.PlotGap(x, y);
      return;
    }
    p -= dashes_[k];
  }
}

void StyledLine::Pixel(std::int64_t x, std::int64_t y) {
  PlotAt(x, y, 0);
  if (period_) phase_ = (phase_ + 1) % period_;
}

void StyledLine::Segment(Point from, Point to) {
  const std::int64_t dx = std::int64_t{to.x} - from.x, dy = std::int64_t{to.y} - from.y;
  const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool x_major = adx >= ady;
  const std::int64_t steps = x_major ? adx : ady;
  if (steps == 0) return;
  const std::int64_t major_sign = (x_major ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t minor = x_major ? dy : dx;
  const std::int64_t major0 = x_major ? from.x : from.y;
  const std::int64_t minor0 = x_major ? from.y : from.x;
  const std::int64_t major_lo = x_major ? clip_.left : clip_.top;
  const std::int64_t major_hi = x_major ? clip_.right : clip_.bottom;
  const std::int64_t minor_lo = x_major ? clip_.top : clip_.left;
  const std::int64_t minor_hi = x_major ? clip_.bottom : clip_.right;

  // Only the steps whose pixel can fall inside the clip bounds are walked, so a line of any
  // length costs at most the size of the surface.
  std::int64_t first = 0, last = steps;  // [first, last)
  if (major_sign > 0) {
    first = std::max(first, major_lo - major0);
    last = std::min(last, major_hi - major0);
  } else {
    first = std::max(first, major0 - major_hi + 1);
    last = std::min(last, major0 - major_lo + 1);
  }
  auto minor_at = [&](std::int64_t i) { return minor0 + MinorOffset(i, minor, steps); };
  if (first < last) {
    // The minor offset is monotonic in the step, so the steps inside the minor bounds form one
    // range, found by bisection.
    if (minor >= 0) {
      first = FirstTrue(first, last, [&](std::int64_t i) { return minor_at(i) >= minor_lo; });
      last = FirstTrue(first, last, [&](std::int64_t i) { return minor_at(i) >= minor_hi; });
    } else {
      first = FirstTrue(first, last, [&](std::int64_t i) { return minor_at(i) < minor_hi; });
      last = FirstTrue(first, last, [&](std::int64_t i) { return minor_at(i) < minor_lo; });
    }
  }
  for (std::int64_t i = first; i < last; ++i) {
    const std::int64_t a = major0 + major_sign * i, b = minor_at(i);
    if (x_major)
      PlotAt(a, b, i);
    else
      PlotAt(b, a, i);
  }
  if (period_) phase_ = (phase_ + steps % period_) % period_;
}

}  // namespace gdi::raster
