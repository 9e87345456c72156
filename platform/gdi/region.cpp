/*
 * Keeps a set of pixels as a list of non-empty rectangles that don't overlap, sorted by top and
 * then left. Each operation that changes the area rebuilds or extends the list and then sorts it
 * again; neighbouring pieces are not merged.
 */
#include "region.h"

#include <algorithm>

namespace gdi {

Region::Region(const Rect& r) {
  if (!r.IsEmpty()) rects_.push_back(r);
}

// An empty region gives a default Rect.
Rect Region::Bounds() const {
  Rect b;
  for (const Rect& r : rects_) b = b.Union(r);
  return b;
}

bool Region::Contains(std::int32_t x, std::int32_t y) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& r) { return r.Contains(x, y); });
}

void Region::IntersectRect(const Rect& clip) {
  std::vector<Rect> out;
  for (const Rect& r : rects_) {
    Rect i = r.Intersect(clip);
    if (!i.IsEmpty()) out.push_back(i);
  }
  rects_ = std::move(out);
  // Clipping can change the order: tops 0 and 5 both become 10 under a clip starting at row 10,
  // and then left decides.
  Normalize();
}

void Region::SubtractRect(const Rect& cut) {
  if (cut.IsEmpty()) return;
  std::vector<Rect> out;
  for (const Rect& r : rects_) {
    const Rect i = r.Intersect(cut);
    if (i.IsEmpty()) {
      out.push_back(r);
      continue;
    }
    // Up to four pieces: above, below, left and right of the cut.
    if (r.top < i.top) out.push_back({r.left, r.top, r.right, i.top});
    // The pieces above and below take the full width, the side pieces only the cut's rows, so none
    // overlap. Cutting {3, 3, 6, 6} from {0, 0, 10, 10} leaves 30 + 40 + 9 + 12 = 91 pixels.
    if (i.bottom < r.bottom) out.push_back({r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back({r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back({i.right, i.top, r.right, i.bottom});
  }
  rects_ = std::move(out);
  Normalize();
}

void Region::UnionRect(const Rect& add) {
  if (add.IsEmpty()) return;
  // Removing the area first keeps the rectangles disjoint once add is appended whole.
  SubtractRect(add);
  rects_.push_back(add);
  Normalize();
}

void Region::Intersect(const Region& other) {
  std::vector<Rect> out;
  for (const Rect& a : rects_)
    for (const Rect& b : other.rects_) {
      Rect i = a.Intersect(b);
      if (!i.IsEmpty()) out.push_back(i);
    }
  rects_ = std::move(out);
  Normalize();
}

void Region::Normalize() {
  std::sort(rects_.begin(), rects_.end(), [](const Rect& a, const Rect& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
}

}  // namespace gdi
