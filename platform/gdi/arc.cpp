// Arc, Pie and Chord. GDI takes the pixels of the ellipse's one-pixel outline whose centres lie
// between the radials from the box centre through the start and end points, in the DC's arc
// direction, and draws them as a polyline (Arc), or as a polygon closed through the box centre
// (Pie) or straight back to the first pixel (Chord), with the current pen and brush.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "dc.h"
#include "ellipse.h"
#include "pen_style.h"

namespace gdi {
namespace {

enum class ArcClosure { kOpen, kPie, kChord };

// Directions compared exactly, by half-plane and cross product, with y growing upwards. A
// direction may be moved by (ex, ey) times an infinitesimal and upwards by fy times its square,
// which decide only between directions that are otherwise the same.
struct Direction {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t ex = 0;
  std::int64_t ey = 0;
  std::int64_t fy = 0;
};

// The sign of a0 + a1 e + a2 e^2 for an infinitesimal e > 0.
int SignOf(__int128 a0, __int128 a1, __int128 a2) {
  const __int128 a = a0 != 0 ? a0 : a1 != 0 ? a1 : a2;
  return a > 0 ? 1 : a < 0 ? -1 : 0;
}

// Products of two 64-bit coordinates.
__int128 Mul(std::int64_t a, std::int64_t b) {
  return __int128{a} * b;
}

int CrossSign(const Direction& a, const Direction& b) {
  return SignOf(Mul(a.x, b.y) - Mul(a.y, b.x),
                Mul(a.x, b.ey) + Mul(a.ex, b.y) - Mul(a.y, b.ex) - Mul(a.ey, b.x),
                Mul(a.x, b.fy) - Mul(a.fy, b.x) + Mul(a.ex, b.ey) - Mul(a.ey, b.ex));
}
int DotSign(const Direction& a, const Direction& b) {
  return SignOf(Mul(a.x, b.x) + Mul(a.y, b.y),
                Mul(a.x, b.ex) + Mul(a.ex, b.x) + Mul(a.y, b.ey) + Mul(a.ey, b.y),
                Mul(a.y, b.fy) + Mul(a.fy, b.y) + Mul(a.ex, b.ex) + Mul(a.ey, b.ey));
}

// Orders directions by their counter-clockwise angle from `from`; a direction along `from`
// itself comes first when `along_first` is set and last otherwise.
class AngleFrom {
 public:
  AngleFrom(Direction from, bool along_first) : from_(from), along_first_(along_first) {}
  [[nodiscard]] bool Less(Direction a, Direction b) const {
    const int ha = Half(a), hb = Half(b);
    if (ha != hb) return ha < hb;
    if (ha == 0 || ha == 3) return false;  // both exactly along `from`
    return CrossSign(a, b) > 0;
  }
  [[nodiscard]] bool Same(Direction a, Direction b) const { return !Less(a, b) && !Less(b, a); }

