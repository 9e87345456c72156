// The wide pen's fast path against its reference: the same pixels for curves' outlines, random
// paths of neighbouring pixels with straight runs, lines listed pixel by pixel at every slope,
// and polylines with long segments; the dots of a path added together against the dots one by
// one; and the allocation-free quadrilateral scan against the general polygon scan converter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "gdi/constants.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/pen_dot.h"
#include "gdi/polygon.h"
#include "gdi/quad_scan.h"
#include "gdi/wide_pen.h"
#include "surface_testing.h"

namespace gdi {
namespace {

using testing::Noise;

std::string FirstDifference(const Surface& a, const Surface& b) {
  for (std::int32_t y = 0; y < a.height(); ++y)
    for (std::int32_t x = 0; x < a.width(); ++x)
      if (a.At(x, y) != b.At(x, y)) return std::to_string(x) + ", " + std::to_string(y);
  return "";
}

// Draws once with the fast path and once with the reference, on equal surfaces, under R2_NOT
// (so that a pixel painted twice would show) with a brush, and returns where they first differ.
template <typename Draw>
std::string FastAgainstReference(std::int32_t width, const Draw& draw, bool clipped = false) {
  Surface fast = Noise(160, 120, 11);
  Surface reference = Noise(160, 120, 11);
  for (const bool enabled : {true, false}) {
    raster::SetFastStrokeEnabled(enabled);
    DeviceContext dc(enabled ? fast : reference);
    Pen pen;
    pen.width = width;
    pen.color = 0x00204080;
    dc.SelectPen(pen);
    dc.SelectBrush(HatchBrush(HS_DIAGCROSS, 0x00FF0000));
    dc.SetROP2(R2_NOT);
    if (clipped) {
      dc.IntersectClipRect({10, 8, 150, 110});
      dc.ExcludeClipRect({60, 40, 90, 70});
    }
    draw(dc);
  }
  raster::SetFastStrokeEnabled(true);
  return FirstDifference(fast, reference);
}

constexpr std::int32_t kWidths[] = {2, 3, 4, 5, 8, 9, 10, 16, 33};

TEST(WidePenFastPath, CurvedOutlinesEqualTheReference) {
  for (const std::int32_t width : kWidths) {
    for (const bool clipped : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "width " << width << (clipped ? " clipped" : ""));
      EXPECT_EQ(FastAgainstReference(
                    width, [](DeviceContext& dc) { dc.Ellipse(12, 9, 150, 111); }, clipped),
                "");
      EXPECT_EQ(FastAgainstReference(
                    width, [](DeviceContext& dc) { dc.Ellipse(-30, 50, 90, 300); }, clipped),
                "");
      EXPECT_EQ(
          FastAgainstReference(
              width, [](DeviceContext& dc) { dc.RoundRect(5, 5, 155, 100, 70, 40); }, clipped),
          "");
      EXPECT_EQ(
          FastAgainstReference(
              width, [](DeviceContext& dc) { dc.RoundRect(30, 20, 120, 115, 15, 90); }, clipped),
          "");
    }
  }
}

// Random walks over neighbouring pixels, with straight runs of every direction, closed as
// polygons and open as polylines. The seed is the case number.
TEST(WidePenFastPath, RandomPixelPathsEqualTheReference) {
  for (unsigned seed = 0; seed < 40; ++seed) {
    std::mt19937 rng(seed);
    std::vector<Point> path{{std::int32_t(rng() % 160), std::int32_t(rng() % 120)}};
    const std::size_t length = 5 + rng() % 300;
    while (path.size() < length) {
      const int dx = int(rng() % 3) - 1, dy = int(rng() % 3) - 1;
      const std::size_t run = 1 + rng() % 12;
      for (std::size_t k = 0; k < run && (dx != 0 || dy != 0); ++k)
        path.push_back({path.back().x + dx, path.back().y + dy});
    }
    const std::int32_t width = kWidths[seed % std::size(kWidths)];
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", width " << width);
    EXPECT_EQ(FastAgainstReference(width, [&](DeviceContext& dc) { dc.Polygon(path); }), "");
    EXPECT_EQ(FastAgainstReference(
                  width, [&](DeviceContext& dc) { dc.Polyline(path); }, true),
              "");
  }
}

TEST(WidePenFastPath, LongSegmentsEqualTheReference) {
  for (unsigned seed = 0; seed < 20; ++seed) {
    std::mt19937 rng(seed);
    std::vector<Point> path;
    for (int i = 0; i < 6; ++i)
      path.push_back({std::int32_t(rng() % 220) - 30, std::int32_t(rng() % 180) - 30});
    const std::int32_t width = kWidths[seed % std::size(kWidths)];
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", width " << width);
    EXPECT_EQ(FastAgainstReference(width, [&](DeviceContext& dc) { dc.Polyline(path); }), "");
    EXPECT_EQ(FastAgainstReference(
                  width, [&](DeviceContext& dc) { dc.Polygon(path); }, true),
              "");
  }
}

