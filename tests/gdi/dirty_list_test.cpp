// The list of changed rectangles: it holds every marked pixel, stays close to the marked area
// for thin figures, and for a rubber-band line drag repaints a few times the pixels changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "gdi/constants.h"
#include "gdi/dc.h"
#include "gdi/dirty_list.h"

namespace gdi {
namespace {

bool Covers(const DirtyList& list, std::int32_t x, std::int32_t y) {
  for (const Rect& r : list.rects())
    if (r.Contains(x, y)) return true;
  return false;
}

// Random rectangles, enough of them to go past the list's length more than once: every marked
// pixel stays listed. The seed is the case number, so one failing case replays alone.
TEST(DirtyList, HoldsEveryMarkedPixel) {
  for (unsigned seed = 0; seed < 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const std::size_t marks = seed < 3 ? 50 : 3 * DirtyList::kMaxRects;
    std::vector<Rect> marked;
    DirtyList list;
    for (std::size_t i = 0; i < marks; ++i) {
      const auto x = std::int32_t(rng() % 500), y = std::int32_t(rng() % 500);
      const Rect r{x, y, x + std::int32_t(rng() % 8), y + std::int32_t(rng() % 8)};
      list.Add(r);
      if (!r.IsEmpty()) marked.push_back(r);
    }
    ASSERT_LE(list.rects().size(), DirtyList::kMaxRects);
    Rect bounds;
    for (const Rect& r : marked) {
      bounds = bounds.Union(r);
      for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x)
          ASSERT_TRUE(Covers(list, x, y)) << x << ", " << y;
    }
    EXPECT_EQ(list.Bounds(), bounds);
  }
}

TEST(DirtyList, EmptyMarksAddNothing) {
  DirtyList list;
  list.Add({5, 5, 5, 9});
  list.Add({5, 5, 2, 9});
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(list.Bounds().IsEmpty());
}

// Rows of one filled figure merge into one rectangle of exactly their area.
TEST(DirtyList, SpansOfOneRectangleMergeIntoIt) {
  DirtyList list;
  for (std::int32_t y = 10; y < 60; ++y) list.Add({3, y, 90, y + 1});
  ASSERT_EQ(list.rects().size(), 1u);
  EXPECT_EQ(list.rects()[0], (Rect{3, 10, 90, 60}));
}

// The changed pixels between two surfaces of one size, and whether the list covers them all.
struct Change {
  std::int64_t pixels = 0;
  bool covered = true;
};
Change Compare(const Surface& before, const Surface& after, const DirtyList& list) {
  Change c;
  for (std::int32_t y = 0; y < before.height(); ++y)
    for (std::int32_t x = 0; x < before.width(); ++x)
      if (before.At(x, y) != after.At(x, y)) {
        ++c.pixels;
        if (!Covers(list, x, y)) c.covered = false;
      }
  return c;
}

// One move of a rubber-band line drawn under NOTXOR from a fixed anchor: the old line is drawn
// again to take it away, then the new one. The list covers every pixel that changed and lists
// at most four times as many, where the line's bounding box would be hundreds of times more.
struct DragCase {
  Point anchor, old_end, new_end;
  int width;  // of the pen
};

class LineDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(LineDrag, RectanglesCoverTheChangedPixelsAndLittleElse) {
  const DragCase& c = GetParam();
  Surface s(1100, 850, 0x00C0C0C0);
  DeviceContext dc(s);
  dc.SetROP2(R2_NOTXORPEN);
  Pen pen;
  pen.width = c.width;
  dc.SelectPen(pen);
  dc.MoveTo(c.anchor.x, c.anchor.y);
  (void)dc.LineTo(c.old_end.x, c.old_end.y);
  const Surface before = s;
  (void)s.TakeDirty();

  dc.MoveTo(c.anchor.x, c.anchor.y);
  (void)dc.LineTo(c.old_end.x, c.old_end.y);
  dc.MoveTo(c.anchor.x, c.anchor.y);
  (void)dc.LineTo(c.new_end.x, c.new_end.y);
  const DirtyList& list = s.dirty_list();
  const Change change = Compare(before, s, list);
  ASSERT_GT(change.pixels, 0);
  EXPECT_TRUE(change.covered);
  EXPECT_LE(list.Area(), 4 * change.pixels) << list.rects().size() << " rectangles";
}

INSTANTIATE_TEST_SUITE_P(DirtyList, LineDrag,
                         ::testing::Values(DragCase{{50, 50}, {1050, 800}, {1050, 700}, 1},
                                           DragCase{{1050, 50}, {50, 800}, {100, 800}, 1},
                                           DragCase{{500, 20}, {520, 820}, {600, 820}, 1},
                                           DragCase{{20, 400}, {1080, 420}, {1080, 480}, 1},
                                           DragCase{{50, 50}, {1050, 800}, {1050, 700}, 5}));

}  // namespace
}  // namespace gdi
