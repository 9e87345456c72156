// A clip region: a set of disjoint rectangles in device coordinates.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "types.h"

namespace gdi {

class Region {
 public:
  Region() = default;
  explicit Region(const Rect& r);

  [[nodiscard]] bool IsEmpty() const { return rects_.empty(); }
  [[nodiscard]] const std::vector<Rect>& rects() const { return rects_; }
  [[nodiscard]] Rect Bounds() const;
  [[nodiscard]] bool Contains(std::int32_t x, std::int32_t y) const;

  void IntersectRect(const Rect& r);
  void SubtractRect(const Rect& r);
  void UnionRect(const Rect& r);
  void Intersect(const Region& other);

  // Calls fn(x0, x1) for each part of the span [x0, x1) on row y that lies inside the region,
  // left to right.
  template <typename Fn>
  void ClipSpan(std::int32_t y, std::int32_t x0, std::int32_t x1, Fn&& fn) const;

  friend bool operator==(const Region&, const Region&) = default;

 private:
  std::vector<Rect> rects_;  // disjoint, sorted by top then left
  void Normalize();
};

template <typename Fn>
void Region::ClipSpan(std::int32_t y, std::int32_t x0, std::int32_t x1, Fn&& fn) const {
  if (x1 <= x0) return;
  if (rects_.size() == 1) {
    const Rect& r = rects_.front();
    if (y < r.top || y >= r.bottom) return;
    const std::int32_t a = std::max(x0, r.left), b = std::min(x1, r.right);
    if (a < b) fn(a, b);
    return;
  }
  // Rectangles covering row y, gathered and sorted by left edge so spans come left to right. The
  // usual few stay on the stack, and nothing is shared between calls, so fn may clip spans of
  // its own meanwhile.
  constexpr std::size_t kOnStack = 16;
  std::array<Rect, kOnStack> few;
  std::vector<Rect> many;
  std::size_t count = 0;
  for (const Rect& r : rects_) {
    if (y < r.top || y >= r.bottom) continue;
    if (count < kOnStack) {
      few[count] = r;
    } else {
      if (many.empty()) many.assign(few.begin(), few.end());
      many.push_back(r);
    }
    ++count;
  }
  const std::span<Rect> row =
      count <= kOnStack ? std::span<Rect>(few.data(), count) : std::span<Rect>(many);
  std::sort(row.begin(), row.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });
  for (const Rect& r : row) {
    const std::int32_t a = std::max(x0, r.left), b = std::min(x1, r.right);
    if (a < b) fn(a, b);
  }
}

}  // namespace gdi
