// Arc, Pie and Chord. GDI takes the pixels of the ellipse's one-pixel outline whose centres lie
// between the radials from the box centre through the start and end points, in the DC's arc
// direction, and draws them as a polyline (Arc), or as a polygon closed through the box centre
// (Pie) or straight back to the first pixel (Chord), with the current pen and brush.
#include <cmath>
#include <numbers>
#include <vector>

#include "dc.h"
#include "ellipse.h"

namespace gdi {
namespace {

enum class ArcClosure { kOpen, kPie, kChord };

constexpr double kTurn = 2 * std::numbers::pi;

double Wrap(double a) {
  a = std::fmod(a, kTurn);
  return a < 0 ? a + kTurn : a;
}

// The outline pixels from the start radial to the end radial, in drawing order.
std::vector<Point> ArcVertices(const Rect& box, Point start, Point end, bool clockwise) {
  const std::int64_t width = box.Width(), height = box.Height();
  const raster::PlacedShape figure{{width, height, 0, 0}, {box.left, box.top}};
  const std::vector<Point> path = raster::OutlinePath(raster::RoundedOutline(figure.shape),
                                                      figure.origin);
  // Radials start at the centre of the box's pixels, half a pixel above and left of the box's
  // own centre.
  const double cx = (double(box.left) + box.right - 1) / 2;
  const double cy = (double(box.top) + box.bottom - 1) / 2;
  // Angles counter-clockwise on the screen, where y grows downwards.
  auto angle = [&](double x, double y) { return std::atan2(cy - y, x - cx); };
  const double from = angle(start.x, start.y), to = angle(end.x, end.y);
  double span = Wrap(clockwise ? from - to : to - from);
  if (span == 0) span = kTurn;  // both radials alike: the whole ellipse
  const std::size_t n = path.size();
  std::vector<double> along(n);
  std::size_t first = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = angle(path[i].x, path[i].y);
    along[i] = Wrap(clockwise ? from - a : a - from);
    if (along[i] < along[first]) first = i;
  }
  std::vector<Point> vertices;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = clockwise ? (first + n - k) % n : (first + k) % n;
    if (along[i] >= span) break;
    vertices.push_back(path[i]);
  }
  return vertices;
}

void DrawArcFigure(DeviceContext& dc, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, Point start, Point end, ArcClosure closure) {
  const Rect box = Rect{left, top, right, bottom}.Normalized();
  if (box.Width() <= 2 || box.Height() <= 2) return;
  if (box.Width() > raster::kMaxWalkedDiameter || box.Height() > raster::kMaxWalkedDiameter)
    return;
  std::vector<Point> vertices =
      ArcVertices(box, start, end, dc.state().arc_direction == AD_CLOCKWISE);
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
