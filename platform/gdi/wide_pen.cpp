#include "wide_pen.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <vector>

#include "ellipse.h"
#include "pen_dot.h"
#include "pen_style.h"
#include "polygon.h"
#include "quad_scan.h"
#include "raster.h"

namespace gdi::raster {
namespace {

// The offset of one long side of a segment's body from the centre line. Horizontal and vertical
// segments are rectangles of the pen's extent. On a slanted segment GDI moves the side that faces
// right a whole pixel beyond the truncated offset, even when the offset is a whole number, and
// rounds the other side to the nearest pixel, halves away from the line; the polygon rule then
// leaves out the right and bottom edges of the body.
PolygonVertex SideOffset(double nx, double ny) {
  const bool away = nx > 0 || (nx == 0 && ny > 0);
  if (nx == 0 || ny == 0) {
    auto round = [away](double v) {
      return static_cast<std::int64_t>(away ? std::ceil(v) : std::floor(v + 0.5));
    };
    return {round(nx), round(ny)};
  }
  auto round = [away](double v) {
    if (!away) return static_cast<std::int64_t>(std::round(v));
    const auto t = static_cast<std::int64_t>(std::trunc(v));
    return v > 0 ? t + 1 : t - 1;
  };
  return {round(nx), round(ny)};
}

// The quadrilateral between the two sides of a segment's body, or false for a segment of no
// length.
bool SegmentBody(Point a, Point b, std::int32_t width, PolygonVertex (&quad)[4]) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return false;
  const double half = width / 2.0;
  const double nx = -dy / length * half, ny = dx / length * half;
  const PolygonVertex s1 = SideOffset(nx, ny), s2 = SideOffset(-nx, -ny);
  quad[0] = {a.x + s1.x, a.y + s1.y};
  quad[1] = {b.x + s1.x, b.y + s1.y};
  quad[2] = {b.x + s2.x, b.y + s2.y};
  quad[3] = {a.x + s2.x, a.y + s2.y};
  return true;
}

// The reference: the body through the general polygon scan converter.
void AddSegmentBodyReference(const SpanSink& out, Point a, Point b, std::int32_t width,
                             const Rect& clip) {
  PolygonVertex quad[4];
  if (SegmentBody(a, b, width, quad)) ScanPolygon(quad, ALTERNATE, clip.top, clip.bottom, out);
}

// A step of a path between neighbouring pixels, across, down or diagonal.
bool IsUnitStep(Point a, Point b) {
  const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
  return (dx != 0 || dy != 0) && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
}

std::atomic<bool> g_fast_stroke{true};

}  // namespace

void SetFastStrokeEnabled(bool enabled) {
  g_fast_stroke.store(enabled, std::memory_order_relaxed);
}
bool FastStrokeEnabled() {
  return g_fast_stroke.load(std::memory_order_relaxed);
}

// For each step between neighbouring pixels (index (dy + 1) * 3 + dx + 1), the pixels of such a
// step's body that the dots at its two ends leave out, as spans (row, first, last) relative to
// the step's start: the whole difference the body makes to the stroke, usually a few pixels at
// its corners or none. Found once per pen width by drawing both on a small grid; not known for
// wide pens, whose bodies are scanned.
constexpr std::int32_t kMaxCheckedStepWidth = 64;
struct StepExtra {
  std::int64_t y, x0, x1;
};
struct StepExtras {
  bool known = false;
  std::array<std::vector<StepExtra>, 9> spans;
};

StepExtras FindStepExtras(const PenDot& dot, std::int32_t width) {
  StepExtras extras;
  if (width > kMaxCheckedStepWidth) return extras;
  const std::int64_t reach = width + 2, side = 2 * reach + 1;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      std::vector<std::uint8_t> grid(static_cast<std::size_t>(side * side), 0);
      const auto mark = [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
        for (std::int64_t x = x0; x < x1; ++x)
          grid[static_cast<std::size_t>((y + reach) * side + x + reach)] = 1;
      };
      dot.AddAt(mark, 0, 0, -reach, reach + 1);
      dot.AddAt(mark, dx, dy, -reach, reach + 1);
      PolygonVertex quad[4];
      if (!SegmentBody({0, 0}, {dx, dy}, width, quad)) continue;
      std::vector<StepExtra>& out = extras.spans[static_cast<std::size_t>((dy + 1) * 3 + dx + 1)];
      bool fits = true;
      ScanQuad(quad, -reach, reach + 1, [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
        for (std::int64_t x = x0; x < x1; ++x) {
          if (x < -reach || x > reach) {
            fits = false;
            continue;
          }
          if (grid[static_cast<std::size_t>((y + reach) * side + x + reach)] != 0) continue;
          if (!out.empty() && out.back().y == y && out.back().x1 == x)
            ++out.back().x1;
          else
            out.push_back({y, x, x + 1});
        }
      });
      if (!fits) return StepExtras{};
    }
  }
  extras.known = true;
  return extras;
}

