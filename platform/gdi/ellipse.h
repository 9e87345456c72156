// The scan conversion of ellipses, shared by Ellipse, the corners of RoundRect and the curves of
// Arc, Pie and Chord.
//
// An ellipse inside a box of width x height pixels is walked one quarter at a time with an
// integer error term, from the middle row out to the top and bottom rows. Each step of the walk
// gives two columns (the left and right halves) and two rows (the upper and lower halves), so one
// walk yields all four quarters by symmetry. A thin ellipse may stop short of the box's top and
// bottom rows: the walk ends when the two columns meet, and so does the figure.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "raster.h"

namespace gdi::raster {

// A point with 64-bit coordinates, so that box-relative arithmetic on 32-bit boxes cannot wrap.
struct PointL {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend constexpr bool operator==(PointL, PointL) = default;
};

// A rectangle with 64-bit coordinates, right and bottom excluded.
struct BoxL {
  std::int64_t left = INT64_MIN / 4;
  std::int64_t top = INT64_MIN / 4;
  std::int64_t right = INT64_MAX / 4;
  std::int64_t bottom = INT64_MAX / 4;
};

// One step of the walk, relative to the box's top-left pixel. left <= right and upper <= lower.
struct EllipseStep {
  std::int64_t left = 0;
  std::int64_t right = 0;
  std::int64_t upper = 0;
  std::int64_t lower = 0;
};

// The walk over an ellipse of at least 3 x 3 pixels (smaller boxes are drawn as rectangles).
class EllipseWalk {
 public:
  EllipseWalk(std::int64_t width, std::int64_t height);

  [[nodiscard]] bool Done() const { return step_.left > step_.right; }
  [[nodiscard]] const EllipseStep& Current() const { return step_; }
  void Advance();

 private:
  EllipseStep step_;
  __int128 err_ = 0;
  __int128 dx_ = 0;  // error increment of the next step along x
  __int128 dy_ = 0;  // error increment of the next step along y
  __int128 dx_step_ = 0;
  __int128 dy_step_ = 0;
};

// A rounded outline: the four quarters of a corner ellipse of `corner_width` x `corner_height`
// pixels, its right quarters moved right by `stretch_x` and its lower quarters moved down by
// `stretch_y`, joined by straight runs. With no stretch it is the plain ellipse; RoundRect
// stretches it to its box. Coordinates are relative to the box's top-left pixel.
struct RoundedShape {
  std::int64_t corner_width = 0;
  std::int64_t corner_height = 0;
  std::int64_t stretch_x = 0;
  std::int64_t stretch_y = 0;
};

// The outline of a rounded shape as a path: counter-clockwise from the rightmost pixel of the
// middle row (the upper one for an even height), one index per pixel, the pixel where two
// quarters meet counted once. The dash phase of a styled pen follows this index. A pixel met
// twice on the path (in the middle row of a flat ellipse) has two indices.
class RoundedOutline {
 public:
  explicit RoundedOutline(const RoundedShape& shape);

  [[nodiscard]] std::int64_t length() const { return length_; }

  // Limits the straight runs to a box-relative window (the visible part of the figure); the
  // curved quarters are always visited whole.
  void SetWindow(const BoxL& window) { window_ = window; }

  // Calls fn(PointL pixel, std::int64_t index) for each pixel of the path, box-relative, in no
  // particular order except that a pixel with two indices is visited in path order.
  template <typename Fn>
  void ForEachPixel(Fn&& fn) const;

  // Calls fn(row, first, last) for each row the outline reaches, with the first and last
  // column of the outline on that row (both included), each row once.
  template <typename Fn>
  void ForEachRowSpan(Fn&& fn) const;

