// The scan conversion of one quadrilateral (the body of a wide pen's segment) without any
// allocation: the same pixels as ScanPolygon gives for it under ALTERNATE, row by row, each edge
// stepped from row to row instead of divided anew.
#pragma once

#include <algorithm>
#include <cstdint>

#include "polygon.h"

namespace gdi::raster {

// Calls out(y, x0, x1) for the spans of rows first_row to last_row (excluded), top to bottom.
template <typename Out>
void ScanQuad(const PolygonVertex (&quad)[4], std::int64_t first_row, std::int64_t last_row,
              Out&& out) {
  // One edge from its upper end: the first pixel column at or right of its crossing of the
  // current row is column + (remainder > 0), with the crossing's numerator kept as
  // column * dy + remainder, 0 <= remainder < dy.
  struct Edge {
    std::int64_t y0, y1, dy;
    std::int64_t column, remainder;
    std::int64_t step, step_remainder;
    void Start(std::int64_t y) {
      const __int128 num = static_cast<__int128>(column) * dy +
                           static_cast<__int128>(step) * (y - y0);  // x0 * dy + dx * (y - y0)
      __int128 q = num / dy, r = num % dy;
      if (r < 0) {
        r += dy;
        --q;
      }
      column = static_cast<std::int64_t>(q);
      remainder = static_cast<std::int64_t>(r);
      const std::int64_t dx = step;
      step = dx / dy;
      step_remainder = dx % dy;
      if (step_remainder < 0) {
        step_remainder += dy;
        --step;
      }
    }
    [[nodiscard]] std::int64_t Crossing() const { return column + (remainder > 0 ? 1 : 0); }
    void Advance() {
      column += step;
      remainder += step_remainder;
      if (remainder >= dy) {
        remainder -= dy;
        ++column;
      }
    }
  };
  Edge edges[4];
  int count = 0;
  std::int64_t top = INT64_MAX, bottom = INT64_MIN;
  for (int i = 0; i < 4; ++i) {
    PolygonVertex a = quad[i], b = quad[(i + 1) % 4];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    // column holds x0 and step holds dx until Start.
    edges[count++] = {a.y, b.y, b.y - a.y, a.x, 0, b.x - a.x, 0};
    top = std::min(top, a.y);
    bottom = std::max(bottom, b.y);
  }
  first_row = std::max(first_row, top);
  last_row = std::min(last_row, bottom);
  if (first_row >= last_row) return;
  bool started[4] = {false, false, false, false};
  for (std::int64_t y = first_row; y < last_row; ++y) {
    std::int64_t xs[4];
    int n = 0;
    for (int i = 0; i < count; ++i) {
      Edge& e = edges[i];
      if (y < e.y0 || y >= e.y1) continue;
      if (!started[i]) {
        e.Start(y);
        started[i] = true;
      } else {
        e.Advance();
      }
      xs[n++] = e.Crossing();
    }
    // At most four crossings: an insertion sort, which also keeps GCC from warning about the
    // unrolled general sort reading past the array.
    for (int k = 1; k < n; ++k) {
      const std::int64_t x = xs[k];
      int j = k;
      for (; j > 0 && xs[j - 1] > x; --j) xs[j] = xs[j - 1];
      xs[j] = x;
    }
    for (int k = 0; k + 1 < n; k += 2)
      if (xs[k] < xs[k + 1]) out(y, xs[k], xs[k + 1]);
  }
}

}  // namespace gdi::raster
