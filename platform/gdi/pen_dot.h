// The round dot a geometric pen leaves at every vertex of its path, and the dots of a whole path,
// with neighbouring vertices along a row or down a column joined.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "ellipse.h"
#include "types.h"

namespace gdi::raster {

// The round dot a geometric pen leaves at every vertex: the filled ellipse GDI draws in a box of
// the pen's width, placed so that it covers the pen's extent around the vertex.
// Pens up to this width get GDI's exact dot; the ellipse walk costs one step per row.
constexpr std::int32_t kMaxExactDot = 4096;

// The vertices of a path that lie on one row, from x_first to x_last.
struct DotRun {
  std::int64_t y, x_first, x_last;
};
// Which way a path that never turns back moves across as it goes down.
enum class StepSlope { kRightGoingDown, kLeftGoingDown };

class PenDot {
 public:
  explicit PenDot(std::int32_t width) : width_(width) {
    if (width <= 2 || width > kMaxExactDot) return;
    const RoundedOutline outline(RoundedShape{width, width, 0, 0});
    outline.ForEachRowSpan([&](std::int64_t row, std::int64_t first, std::int64_t last) {
      rows_.push_back({row, first, last + 1});
    });
    // In row order, so that a dot far above or below the clip costs nothing.
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.row < b.row; });
    FindPeak();
  }

  // Adds the dots of the vertices (x_first .. x_last, y), neighbours along one row: on each of
  // the dot's rows they join into one span.
  template <typename Sink>
  void AddAlongRow(Sink&& out, std::int64_t x_first, std::int64_t x_last, std::int64_t y,
                   std::int64_t first_row, std::int64_t last_row) const {
    if (rows_.empty()) {
      for (std::int64_t x = x_first; x <= x_last; ++x) AddAt(out, x, y, first_row, last_row);
      return;
    }
    const std::int64_t top = y - width_ / 2;
    const std::int64_t row0 = std::max<std::int64_t>(0, first_row - top);
    const std::int64_t row1 = std::min<std::int64_t>(width_, last_row - top);
    const auto below = [](const Row& r, std::int64_t row) { return r.row < row; };
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row0, below);
    for (; it != rows_.end() && it->row < row1; ++it)
      out(top + it->row, x_first - width_ / 2 + it->x0, x_last - width_ / 2 + it->x1);
  }

  // Whether AddAlongColumn may be used: the dot's rows widen to a peak and narrow after it,
  // each containing every row farther from the peak, and no row is missing.
  [[nodiscard]] bool Nested() const { return nested_; }

  // Adds the dots of the vertices (x, y_first .. y_last), neighbours down one column. As the
  // dot's rows are nested, a row of the surface gets the dot row nearest the peak that any of
  // the vertices puts on it.
  template <typename Sink>
  void AddAlongColumn(Sink&& out, std::int64_t x, std::int64_t y_first, std::int64_t y_last,
                      std::int64_t first_row, std::int64_t last_row) const {
    const std::int64_t half = width_ / 2;
    const std::int64_t top = std::max<std::int64_t>(y_first - half, first_row);
    const std::int64_t bottom = std::min<std::int64_t>(y_last - half + width_, last_row);
    for (std::int64_t row = top; row < bottom; ++row) {
      const std::int64_t lo = std::max<std::int64_t>(0, row - y_last + half);
      const std::int64_t hi = std::min<std::int64_t>(width_ - 1, row - y_first + half);
      const Row& r = rows_[static_cast<std::size_t>(std::clamp<std::int64_t>(peak_, lo, hi))];
      out(row, x - half + r.x0, x - half + r.x1);
    }
  }

  // Whether AddAlongSteps may be used: the rows are nested and each row reaches at least one
  // column past the start of the rows next to it, so that the dots of two vertices a step
  // apart share or touch a column on every row they both reach.
  [[nodiscard]] bool Chained() const { return chained_; }

  // Adds the dots of a path of steps between neighbouring pixels that never turns back across
  // or down, given as its runs of vertices on consecutive rows, top to bottom; `slope` says
  // whether the runs move right or left going down. A row of the surface is reached by the dots
  // of at most width consecutive runs; the dots of neighbouring runs join, so the row gets one
  // span, from the least left end to the greatest right end among them.
  template <typename Sink>
  void AddAlongSteps(Sink&& out, std::span<const DotRun> runs, StepSlope slope,
                     std::int64_t first_row, std::int64_t last_row) const {
    const std::int64_t half = width_ / 2, count = static_cast<std::int64_t>(runs.size());
    const std::int64_t y0 = runs.front().y;
    const std::int64_t top = std::max<std::int64_t>(y0 - half, first_row);
    const std::int64_t bottom = std::min<std::int64_t>(y0 + count - 1 - half + width_, last_row);
    const auto run_at = [&](std::int64_t j, std::int64_t r) -> const DotRun& {
      return runs[static_cast<std::size_t>(j - r)];
    };
    for (std::int64_t y = top; y < bottom; ++y) {
      // Run k puts its dot's row r = j - k on this row.
      const std::int64_t j = y - y0 + half;
      const std::int64_t r_first = std::max<std::int64_t>(0, j - (count - 1));
      const std::int64_t r_last = std::min<std::int64_t>(width_ - 1, j);
      // The runs and the dot's sides both move one way on one side of the dot's widest row:
      // going right down the path, the left end is least among the rows from the widest on and
      // the right end greatest among the rows up to it; going left, the other way round.
      const std::int64_t below = std::max(r_first, std::min(peak_, r_last));
      const std::int64_t above = std::min(r_last, std::max(peak_, r_first));
      const bool right = slope == StepSlope::kRightGoingDown;
      std::int64_t x0 = INT64_MAX, x1 = INT64_MIN;
      for (std::int64_t r = right ? below : r_first; r <= (right ? r_last : above); ++r)
        x0 = std::min(x0, run_at(j, r).x_first + rows_[static_cast<std::size_t>(r)].x0);
      for (std::int64_t r = right ? r_first : below; r <= (right ? above : r_last); ++r)
        x1 = std::max(x1, run_at(j, r).x_last + rows_[static_cast<std::size_t>(r)].x1);
      out(y, x0 - half, x1 - half);
    }
  }

  // Adds the dot around (x, y); only rows first_row to last_row (excluded) are visited.
  template <typename Sink>
  void AddAt(Sink&& out, std::int64_t x, std::int64_t y, std::int64_t first_row,
             std::int64_t last_row) const {
    const std::int64_t left = x - width_ / 2, top = y - width_ / 2;
    const std::int64_t row0 = std::max<std::int64_t>(0, first_row - top);
    const std::int64_t row1 = std::min<std::int64_t>(width_, last_row - top);
    if (width_ <= 2) {
      for (std::int64_t row = row0; row < row1; ++row) out(top + row, left, left + width_);
      return;
    }
    if (rows_.empty()) {
      // Beyond the sizes walked exactly a plain disc stands in for the ellipse, so that an
      // absurd pen width costs no more than the rows it covers on the surface.
      const double r = width_ / 2.0, c = (width_ - 1) / 2.0;
      for (std::int64_t row = row0; row < row1; ++row) {
        const double dy = row - c, half = std::sqrt(std::max(0.0, r * r - dy * dy));
        out(top + row, left + static_cast<std::int64_t>(std::ceil(c - half)),
            left + static_cast<std::int64_t>(std::floor(c + half)) + 1);
      }
      return;
    }
    const auto below = [](const Row& r, std::int64_t row) { return r.row < row; };
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row0, below);
    for (; it != rows_.end() && it->row < row1; ++it)
      out(top + it->row, left + it->x0, left + it->x1);
  }

 private:
  struct Row {
    std::int64_t row, x0, x1;
  };

  void FindPeak() {
    if (rows_.size() != static_cast<std::size_t>(width_)) return;
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].row != static_cast<std::int64_t>(i) || rows_[i].x0 >= rows_[i].x1) return;
    std::size_t peak = 0;
    for (std::size_t i = 1; i < rows_.size(); ++i)
      if (rows_[i].x1 - rows_[i].x0 > rows_[peak].x1 - rows_[peak].x0) peak = i;
    auto inside = [](const Row& inner, const Row& outer) {
      return outer.x0 <= inner.x0 && inner.x1 <= outer.x1;
    };
    for (std::size_t i = 0; i < peak; ++i)
      if (!inside(rows_[i], rows_[i + 1])) return;
    for (std::size_t i = peak; i + 1 < rows_.size(); ++i)
      if (!inside(rows_[i + 1], rows_[i])) return;
    peak_ = static_cast<std::int64_t>(peak);
    nested_ = true;
    chained_ = true;
    for (std::size_t i = 0; i + 1 < rows_.size(); ++i)
      if (rows_[i + 1].x0 + 1 > rows_[i].x1 || rows_[i].x0 + 1 > rows_[i + 1].x1) chained_ = false;
  }

  std::int32_t width_;
  std::vector<Row> rows_;
  std::int64_t peak_ = 0;
  bool nested_ = false;
  bool chained_ = false;
};