 private:
  RoundedShape shape_;
  std::int64_t steps_ = 0;
  EllipseStep first_;
  EllipseStep last_;
  EllipseStep beyond_;         // where the walk stopped, past its last step
  std::int64_t top_run_ = 0;   // pixels between the upper quarters (-1: they share one)
  std::int64_t side_run_ = 0;  // pixels between the left (or right) quarters
  std::int64_t length_ = 0;
  BoxL window_;
};

// Strokes an outline with a cosmetic pen (widths 0 and 1) under the DC's mix mode, the dash
// phase following the path index.
void StrokeCosmeticOutline(DeviceContext& dc, const RoundedOutline& outline, PointL origin);

// A rounded figure placed on the device: its shape and the device position of its box's
// top-left pixel.
struct PlacedShape {
  RoundedShape shape;
  PointL origin;
  [[nodiscard]] std::int64_t width() const { return shape.corner_width + shape.stretch_x; }
  [[nodiscard]] std::int64_t height() const { return shape.corner_height + shape.stretch_y; }
};

// A row of a filled figure: device columns first to last, both included; empty when
// first > last.
struct RowSpan {
  std::int64_t first = 1;
  std::int64_t last = 0;
};

// The rows a figure fills (the outline included) for device rows [row_lo, row_hi), indexed from
// row_lo. Corners of two pixels or less fill the whole box.
[[nodiscard]] std::vector<RowSpan> FilledRows(const PlacedShape& figure, std::int64_t row_lo,
                                              std::int64_t row_hi);

// Collects a closed or open path, leaving out the inner points of each stretch that stays on
// one outer side of `window`: the straight line between the stretch's ends stays on that side
// too, and a closed loop drawn wholly beyond the window adds crossings in pairs to every row,
// so neither a fill nor a stroke that cannot reach the window from there changes inside it.
// Consecutive repeats are left out as well.
class OutsideStretches {
 public:
  explicit OutsideStretches(const BoxL& window) : window_(window) {}
  void Add(Point p) {
    // Most points of a figure worth drawing lie inside the window, and are kept as they come.
    if (p.x >= window_.left && p.x < window_.right && p.y >= window_.top && p.y < window_.bottom &&
        (path_.empty() || path_.back() != p)) {
      path_.push_back(p);
      run_sides_ = 0;
      run_has_end_ = false;
      return;
    }
    AddOutside(p);
  }
  [[nodiscard]] std::vector<Point> Take() { return std::move(path_); }

 private:
  void AddOutside(Point p);
  BoxL window_;
  std::vector<Point> path_;
  unsigned run_sides_ = 0;  // the outer sides all points of the current stretch lie on
  bool run_has_end_ = false;
};

// The outline's pixels in path order, in device coordinates, for any shape of at least one
// pixel each way (thin shapes included, as Arc, Pie and Chord walk them).
// Pixels outside `window` (box-relative) are left out but for the ends of each stretch that
// stays on one side of it, so that the path costs nothing beyond the visible part; the polygon
// through the path fills and strokes the same pixels inside the window.
[[nodiscard]] std::vector<Point> OutlinePath(const RoundedShape& shape, PointL origin,
                                             const BoxL& window = {});

// The box a figure is drawn in: for a geometric inside-frame pen, the box shrunk so that the
// stroke stays inside it; otherwise the box itself.
[[nodiscard]] Rect InsideFrameBox(const Rect& box, const Pen& pen);

// Whether a geometric inside-frame pen is at least as wide as the box, across or down. GDI then
// draws Ellipse and RoundRect as Rectangle does, whose stroke reaches beyond such a box.
[[nodiscard]] bool InsideFramePenCoversBox(const Rect& box, const Pen& pen);

// For the time a curved figure is drawn: the box it is drawn in (InsideFrameBox), with a
// geometric inside-frame pen drawing solid meanwhile; the pen comes back at the end of the scope.
class InsideFrameScope {
 public:
  InsideFrameScope(DcState& state, const Rect& corners);
  ~InsideFrameScope() { state_.pen = pen_; }
  InsideFrameScope(const InsideFrameScope&) = delete;
  InsideFrameScope& operator=(const InsideFrameScope&) = delete;
  [[nodiscard]] const Rect& box() const { return box_; }

