// Arc, Pie and Chord: a part of the ellipse's outline between the radials from the box centre
// through the start and end points, taken in the DC's arc direction. Pie closes it with two
// lines through the centre, Chord with one line from the end back to the start; both fill what
// they enclose with the brush first.
#include <cmath>
#include <numbers>
#include <vector>

#include "dc.h"
#include "ellipse.h"
#include "pen_style.h"
#include "wide_pen.h"

namespace gdi {
namespace {

enum class ArcClosure { kOpen, kPie, kChord };

// Which pixels of the ellipse lie on the arc, by the angle of their centres about the box centre.
class ArcSector {
 public:
  ArcSector(const Rect& box, Point start, Point end, int direction)
      : cx_((double(box.left) + box.right) / 2), cy_((double(box.top) + box.bottom) / 2),
        clockwise_(direction == AD_CLOCKWISE) {
    start_ = AngleOf(start.x, start.y);
    const double end_angle = AngleOf(end.x, end.y);
    span_ = Wrap(clockwise_ ? start_ - end_angle : end_angle - start_);
    if (span_ == 0) span_ = kTurn;  // start and end on one radial: the whole ellipse
  }

  // How far a pixel lies along the arc from its start, as an angle; above span() when off it.
  [[nodiscard]] double Along(std::int64_t x, std::int64_t y) const {
    const double a = AngleOf(double(x) + 0.5, double(y) + 0.5);
    return Wrap(clockwise_ ? start_ - a : a - start_);
  }
  [[nodiscard]] bool Contains(std::int64_t x, std::int64_t y) const { return Along(x, y) <= span_; }
  [[nodiscard]] double span() const { return span_; }
  // The point of the ellipse halfway along the arc, where its radial meets the curve.
  [[nodiscard]] double MidX(std::int64_t w, std::int64_t h) const { return cx_ + Mid(w, h) * std::cos(MidAngle()); }
  [[nodiscard]] double MidY(std::int64_t w, std::int64_t h) const { return cy_ - Mid(w, h) * std::sin(MidAngle()); }
  [[nodiscard]] double cx() const { return cx_; }
  [[nodiscard]] double cy() const { return cy_; }

 private:
  static constexpr double kTurn = 2 * std::numbers::pi;
  static double Wrap(double a) {
    a = std::fmod(a, kTurn);
    return a < 0 ? a + kTurn : a;
  }
  [[nodiscard]] double MidAngle() const { return clockwise_ ? start_ - span_ / 2 : start_ + span_ / 2; }
  [[nodiscard]] double Mid(std::int64_t w, std::int64_t h) const {
    const double c = std::cos(MidAngle()) / (double(w) / 2), s = std::sin(MidAngle()) / (double(h) / 2);
    return 1 / std::sqrt(c * c + s * s);
  }
  // Counter-clockwise on the screen, with y growing downwards.
  [[nodiscard]] double AngleOf(double x, double y) const { return std::atan2(cy_ - y, x - cx_); }