// The end of the stretch of a path from vertex i on that AddAlongSteps can take: steps between
// neighbouring pixels, every dx 0 or of one sign and every dy 0 or of one sign. i when the first
// step is no such step.
inline std::size_t MonotoneStepsEnd(std::span<const Point> points, std::size_t i) {
  std::int64_t sx = 0, sy = 0;
  std::size_t j = i;
  for (; j + 1 < points.size(); ++j) {
    const std::int64_t dx = std::int64_t{points[j + 1].x} - points[j].x;
    const std::int64_t dy = std::int64_t{points[j + 1].y} - points[j].y;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0)) break;
    if (dx != 0 && sx != 0 && dx != sx) break;
    if (dy != 0 && sy != 0 && dy != sy) break;
    if (dx != 0) sx = dx;
    if (dy != 0) sy = dy;
  }
  return j;
}

// The runs of vertices on one row of points[first .. last], a stretch MonotoneStepsEnd found,
// top to bottom, and the way they move.
inline StepSlope CollectRuns(std::span<const Point> points, std::size_t first, std::size_t last,
                             std::vector<DotRun>& runs) {
  runs.clear();
  for (std::size_t i = first; i <= last; ++i) {
    const std::int64_t x = points[i].x, y = points[i].y;
    if (!runs.empty() && runs.back().y == y) {
      runs.back().x_first = std::min(runs.back().x_first, x);
      runs.back().x_last = std::max(runs.back().x_last, x);
    } else {
      runs.push_back({y, x, x});
    }
  }
  if (runs.front().y > runs.back().y) std::reverse(runs.begin(), runs.end());
  // A stretch straight down or along one row is either.
  const std::int64_t dx = std::int64_t{points[last].x} - points[first].x;
  const std::int64_t dy = std::int64_t{points[last].y} - points[first].y;
  return (dx < 0) == (dy < 0) ? StepSlope::kRightGoingDown : StepSlope::kLeftGoingDown;
}

