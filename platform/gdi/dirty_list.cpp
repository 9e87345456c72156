#include "dirty_list.h"

#include <atomic>

namespace gdi {

namespace {

// Surfaces may be drawn on worker threads (a decoder filling a new picture).
std::atomic<std::uint64_t> g_marks{0};

std::int64_t AreaOf(const Rect& r) {
  return r.IsEmpty() ? 0 : r.Width() * r.Height();
}

// A merged rectangle may be at most this many times the area marked into it.
constexpr std::int64_t kSlack = 2;

}  // namespace

std::uint64_t DirtyList::MarksEver() {
  return g_marks.load(std::memory_order_relaxed);
}

void DirtyList::Add(const Rect& r) {
  if (r.IsEmpty()) return;
  g_marks.fetch_add(1, std::memory_order_relaxed);
  bounds_ = bounds_.Union(r);
  if (!rects_.empty()) {
    Rect& last = rects_.back();
    const Rect merged = last.Union(r);
    const std::int64_t marked = marked_.back() + AreaOf(r);
    if (AreaOf(merged) <= kSlack * marked || merged == last) {
      last = merged;
      marked_.back() = std::min(marked, AreaOf(merged));
      return;
    }
  }
  rects_.push_back(r);
  marked_.push_back(AreaOf(r));
  if (rects_.size() > kMaxRects) Coarsen();
}

void DirtyList::Clear() {
  rects_.clear();
  marked_.clear();
  bounds_ = {};
}

std::int64_t DirtyList::Area() const {
  std::int64_t area = 0;
  for (const Rect& r : rects_) area += AreaOf(r);
  return area;
}

// Neighbours in the list were usually drawn one after the other, so they lie close together.
void DirtyList::Coarsen() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rects_.size(); i += 2) {
    Rect merged = rects_[i];
    std::int64_t marked = marked_[i];
    if (i + 1 < rects_.size()) {
      merged = merged.Union(rects_[i + 1]);
      marked += marked_[i + 1];
    }
    rects_[kept] = merged;
    marked_[kept] = std::min(marked, AreaOf(merged));
    ++kept;
  }
  rects_.resize(kept);
  marked_.resize(kept);
}

}  // namespace gdi