// The answers for the pen widths met so far on this thread.
const StepExtras& StepExtrasFor(const PenDot& dot, std::int32_t width) {
  thread_local std::vector<std::pair<std::int32_t, StepExtras>> known;
  for (const auto& [w, extras] : known)
    if (w == width) return extras;
  if (known.size() >= 16) known.erase(known.begin());
  known.emplace_back(width, FindStepExtras(dot, width));
  return known.back().second;
}

using StrokeSpan = std::pair<std::int64_t, std::int64_t>;
using StrokeRows = std::vector<std::vector<StrokeSpan>>;

// The row table of the last stroke drawn on this thread, kept with its memory, so that the next
// stroke allocates nothing and faults in no fresh pages. Tables of very many rows are not kept.
constexpr std::size_t kMaxKeptRows = std::size_t{1} << 14;
thread_local StrokeRows t_kept_rows;

// The stroke's spans by row, for the rows of the clip that the paths reach. A span that touches
// the row's latest one is joined to it at once: along a path most pieces do, so a row keeps a
// handful of spans however many pieces land on it.
struct StrokeArea::Impl {
  using Span = StrokeSpan;
  Impl(const Rect& clip_rect, std::int32_t pen_width)
      : clip(clip_rect), width(pen_width), dot(pen_width), rows(std::move(t_kept_rows)) {
    t_kept_rows.clear();
  }
  ~Impl() {
    for (std::size_t i = 0; i < used; ++i) rows[i].clear();
    if (rows.size() <= kMaxKeptRows && t_kept_rows.empty()) t_kept_rows = std::move(rows);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  Rect clip;
  std::int32_t width;
  PenDot dot;
  std::int64_t base = 0;  // the row of rows[0]
  StrokeRows rows;        // rows beyond `used` are empty and keep their memory
  std::size_t used = 0;
  bool merged = true;
  std::uint64_t pieces = 0;
  std::vector<DotRun> runs;  // room for AddDots

  // Makes room for rows [top, bottom) within the clip.
  void Reserve(std::int64_t top, std::int64_t bottom) {
    top = std::max<std::int64_t>(top, clip.top);
    bottom = std::min<std::int64_t>(bottom, clip.bottom);
    if (top >= bottom) return;
    if (used == 0) base = top;
    if (top < base) {
      rows.insert(rows.begin(), static_cast<std::size_t>(base - top), {});
      used += static_cast<std::size_t>(base - top);
      base = top;
    }
    const auto needed = static_cast<std::size_t>(bottom - base);
    if (needed > used) {
      if (rows.size() < needed) rows.resize(needed);
      used = needed;
    }
  }

  std::vector<Span>* RowAt(std::int64_t y) {
    if (y < base || y >= base + static_cast<std::int64_t>(used)) return nullptr;
    return &rows[static_cast<std::size_t>(y - base)];
  }

  void Add(std::int64_t y, std::int64_t x0, std::int64_t x1) {
    ++pieces;
    if (y < clip.top || y >= clip.bottom) return;
    x0 = std::max<std::int64_t>(x0, clip.left);
    x1 = std::min<std::int64_t>(x1, clip.right);
    if (x0 >= x1) return;
    std::vector<Span>* row = RowAt(y);
    if (!row) {
      Reserve(y, y + 1);
      row = RowAt(y);
    }
    if (!row->empty() && x0 <= row->back().second && x1 >= row->back().first) {
      row->back().first = std::min(row->back().first, x0);
      row->back().second = std::max(row->back().second, x1);
      return;
    }
    row->push_back({x0, x1});
    if (row->size() > 1) merged = false;
  }

  // Sorts each row and joins touching spans, so that every pixel appears once.
  void Merge() {
    if (merged) return;
    for (std::size_t i = 0; i < used; ++i) {
      std::vector<Span>& spans = rows[i];
      if (spans.size() < 2) continue;
      // An outline's row usually holds its two sides, added left one first or right one first.
      if (spans.size() == 2 && spans[0].first > spans[1].first) std::swap(spans[0], spans[1]);
      if (spans.size() > 2) std::sort(spans.begin(), spans.end());
      std::size_t out = 0;
      for (const auto& span : spans) {
        if (out > 0 && span.first <= spans[out - 1].second)
          spans[out - 1].second = std::max(spans[out - 1].second, span.second);
        else
          spans[out++] = span;
      }
      spans.resize(out);
    }
    merged = true;
  }

  // The bodies of a path's segments. A step between neighbouring pixels adds what its body has
  // beyond the dots at its ends, which every vertex has. Otherwise a straight run of such steps
  // in one direction, as a curve's outline has, is one body: the bodies of its steps tile it.
  void AddBodies(std::span<const Point> points, PathEnd end) {
    const auto add = [this](std::int64_t y, std::int64_t x0, std::int64_t x1) { Add(y, x0, x1); };
    const StepExtras& extras = StepExtrasFor(dot, width);
    const std::size_t n = points.size();
    const std::size_t segments = end == PathEnd::kClosed && n > 2 ? n : n - 1;
    std::size_t i = 0;
    while (i < segments) {
      const Point a = points[i];
      Point b = points[(i + 1) % n];
      std::size_t j = i + 1;
      if (IsUnitStep(a, b)) {
        const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
        if (extras.known) {
          for (const StepExtra& e : extras.spans[static_cast<std::size_t>((dy + 1) * 3 + dx + 1)])
            Add(a.y + e.y, a.x + e.x0, a.x + e.x1);
          i = j;
          continue;
        }
        while (j < segments) {
          const Point c = points[(j + 1) % n];
          if (std::int64_t{c.x} - b.x != dx || std::int64_t{c.y} - b.y != dy) break;
          b = c;
          ++j;
        }
      }
      PolygonVertex quad[4];
      if (SegmentBody(a, b, width, quad)) ScanQuad(quad, clip.top, clip.bottom, add);
      i = j;
    }
  }
};

StrokeArea::StrokeArea(const Rect& clip, std::int32_t width)
    : impl_(std::make_unique<Impl>(clip, width)) {}

StrokeArea::~StrokeArea() = default;

void StrokeArea::AddPath(std::span<const Point> points, PathEnd end) {
  if (points.empty()) return;
  Impl& impl = *impl_;
  const Rect& clip = impl.clip;
  std::int64_t top = INT64_MAX, bottom = INT64_MIN;
  for (const Point& p : points) {
    top = std::min<std::int64_t>(top, p.y);
    bottom = std::max<std::int64_t>(bottom, p.y);
  }
  // A body's side and a dot reach at most the pen's width beyond the path.
  impl.Reserve(top - impl.width - 2, bottom + impl.width + 3);
  // Pieces of the stroke outside the clip rectangle are dropped as they are added.
  const auto add = [&impl](std::int64_t y, std::int64_t x0, std::int64_t x1) {
    impl.Add(y, x0, x1);
  };
  if (FastStrokeEnabled()) {
    AddDots(impl.dot, points, clip.top, clip.bottom, impl.runs, add);
    impl.AddBodies(points, end);
    return;
  }
  for (const Point& p : points) impl.dot.AddAt(add, p.x, p.y, clip.top, clip.bottom);
  const SpanSink sink = add;
  for (std::size_t i = 1; i < points.size(); ++i)
    AddSegmentBodyReference(sink, points[i - 1], points[i], impl.width, clip);
  if (end == PathEnd::kClosed && points.size() > 2)
    AddSegmentBodyReference(sink, points.back(), points.front(), impl.width, clip);
}

void StrokeArea::ForEachUncovered(std::int64_t y, std::int64_t x0, std::int64_t x1,
                                  const std::function<void(std::int64_t, std::int64_t)>& fn) {
  impl_->Merge();
  if (const std::vector<Impl::Span>* spans = impl_->RowAt(y)) {
    for (const auto& [s0, s1] : *spans) {
      if (s1 <= x0) continue;
      if (s0 >= x1) break;
      if (s0 > x0) fn(x0, s0);
      x0 = std::max(x0, s1);
    }
  }
  if (x0 < x1) fn(x0, x1);
}

void StrokeArea::Paint(PenPainter& painter) {
  impl_->Merge();
  const std::size_t used = impl_->used;
  const auto paint = [&](std::size_t i, const Impl::Span& span) {
    painter.PlotRun(impl_->base + static_cast<std::int64_t>(i), span.first, span.second);
  };
  if (!FastStrokeEnabled()) {
    // The reference: row by row, left to right.
    for (std::size_t i = 0; i < used; ++i)
      for (const auto& span : impl_->rows[i]) paint(i, span);
    return;
  }
  // An outline leaves one or two runs on most rows, a whole row of the surface apart. Walking
  // down one side at a time is a constant stride, which the processor's prefetcher follows;
  // going back and forth between the two sides on every row defeats it and leaves every run
  // waiting for memory. So the first runs of all rows go top to bottom, then the last runs, then
  // whatever lies between them. The runs are disjoint, so the order changes no pixel.
  // The runs some rows ahead are asked for as well, for the rows whose runs the prefetcher has
  // not guessed.
  constexpr std::size_t kAhead = 8;
  const std::int64_t base = impl_->base;
  for (std::size_t i = 0; i < used; ++i) {
    if (i + kAhead < used && !impl_->rows[i + kAhead].empty())
      if (const Pixel* p = painter.PixelAddress(impl_->rows[i + kAhead].front().first,
                                                base + static_cast<std::int64_t>(i + kAhead)))
        __builtin_prefetch(p);
    if (!impl_->rows[i].empty()) paint(i, impl_->rows[i].front());
  }
  for (std::size_t i = 0; i < used; ++i) {
    if (i + kAhead < used && impl_->rows[i + kAhead].size() > 1)
      if (const Pixel* p = painter.PixelAddress(impl_->rows[i + kAhead].back().first,
                                                base + static_cast<std::int64_t>(i + kAhead)))
        __builtin_prefetch(p);
    if (impl_->rows[i].size() > 1) paint(i, impl_->rows[i].back());
  }
  for (std::size_t i = 0; i < used; ++i) {
    const std::vector<Impl::Span>& spans = impl_->rows[i];
    for (std::size_t k = 1; k + 1 < spans.size(); ++k) paint(i, spans[k]);
  }
}

std::uint64_t StrokeArea::pieces() const {
  return impl_->pieces;
}

PenExtent PenExtentOf(const Pen& pen) {
  if (IsCosmetic(pen)) return {};
  const std::int32_t width = StrokeWidth(pen);
  return {-(width / 2), (width - 1) / 2};
}

void DrawPenPath(DeviceContext& dc, std::span<const Point> points, PathEnd end) {
  const Pen& pen = dc.state().pen;
  if (pen.style == PS_NULL || points.empty()) return;
  if (!IsCosmetic(pen)) {
    StrokeArea stroke(dc.EffectiveClip().Bounds(), StrokeWidth(pen));
    stroke.AddPath(points, end);
    PenPainter painter(dc);
    stroke.Paint(painter);
    dc.work().spans += stroke.pieces();
    return;
  }
  PenPainter painter(dc);
  StyledLine line(painter, pen.style, dc.EffectiveClip().Bounds());
  for (std::size_t i = 1; i < points.size(); ++i) line.Segment(points[i - 1], points[i]);
  if (end == PathEnd::kClosed) line.Segment(points.back(), points.front());
}

void DrawRectangleOutline(DeviceContext& dc, std::int64_t l, std::int64_t t, std::int64_t r,
                          std::int64_t b) {
  // An inside-frame pen can move a side up to half its width beyond the 32-bit range. The sides
  // are axis-aligned and a stroke reaches at most 2^30 pixels, so a side held at the range's end
  // still leaves the surface untouched, where a wrapped one would sweep across it.
  auto p = [](std::int64_t x, std::int64_t y) {
    return Point{static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX)),
                 static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX))};
  };
  const Point path[4] = {p(r, t), p(l, t), p(l, b), p(r, b)};
  DrawPenPath(dc, path, PathEnd::kClosed);
}

}  // namespace gdi::raster