 private:
  // 0: along `from` (when it comes first), 1: less than half a turn, 2: the rest, 3: along
  // `from` (when it comes last).
  [[nodiscard]] int Half(Direction d) const {
    const int c = CrossSign(from_, d);
    if (c == 0 && DotSign(from_, d) > 0) return along_first_ ? 0 : 3;
    return c > 0 ? 1 : 2;
  }
  Direction from_;
  bool along_first_;
};

// The index of the pixel that comes first from a radial, by the least angle from it; of equal
// angles (neighbouring pixels on one radial), the earliest on the path.
std::size_t FirstFrom(const std::vector<Direction>& dirs, const AngleFrom& cmp) {
  const std::size_t n = dirs.size();
  std::size_t best = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (cmp.Less(dirs[i], dirs[best])) best = i;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t next = (best + n - 1) % n;
    if (!cmp.Same(dirs[next], dirs[best])) break;
    best = next;
  }
  return best;
}

// The outline pixels from the start radial to the end radial, in drawing order, for a box at
// least three pixels each way. Angles are
// taken about the middle of the box (rounded down) for the radials, and for each pixel about
// the middle of its own half of the box, so that the two halves of an even-sized ellipse are
// mirror images. Which of two pixels on a radial counts as inside depends on the side of the
// box the radial points to.
std::vector<Point> ArcVertices(const Rect& box, Point start, Point end, bool clockwise) {
  const std::int64_t width = box.Width(), height = box.Height();
  const raster::PlacedShape figure{{width, height, 0, 0}, {box.left, box.top}};
  std::vector<Point> path = raster::OutlinePath(figure.shape, figure.origin);
  const std::size_t n = path.size();
  if (n == 0) return path;
  // Clockwise is counter-clockwise in the mirror image, walked backwards.
  const std::int64_t flip = clockwise ? 1 : -1;
  if (clockwise) std::reverse(path.begin(), path.end());
  std::vector<Direction> dirs(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t x = path[i].x - std::int64_t{box.left},
                       y = path[i].y - std::int64_t{box.top};
    const std::int64_t rx = x >= width / 2 ? x - width / 2 : x - (width - 1) / 2;
    const std::int64_t ry = y >= height / 2 ? y - height / 2 : y - (height - 1) / 2;
    // On an even-height ellipse two pixels lie on the radial pointing right; GDI counts the
    // upper one as lying just above it, closer to it than any other radial.
    const std::int64_t lift = (height % 2 == 0 && ry == 0 && rx > 0 && y < height / 2) ? 1 : 0;
    dirs[i] = {2 * rx, flip * 2 * ry};
    dirs[i].fy = -flip * lift;
    // A middle pixel of an even-sized box lies just off the middle towards its own half.
    if (rx == 0 && ry == 0) {
      if (width % 2 == 0) dirs[i].ex = x < width / 2 ? -1 : 1;
      if (height % 2 == 0) dirs[i].ey = -flip * (y < height / 2 ? 1 : -1);
    }
  }
  const std::int64_t cx = std::int64_t{box.left} + width / 2,
                     cy = std::int64_t{box.top} + height / 2;
  auto radial = [&](Point p) {
    Direction d{2 * (p.x - cx), flip * 2 * (p.y - cy)};
    if (d.x == 0 && d.y == 0) d.x = 1;
    return d;
  };
  const std::int64_t sdy = start.y - cy, edx = end.x - cx, edy = end.y - cy;
  // Whether a pixel exactly on a radial belongs to the arc depends on where the radial points
  // (as the oracle shows it): for the start, into the upper half or straight left, or straight
  // right on an odd number of rows (counter-clockwise), into the lower half or along the
  // horizontal (clockwise); for the end, into the lower half or straight right (counter-
  // clockwise), into the upper half, or straight right on an odd number of rows (clockwise). An
  // end point at the centre counts as pointing straight right.
  const std::int64_t sdx = start.x - cx;
  const bool odd_rows = height % 2 == 1;
  const bool start_inclusive =
      clockwise ? sdy >= 0 : (sdy < 0 || (sdy == 0 && (sdx < 0 || odd_rows)));
  const bool end_inclusive = clockwise ? (edy < 0 || (edy == 0 && edx >= 0 && odd_rows))
                                       : (edy > 0 || (edy == 0 && edx >= 0));
  const Direction from = radial(start), to = radial(end);
  const std::size_t first = FirstFrom(dirs, AngleFrom(from, start_inclusive));
  // The last pixel is the first one met going backwards from the end radial.
  std::vector<Direction> mirrored(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Direction& d = dirs[n - 1 - i];
    mirrored[i] = {d.x, -d.y, d.ex, -d.ey, -d.fy};
  }
  const std::size_t last_mirrored = FirstFrom(mirrored, AngleFrom({to.x, -to.y}, end_inclusive));
  const std::size_t last = n - 1 - last_mirrored;
  // Start and end along one radial make a full turn; when the pixels on that radial both start
  // and end it, the turn comes back to them.
  std::size_t count = (last + n - first) % n + 1;
  if (CrossSign(from, to) == 0 && DotSign(from, to) > 0) {
    bool all_on_radial = true;
    for (std::size_t k = 0; k < count && all_on_radial; ++k) {
      const Direction& d = dirs[(first + k) % n];
      all_on_radial = CrossSign(from, d) == 0 && DotSign(from, d) > 0;
    }
    if (all_on_radial) count += n;
  }
  std::vector<Point> vertices;
  vertices.reserve(count);
  for (std::size_t k = 0; k < count; ++k) vertices.push_back(path[(first + k) % n]);
  return vertices;
}

// The arc of a box at most two pixels high or wide. Its outline is the one or two middle rows
// (a taller box one or two pixels wide shrinks to them), walked counter-clockwise from the right
// end of the upper row to its left end and back along the lower row. GDI orders these pixels
// not by their own angles but by the side of the middle column they lie on: the upper row's
// right half lies just past 0 degrees and its middle pixel just past 90, both rows' left halves
// just past 180, the lower row's middle pixel just before 270 and its right half just before
// 360. The middle column is the right one of the two middle columns of an even width; on an odd
// width it is the middle one, which the left half ends with too (a one-pixel column is both).
// The arc runs from the first pixel at or after the start radial's angle to the last one at or
// before the end radial's, wrapping round past the end of the row walk, so start and end
// between the same two pixels make a full turn. A radial from the centre points right.
// Clockwise is the same in the mirror image. One row walked there and back can give the same
// pixel twice in a row (a dot, for a wide pen).
std::vector<Point> FlatArcVertices(const Rect& box, Point start, Point end, bool clockwise,
                                   const raster::BoxL& window) {
  const std::int64_t width = box.Width(), height = box.Height();
  const std::int64_t cx = std::int64_t{box.left} + width / 2,
                     cy = std::int64_t{box.top} + height / 2;
  // Upper and lower in the walking direction: the mirror image swaps them.
  std::int64_t upper = height % 2 == 0 ? cy - 1 : cy, lower = cy;
  if (clockwise) std::swap(upper, lower);
  const std::int64_t left = box.left, right = std::int64_t{box.right} - 1;
  const std::int64_t left_end = width % 2 == 1 ? cx : cx - 1;
  // The walk in six runs of pixels at one place of the turn each (see above), in that order.
  struct Run {
    std::int64_t y, from, to;  // from and to included; empty when they cross in the run's step
    std::int64_t step;
    [[nodiscard]] std::int64_t Size() const {
      return std::max<std::int64_t>(0, (to - from) * step + 1);
    }
  };
  const Run runs[6] = {{upper, right, cx + 1, -1}, {upper, cx, cx, 1}, {upper, left_end, left, -1},
                       {lower, left, left_end, 1}, {lower, cx, cx, 1}, {lower, cx + 1, right, 1}};
  // Where a radial falls among the runs: 0 straight right (or from the centre), 1 up to 90
  // degrees, 2 up to 180, 3 short of 270, 4 from 270 on.
  auto place = [&](Point p) {
    const std::int64_t dx = p.x - cx;
    const std::int64_t up = clockwise ? p.y - cy : cy - p.y;
    if (up == 0 && dx >= 0) return 0;
    if (up >= 0) return dx >= 0 ? 1 : 2;
    return dx < 0 ? 3 : 4;
  };
  static constexpr int kFirstRun[5] = {0, 1, 2, 4, 5};  // the first run at or after
  static constexpr int kLastRun[5] = {-1, 0, 1, 3, 4};  // the last run at or before
  const int first_run = kFirstRun[place(start)], last_run = kLastRun[place(end)];
  std::int64_t before_first = 0, through_last = 0;  // pixels of the walk before and through them
  for (int r = 0; r < 6; ++r) {
    if (r < first_run) before_first += runs[r].Size();
    if (r <= last_run) through_last += runs[r].Size();
  }
  // The runs in drawing order: straight through, or on past the walk's end and round again
  // (which makes a full turn when no pixel lies between the end and the start).
  std::vector<int> order;
  if (through_last > before_first) {
    for (int r = first_run; r <= last_run; ++r) order.push_back(r);
  } else {
    for (int r = first_run; r < 6; ++r) order.push_back(r);
    for (int r = 0; r <= last_run; ++r) order.push_back(r);
  }
  // A run keeps its pixels inside the window; outside it only its ends, which leaves the same
  // straight line, so that a box of any width costs only its visible part.
  std::vector<Point> vertices;
  auto put = [&](std::int64_t x, std::int64_t y) {
    vertices.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
  };
  for (const int r : order) {
    const Run& run = runs[r];
    const std::int64_t n = run.Size();
    if (n == 0) continue;
    put(run.from, run.y);
    if (n > 2 && run.y >= window.top && run.y < window.bottom) {
      const std::int64_t lo = std::max(std::min(run.from, run.to) + 1, window.left);
      const std::int64_t hi = std::min(std::max(run.from, run.to) - 1, window.right - 1);
      if (run.step > 0)
        for (std::int64_t x = lo; x <= hi; ++x) put(x, run.y);
      else
        for (std::int64_t x = hi; x >= lo; --x) put(x, run.y);
    }
    if (n > 1) put(run.to, run.y);
  }
  return vertices;
}

// The arc of a box too large to walk, from the curve through the pixel centres: sampled finely
// enough that no chord strays a quarter pixel from the curve where it can show, and in strides
// as long as the distance to the window around the clip where it cannot, so that the cost stays
// that of the visible part. Pixels can differ from a walked arc by one along the curve.
std::vector<Point> LargeArcVertices(const Rect& box, Point start, Point end, bool clockwise,
                                    const raster::BoxL& window) {
  const double a = (double(box.right) - box.left - 1) / 2,
               b = (double(box.bottom) - box.top - 1) / 2;
  const double cx = box.left + a, cy = box.top + b;
  // Parameter angles counter-clockwise with y upwards; the radials meet the curve where the
  // direction (cos t / a, sin t / b) points along them.
  auto angle = [&](Point p) {
    const double dx = p.x - cx, dy = cy - p.y;
    return std::atan2(dy / std::max(b, 0.5), dx / std::max(a, 0.5));
  };
  constexpr double kTurn = 2 * 3.14159265358979323846;
  const double from = angle(start);
  double sweep = clockwise ? from - angle(end) : angle(end) - from;
  if (sweep <= 0) sweep += kTurn;
  const double radius = std::max({a, b, 1.0});
  const double fine = std::sqrt(2 / radius);
  auto at = [&](double t) {
    const double x = std::round(cx + a * std::cos(t)), y = std::round(cy - b * std::sin(t));
    return Point{static_cast<std::int32_t>(std::clamp(x, -2147483648.0, 2147483647.0)),
                 static_cast<std::int32_t>(std::clamp(y, -2147483648.0, 2147483647.0))};
  };
  raster::OutsideStretches path(window);
  const double direction = clockwise ? -1 : 1;
  for (double done = 0;;) {
    const Point p = at(from + direction * done);
    path.Add(p);
    if (done >= sweep) break;
    const double away = std::max({double(window.left) - p.x, p.x - double(window.right),
                                  double(window.top) - p.y, p.y - double(window.bottom), 0.0});
    done = std::min(sweep, done + std::max(fine, (away - 2) / radius));
  }
  return path.Take();
}

void DrawArcFigure(DeviceContext& dc, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, Point start, Point end, ArcClosure closure) {
  // An inside-frame pen shrinks the box as for Ellipse and then draws solid.
  const raster::InsideFrameScope scope(dc.state(), Rect{left, top, right, bottom});
  const Rect& box = scope.box();
  if (box.Width() < 1 || box.Height() < 1 || raster::FigureMissesClip(dc, box)) return;
  const bool clockwise = dc.state().arc_direction == AD_CLOCKWISE;
  const Rect clip = dc.EffectiveClip().Bounds();
  const std::int64_t margin = raster::IsCosmetic(dc.state().pen)
                                  ? 2
                                  : std::int64_t{raster::StrokeWidth(dc.state().pen)} + 2;
  const raster::BoxL window{clip.left - margin, clip.top - margin, clip.right + margin,
                            clip.bottom + margin};
  std::vector<Point> vertices;
  if (box.Width() <= 2 || box.Height() <= 2) {
    vertices = FlatArcVertices(box, start, end, clockwise, window);
  } else if (box.Width() > dc.largest_walked_figure() ||
             box.Height() > dc.largest_walked_figure()) {
    vertices = LargeArcVertices(box, start, end, clockwise, window);
  } else {
    vertices = ArcVertices(box, start, end, clockwise);
  }
  if (vertices.empty()) return;
  switch (closure) {
    case ArcClosure::kOpen:
      dc.Polyline(vertices);
      break;
    case ArcClosure::kPie:
      // The centre as integer division gives it, truncating toward zero.
      vertices.push_back({static_cast<std::int32_t>((std::int64_t{box.left} + box.right) / 2),
                          static_cast<std::int32_t>((std::int64_t{box.top} + box.bottom) / 2)});
      dc.Polygon(vertices);
      break;
    case ArcClosure::kChord:
      dc.Polygon(vertices);
      break;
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