 private:
  DcState& state_;
  Pen pen_;
  Rect box_;
};

// Whether nothing of a figure in `box` (normalised) can show: the box, grown by the pen's reach
// around it, misses the clip. Then a figure need not be walked at all.
[[nodiscard]] bool FigureMissesClip(const DeviceContext& dc, const Rect& box);

// Draws a rounded figure with a geometric pen (width 2 or more).
void DrawWideRoundedFigure(DeviceContext& dc, const PlacedShape& figure);

// Draws a figure too large to walk: the brush rows and a one-pixel outline in the pen colour
// from the curve through the pixel centres, for the visible rows only. Dash styles and pen
// widths are not applied, and pixels can differ from GDI's by one along the curve.
void DrawLargeRoundedFigure(DeviceContext& dc, const PlacedShape& figure);

// Draws a whole rounded figure the way Ellipse and RoundRect do: the inside with the brush, then
// the outline with the pen, an inside-frame pen keeping a wide stroke inside the box.
void DrawRoundedFigure(DeviceContext& dc, const PlacedShape& figure);

template <typename Fn>
void RoundedOutline::ForEachPixel(Fn&& fn) const {
  const std::int64_t n = steps_;
  const std::int64_t sx = shape_.stretch_x, sy = shape_.stretch_y;
  const std::int64_t r12 = top_run_, r23 = side_run_;
  const std::int64_t base2 = n + r12, base3 = 2 * n + r12 + r23;
  const std::int64_t base4 = 3 * n + 2 * r12 + r23;
  std::int64_t i = 0;
  for (EllipseWalk walk(shape_.corner_width, shape_.corner_height); !walk.Done();
       walk.Advance(), ++i) {
    const EllipseStep& s = walk.Current();
    fn(PointL{s.right + sx, s.upper}, i);
    // Where two quarters share a pixel, the later quarter leaves it out.
    if (!(r12 < 0 && i == n - 1)) fn(PointL{s.left, s.upper}, base2 + (n - 1 - i));
    if (!(r23 < 0 && i == 0)) fn(PointL{s.left, s.lower + sy}, base3 + i);
    if (!(r12 < 0 && i == n - 1) && !(r23 < 0 && i == 0))
      fn(PointL{s.right + sx, s.lower + sy}, base4 + (n - 1 - i));
  }
  // The straight runs: along the top leftwards, down the left side, along the bottom rightwards
  // and up the right side.
  // Only the part of a run inside the window is visited, so a long run costs no more than the
  // window's size.
  const std::int64_t xa = std::max<std::int64_t>(window_.left, last_.left + 1);
  const std::int64_t xb = std::min<std::int64_t>(window_.right, last_.right + sx);
  for (std::int64_t x = xa; x < xb; ++x) {
    fn(PointL{x, last_.upper}, n + (last_.right + sx - 1 - x));
    fn(PointL{x, last_.lower + sy}, 3 * n + r12 + r23 + (x - last_.left - 1));
  }
  const std::int64_t ya = std::max<std::int64_t>(window_.top, first_.upper + 1);
  const std::int64_t yb = std::min<std::int64_t>(window_.bottom, first_.lower + sy);
  for (std::int64_t y = ya; y < yb; ++y) {
    fn(PointL{first_.left, y}, 2 * n + r12 + (y - first_.upper - 1));
    fn(PointL{first_.right + sx, y}, 4 * n + 2 * r12 + r23 + (first_.lower + sy - 1 - y));
  }
}

template <typename Fn>
void RoundedOutline::ForEachRowSpan(Fn&& fn) const {
  const std::int64_t sx = shape_.stretch_x, sy = shape_.stretch_y;
  std::int64_t last_row = -1;
  for (EllipseWalk walk(shape_.corner_width, shape_.corner_height); !walk.Done(); walk.Advance()) {
    const EllipseStep& s = walk.Current();
    // Steps run outwards and the columns narrow, so the first step on a row is its widest.
    if (s.lower == last_row) continue;
    last_row = s.lower;
    fn(s.upper, s.left, s.right + sx);
    if (s.lower + sy != s.upper) fn(s.lower + sy, s.left, s.right + sx);
  }
  for (std::int64_t y = std::max<std::int64_t>(window_.top, first_.upper + 1),
                    end = std::min<std::int64_t>(window_.bottom, first_.lower + sy);
       y < end; ++y)
    fn(y, first_.left, first_.right + sx);
  // The walk ends when its columns cross. When that last move also steps a row outwards, GDI
  // fills the new row between the crossed columns, where the pen draws nothing.
  if (beyond_.upper < last_.upper && beyond_.left <= beyond_.right + sx) {
    fn(beyond_.upper, beyond_.left, beyond_.right + sx);
    fn(beyond_.lower + sy, beyond_.left, beyond_.right + sx);
  }
}

}  // namespace gdi::raster
