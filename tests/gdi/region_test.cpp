// Clip regions: which parts of a span ClipSpan hands on, and in what order.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "gdi/region.h"

namespace gdi {
namespace {

using Spans = std::vector<std::pair<std::int32_t, std::int32_t>>;

Region Of(std::initializer_list<Rect> rects) {
  Region region;
  for (const Rect& r : rects) region.UnionRect(r);
  return region;
}

// All callers go through one callback type, as painters that share a span sink do.
using SpanFn = std::function<void(std::int32_t, std::int32_t)>;

Spans Clip(const Region& region, std::int32_t y, std::int32_t x0, std::int32_t x1) {
  Spans out;
  region.ClipSpan(y, x0, x1, SpanFn([&](std::int32_t a, std::int32_t b) {
                    out.push_back({a, b});
                  }));
  return out;
}

TEST(RegionClipSpan, HandsOnTheInsidePartsLeftToRight) {
  // Two rows of rectangles; the lower one is listed first by top, but the span order is by x.
  const Region region = Of({{20, 0, 30, 10}, {0, 5, 10, 10}, {12, 0, 16, 10}});
  struct Case {
    std::int32_t y, x0, x1;
    Spans expected;
  };
  const Case cases[] = {
      {0, -100, 100, {{12, 16}, {20, 30}}},
      {5, -100, 100, {{0, 10}, {12, 16}, {20, 30}}},
      {5, 8, 22, {{8, 10}, {12, 16}, {20, 22}}},
      {5, 10, 12, {}},      // between two rectangles
      {10, -100, 100, {}},  // the bottom edge is outside
      {5, 30, 20, {}},      // an empty span
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.y << " from " << c.x0 << " to " << c.x1);
    EXPECT_EQ(Clip(region, c.y, c.x0, c.x1), c.expected);
  }
}

TEST(RegionClipSpan, ManyRectanglesOnOneRow) {
  Region region;
  for (std::int32_t i = 39; i >= 0; --i) region.UnionRect({4 * i, 0, 4 * i + 2, 1});
  Spans expected;
  for (std::int32_t i = 0; i < 40; ++i) expected.push_back({4 * i, 4 * i + 2});
  EXPECT_EQ(Clip(region, 0, 0, 1000), expected);
}

// Painting one span may clip another through a second region, as a brush painter inside a pen
// painter's callback would; the outer walk must not lose its place.
TEST(RegionClipSpan, CallbackMayClipThroughAnotherRegion) {
  const Region outer = Of({{0, 0, 2, 1}, {4, 0, 6, 1}});
  const Region inner = Of({{10, 0, 12, 1}, {14, 0, 16, 1}});
  Spans seen, nested;
  outer.ClipSpan(0, 0, 8, SpanFn([&](std::int32_t a, std::int32_t b) {
                   seen.push_back({a, b});
                   const Spans got = Clip(inner, 0, 0, 20);
                   nested.insert(nested.end(), got.begin(), got.end());
                 }));
  EXPECT_EQ(seen, (Spans{{0, 2}, {4, 6}}));
  EXPECT_EQ(nested, (Spans{{10, 12}, {14, 16}, {10, 12}, {14, 16}}));
}

}  // namespace
}  // namespace gdi