// Adds the dots at every vertex of a path. Where the dot allows it, each stretch of steps between
// neighbouring pixels that never turns back, as the quarters of a curve's outline are, gives one
// span per row; otherwise neighbouring vertices along a row or down a column are added together.
// runs is room for the work, kept by the caller.
template <typename Sink>
void AddDots(const PenDot& dot, std::span<const Point> points, std::int64_t first_row,
             std::int64_t last_row, std::vector<DotRun>& runs, Sink&& out) {
  const std::size_t n = points.size();
  std::size_t i = 0;
  while (i < n) {
    const Point a = points[i];
    std::size_t j = i;
    if (dot.Chained()) {
      j = MonotoneStepsEnd(points, i);
      if (j > i) {
        const StepSlope slope = CollectRuns(points, i, j, runs);
        dot.AddAlongSteps(out, runs, slope, first_row, last_row);
        i = j + 1;
        continue;
      }
    }
    if (i + 1 < n) {
      const std::int64_t dx = std::int64_t{points[i + 1].x} - a.x;
      const std::int64_t dy = std::int64_t{points[i + 1].y} - a.y;
      const bool along_row = dy == 0 && (dx == 1 || dx == -1);
      const bool along_column = dot.Nested() && dx == 0 && (dy == 1 || dy == -1);
      if (along_row || along_column) {
        while (j + 1 < n && std::int64_t{points[j + 1].x} - points[j].x == dx &&
               std::int64_t{points[j + 1].y} - points[j].y == dy)
          ++j;
        const Point b = points[j];
        if (along_row)
          dot.AddAlongRow(out, std::min(a.x, b.x), std::max(a.x, b.x), a.y, first_row, last_row);
        else
          dot.AddAlongColumn(out, a.x, std::min(a.y, b.y), std::max(a.y, b.y), first_row, last_row);
        i = j + 1;
        continue;
      }
    }
    dot.AddAt(out, a.x, a.y, first_row, last_row);
    ++i;
  }
}

}  // namespace gdi::raster