// Every pixel of a line at some slope, as a curve's outline lists them: stretches of steps mixed
// across, down and diagonal that never turn back, in each of the four directions.
std::vector<Point> PixelLine(Point from, Point to) {
  std::vector<Point> pixels;
  const std::int32_t dx = to.x - from.x, dy = to.y - from.y;
  const std::int32_t steps = std::max(std::abs(dx), std::abs(dy));
  for (std::int32_t i = 0; i <= steps; ++i)
    pixels.push_back(
        {from.x + (2 * dx * i + steps) / (2 * steps), from.y + (2 * dy * i + steps) / (2 * steps)});
  return pixels;
}

TEST(WidePenFastPath, PixelLinesOfEverySlopeEqualTheReference) {
  for (unsigned seed = 0; seed < 40; ++seed) {
    std::mt19937 rng(seed);
    std::vector<Point> path;
    Point at{std::int32_t(rng() % 160), std::int32_t(rng() % 120) - 10};
    for (int leg = 0; leg < 4; ++leg) {
      const Point to{std::int32_t(rng() % 200) - 20, std::int32_t(rng() % 150) - 15};
      if (to == at) continue;
      const std::vector<Point> line = PixelLine(at, to);
      path.insert(path.end(), line.begin() + (path.empty() ? 0 : 1), line.end());
      at = to;
    }
    const std::int32_t width = kWidths[seed % std::size(kWidths)];
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", width " << width);
    EXPECT_EQ(FastAgainstReference(width, [&](DeviceContext& dc) { dc.Polyline(path); }), "");
    EXPECT_EQ(FastAgainstReference(
                  width, [&](DeviceContext& dc) { dc.Polygon(path); }, true),
              "");
  }
}

// The dots of a whole path added together cover exactly the pixels of the dots added one by one,
// within the rows asked for, for every width up to a large pen and paths that mix all kinds of
// steps, turn back, jump and cross the first and last rows.
constexpr std::int64_t kSide = 200, kFirstRow = 30, kLastRow = 170;

TEST(PenDots, TogetherCoverTheDotsOneByOne) {
  for (std::int32_t width = 1; width <= 48; ++width) {
    for (unsigned seed = 0; seed < 6; ++seed) {
      std::mt19937 rng(seed * 100 + unsigned(width));
      std::vector<Point> path{{std::int32_t(rng() % 120) + 40, std::int32_t(rng() % 180) + 10}};
      for (int leg = 0; leg < 5; ++leg) {
        if (leg == 2) path.push_back({path.back().x + 7, path.back().y});  // a jump
        const Point to{std::int32_t(rng() % 120) + 40, std::int32_t(rng() % 180) + 10};
        if (to == path.back()) continue;
        const std::vector<Point> line = PixelLine(path.back(), to);
        path.insert(path.end(), line.begin() + 1, line.end());
      }
      const raster::PenDot dot(width);
      std::vector<std::uint8_t> expected(kSide * kSide, 0), actual(kSide * kSide, 0);
      const auto marker = [](std::vector<std::uint8_t>& grid) {
        return [&grid](std::int64_t y, std::int64_t x0, std::int64_t x1) {
          ASSERT_GE(y, kFirstRow);
          ASSERT_LT(y, kLastRow);
          ASSERT_GE(x0, 0);
          ASSERT_LE(x1, kSide);
          for (std::int64_t x = x0; x < x1; ++x) grid[std::size_t(y * kSide + x)] = 1;
        };
      };
      for (const Point& p : path) dot.AddAt(marker(expected), p.x, p.y, kFirstRow, kLastRow);
      std::vector<raster::DotRun> runs;
      raster::AddDots(dot, path, kFirstRow, kLastRow, runs, marker(actual));
      ASSERT_EQ(actual, expected) << "width " << width << ", seed " << seed;
    }
  }
}

using RowSpans = std::vector<std::vector<std::int64_t>>;

// Random quadrilaterals, convex or not, small and with coordinates far beyond 32 bits.
TEST(QuadScan, EqualsThePolygonScanConverter) {
  for (unsigned seed = 0; seed < 300; ++seed) {
    std::mt19937_64 rng(seed);
    const std::int64_t range = seed < 200 ? 40 : (std::int64_t{1} << 36);
    raster::PolygonVertex quad[4];
    for (auto& v : quad) {
      v.x = std::int64_t(rng() % std::uint64_t(2 * range)) - range;
      v.y = std::int64_t(rng() % 80) - 40;
    }
    std::vector<std::int64_t> expected, actual;
    raster::ScanPolygon(quad, ALTERNATE, -35, 35,
                        [&](std::int64_t y, std::int64_t a, std::int64_t b) {
                          expected.insert(expected.end(), {y, a, b});
                        });
    raster::ScanQuad(quad, -35, 35, [&](std::int64_t y, std::int64_t a, std::int64_t b) {
      actual.insert(actual.end(), {y, a, b});
    });
    ASSERT_EQ(actual, expected) << "seed " << seed;
  }
}

}  // namespace
}  // namespace gdi
