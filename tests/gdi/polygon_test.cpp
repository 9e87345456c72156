// PolyPolygon and PolyPolyline on tiny hand-checked figures. A polygon covers pixel (x, y) when
// the point (x, y) lies inside it, right and bottom edges excluded: the square (0,0) (4,0) (4,4)
// (0,4) covers columns and rows 0 to 3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/dc.h"

namespace gdi {
namespace {

// The surface as rows of '#' (changed) and '.' (untouched).
std::vector<std::string> Picture(const Surface& s) {
  std::vector<std::string> rows;
  for (std::int32_t y = 0; y < s.height(); ++y) {
    std::string row;
    for (std::int32_t x = 0; x < s.width(); ++x) row += s.At(x, y) == 0x00FFFFFF ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

struct PolyCase {
  const char* name;
  int fill_mode;
  std::vector<Point> points;
  std::vector<std::int32_t> counts;
  std::vector<std::string> expected;
};

class PolyPolygonFill : public testing::TestWithParam<PolyCase> {};

TEST_P(PolyPolygonFill, CoversTheHandCheckedPixels) {
  const PolyCase& c = GetParam();
  Surface s(7, 7);
  DeviceContext dc(s);
  dc.SelectPen(Pen{PS_NULL, 1, 0});
  Brush brush;
  brush.color = 0;
  dc.SelectBrush(brush);
  dc.SetPolyFillMode(c.fill_mode);
  dc.PolyPolygon(c.points, c.counts);
  EXPECT_EQ(Picture(s), c.expected) << c.name;
}

// Two squares overlapping in [2, 4) x [2, 4), the second one given either way round.
const std::vector<Point> kSameWay = {{0, 0}, {4, 0}, {4, 4}, {0, 4},
                                     {2, 2}, {6, 2}, {6, 6}, {2, 6}};
const std::vector<Point> kOtherWay = {{0, 0}, {4, 0}, {4, 4}, {0, 4},
                                      {2, 2}, {2, 6}, {6, 6}, {6, 2}};
const std::vector<std::string> kWithHole = {"####...", "####...", "##..##.", "##..##.",
                                            "..####.", "..####.", "......."};
const std::vector<std::string> kSolid = {"####...", "####...", "######.", "######.",
                                         "..####.", "..####.", "......."};

INSTANTIATE_TEST_SUITE_P(
    Cases, PolyPolygonFill,
    testing::Values(PolyCase{"alternate, same way", ALTERNATE, kSameWay, {4, 4}, kWithHole},
                    PolyCase{"alternate, other way", ALTERNATE, kOtherWay, {4, 4}, kWithHole},
                    PolyCase{"winding, same way", WINDING, kSameWay, {4, 4}, kSolid},
                    PolyCase{"winding, other way", WINDING, kOtherWay, {4, 4}, kWithHole},
                    // GDI refuses a PolyPolygon with a polygon of fewer than two points, or
                    // counts beyond the points given.
                    PolyCase{"a one-point polygon", ALTERNATE, kSameWay, {1, 4}, {7, "......."}},
                    PolyCase{
                        "counts beyond the points", ALTERNATE, kSameWay, {4, 5}, {7, "......."}}));

TEST(PolyPolyline, DrawsEachPolylineWithoutItsLastPoint) {
  Surface s(7, 4);
  DeviceContext dc(s);
  const Point points[] = {{0, 0}, {3, 0}, {3, 3}, {6, 1}, {4, 1}};
  const std::int32_t counts[] = {3, 2};
  dc.PolyPolyline(points, counts);
  // (0,0)-(3,0) draws columns 0 to 2 of row 0, (3,0)-(3,3) rows 0 to 2 of column 3 and
  // (6,1)-(4,1) columns 6 and 5: each segment stops short of its end.
  EXPECT_EQ(Picture(s), (std::vector<std::string>{"####...", "...#.##", "...#...", "......."}));
}

}  // namespace
}  // namespace gdi