  double cx_, cy_;
  bool clockwise_;
  double start_ = 0;
  double span_ = 0;
};

struct ArcEnds {
  bool found = false;
  raster::PointL first;  // the arc's first pixel, device coordinates
  raster::PointL last;
  std::int64_t first_index = 0;
};

// The pixels of the arc at its two ends, walking the outline.
ArcEnds FindEnds(const raster::RoundedOutline& outline, raster::PointL origin,
                 const ArcSector& sector) {
  ArcEnds ends;
  double lo = 1e300, hi = -1;
  outline.ForEachPixel([&](raster::PointL p, std::int64_t index) {
    const raster::PointL d{origin.x + p.x, origin.y + p.y};
    const double along = sector.Along(d.x, d.y);
    if (along > sector.span()) return;
    ends.found = true;
    if (along < lo) lo = along, ends.first = d, ends.first_index = index;
    if (along > hi) hi = along, ends.last = d;
  });
  return ends;
}

void StrokeArc(DeviceContext& dc, const raster::RoundedOutline& outline,
               const raster::PlacedShape& figure, const ArcSector& sector, const ArcEnds& ends) {
  const Pen& pen = dc.state().pen;
  raster::PenPainter painter(dc);
  if (!raster::IsCosmetic(pen)) {
    // A wide pen: the ring pixels whose centres lie within the arc's angle.
    const std::int64_t low = pen.width / 2, high = (pen.width - 1) / 2;
    const raster::PlacedShape outer = figure.Grown(low, high);
    const raster::PlacedShape inner = figure.Grown(-(high + 1), -(low + 1));
    const Rect clip = dc.EffectiveClip().Bounds();
    const std::int64_t row_lo = std::max<std::int64_t>(clip.top, outer.origin.y);
    const std::int64_t row_hi =
        std::min<std::int64_t>(clip.bottom, outer.origin.y + outer.height());
    if (row_lo >= row_hi) return;
    const auto out_rows = raster::FilledRows(outer, row_lo, row_hi);
    const auto in_rows = raster::FilledRows(inner, row_lo, row_hi);
    for (std::size_t i = 0; i < out_rows.size(); ++i) {
      const std::int64_t y = row_lo + static_cast<std::int64_t>(i);
      const std::int64_t x0 = std::max<std::int64_t>(out_rows[i].first, clip.left);
      const std::int64_t x1 = std::min<std::int64_t>(out_rows[i].last, clip.right - 1);
      for (std::int64_t x = x0; x <= x1; ++x) {
        if (x >= in_rows[i].first && x <= in_rows[i].last) continue;
        if (sector.Contains(x, y)) painter.Plot(x, y);
      }
    }
    return;
  }
  const std::span<const std::int32_t> dashes = raster::DashLengths(pen.style);
  std::int64_t period = 0;
  for (std::int32_t d : dashes) period += d;
  const std::int64_t n = outline.length();
  const bool clockwise = dc.state().arc_direction == AD_CLOCKWISE;
  outline.ForEachPixel([&](raster::PointL p, std::int64_t index) {
    const std::int64_t x = figure.origin.x + p.x, y = figure.origin.y + p.y;
    if (!sector.Contains(x, y)) return;
    if (period == 0) {
      painter.Plot(x, y);
      return;
    }
    const std::int64_t steps =
        clockwise ? (ends.first_index - index + n) % n : (index - ends.first_index + n) % n;
    std::int64_t phase = steps % period;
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

// Fills the part of the ellipse a Pie or Chord encloses.
void FillClosed(DeviceContext& dc, const raster::PlacedShape& figure, const ArcSector& sector,
                const ArcEnds& ends, ArcClosure closure) {
  raster::BrushPainter brush(dc);
  if (brush.IsNull()) return;
  const Rect clip = dc.EffectiveClip().Bounds();
  const std::int64_t row_lo = std::max<std::int64_t>(clip.top, figure.origin.y);
  const std::int64_t row_hi =
      std::min<std::int64_t>(clip.bottom, figure.origin.y + figure.height());
  if (row_lo >= row_hi) return;
  const auto rows = raster::FilledRows(figure, row_lo, row_hi);
  // A chord keeps the side of the line from its last pixel to its first on which the arc runs.
  const double ax = double(ends.first.x), ay = double(ends.first.y);
  const double bx = double(ends.last.x), by = double(ends.last.y);
  auto side = [&](double x, double y) { return (bx - ax) * (y - ay) - (by - ay) * (x - ax); };
  const double arc_side = side(sector.MidX(figure.width(), figure.height()),
                               sector.MidY(figure.width(), figure.height()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::int64_t y = row_lo + static_cast<std::int64_t>(i);
    const std::int64_t x0 = std::max<std::int64_t>(rows[i].first, clip.left);
    const std::int64_t x1 = std::min<std::int64_t>(rows[i].last, clip.right - 1);
    std::int64_t run = -1;
    for (std::int64_t x = x0; x <= x1 + 1; ++x) {
      bool inside = false;
      if (x <= x1) {
        if (closure == ArcClosure::kPie) {
          inside = sector.span() >= 2 * std::numbers::pi || sector.Contains(x, y);
        } else {
          const double s = side(double(x), double(y));
          inside = s == 0 || (s < 0) == (arc_side < 0) || arc_side == 0;
        }
      }
      if (inside && run < 0) run = x;
      if (!inside && run >= 0) {
        brush.Span(y, run, x);
        run = -1;
      }
    }
  }
}

void DrawArcFigure(DeviceContext& dc, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, Point start, Point end, ArcClosure closure) {
  const Rect box = Rect{left, top, right, bottom}.Normalized();
  const std::int64_t width = box.Width(), height = box.Height();
  if (width <= 2 || height <= 2) return;
  if (width > raster::kMaxWalkedDiameter || height > raster::kMaxWalkedDiameter) return;
  const raster::PlacedShape figure{{width, height, 0, 0}, {box.left, box.top}};
  const raster::RoundedOutline outline(figure.shape);
  const ArcSector sector(box, start, end, dc.state().arc_direction);
  const ArcEnds ends = FindEnds(outline, figure.origin, sector);
  if (!ends.found) return;
  if (closure != ArcClosure::kOpen) FillClosed(dc, figure, sector, ends, closure);
  const Pen& pen = dc.state().pen;
  if (pen.style == PS_NULL) return;
  StrokeArc(dc, outline, figure, sector, ends);
  auto point = [](raster::PointL p) {
    return Point{static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
  };
  if (closure == ArcClosure::kPie) {
    const Point centre{static_cast<std::int32_t>(std::floor(sector.cx())),
                       static_cast<std::int32_t>(std::floor(sector.cy()))};
    const Point path[3] = {point(ends.last), centre, point(ends.first)};
    raster::DrawPenPath(dc, path, raster::PathEnd::kOpen);
  } else if (closure == ArcClosure::kChord) {
    const Point path[2] = {point(ends.last), point(ends.first)};
    raster::DrawPenPath(dc, path, raster::PathEnd::kOpen);
  }
}

}  // namespace

void DeviceContext::Arc(std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, std::int32_t xs, std::int32_t ys, std::int32_t xe,
                        std::int32_t ye) {
  DrawArcFigure(*this, left, top, right, bottom, {xs, ys}, {xe, ye}, ArcClosure::kOpen);
}

void DeviceContext::Pie(std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, std::int32_t xs, std::int32_t ys, std::int32_t xe,
                        std::int32_t ye) {
  DrawArcFigure(*this, left, top, right, bottom, {xs, ys}, {xe, ye}, ArcClosure::kPie);
}

void DeviceContext::Chord(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom, std::int32_t xs, std::int32_t ys, std::int32_t xe,
                          std::int32_t ye) {
  DrawArcFigure(*this, left, top, right, bottom, {xs, ys}, {xe, ye}, ArcClosure::kChord);
}

}  // namespace gdi
