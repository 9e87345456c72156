// What drawing changed on a surface, as a short list of rectangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "types.h"

namespace gdi {

// Rectangles that together hold every pixel marked since the list was last cleared. A mark is
// merged into the latest rectangle while the merged rectangle stays at most twice the area
// marked into it, so a thin diagonal line is kept as a chain of small boxes instead of its
// bounding box; past kMaxRects neighbours are merged pairwise, which never drops a pixel.
class DirtyList {
 public:
  static constexpr std::size_t kMaxRects = 1024;

  void Add(const Rect& r);
  void Clear();

  // How many marks all lists of the process took so far. Code that looks at many lists after
  // every event (the views on screen) compares it with the figure of its last look and skips
  // them all when it did not move, instead of touching each one.
  [[nodiscard]] static std::uint64_t MarksEver();

  [[nodiscard]] bool IsEmpty() const { return rects_.empty(); }
  [[nodiscard]] std::span<const Rect> rects() const { return rects_; }
  // The smallest rectangle holding every listed one.
  [[nodiscard]] Rect Bounds() const { return bounds_; }
  // The area of the listed rectangles, overlaps counted twice.
  [[nodiscard]] std::int64_t Area() const;

 private:
  void Coarsen();
  std::vector<Rect> rects_;
  // Per rectangle, the area of the marks merged into it.
  std::vector<std::int64_t> marked_;
  Rect bounds_;
};

}  // namespace gdi
