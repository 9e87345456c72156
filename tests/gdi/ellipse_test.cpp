// Ellipse, RoundRect, Arc, Pie and Chord. Expected pictures are the GDI oracle's pixels for the
// same calls (small enough to check by eye); the equivalences and the inverting-mix property are
// behaviour the oracle showed for every size tried.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/surface.h"
#include "surface_testing.h"

namespace gdi {
namespace {

using testing::Noise;

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr Pixel kWhitePixel = 0x00FFFFFF;

Pen MakePen(int style, std::int32_t width, ColorRef color = kBlack) {
  return Pen{style, width, color};
}

// The surface as text, one string a row: '.' white, '#' black, 'r' red, 'g' green, '?' other.
std::vector<std::string> Picture(const Surface& s) {
  std::vector<std::string> rows;
  for (std::int32_t y = 0; y < s.height(); ++y) {
    std::string row;
    for (std::int32_t x = 0; x < s.width(); ++x) {
      switch (ColorRefFromPixel(s.At(x, y) & 0x00FFFFFF)) {
        case 0xFFFFFF:
          row += '.';
          break;
        case kBlack:
          row += '#';
          break;
        case kRed:
          row += 'r';
          break;
        case kGreen:
          row += 'g';
          break;
        default:
          row += '?';
      }
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Draw(std::int32_t w, std::int32_t h, const Pen& pen, const Brush& brush,
                              const std::function<void(DeviceContext&)>& draw) {
  Surface s(w, h);
  DeviceContext dc(s);
  dc.SelectPen(pen);
  dc.SelectBrush(brush);
  dc.SetBkColor(kGreen);
  draw(dc);
  return Picture(s);
}

struct PictureCase {
  const char* name;
  Pen pen;
  Brush brush;
  Rect box;  // drawn on a surface of box.right + 1 by box.bottom + 1
  std::vector<std::string> expected;
};

class EllipsePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(EllipsePicture, MatchesTheOracle) {
  const PictureCase& c = GetParam();
  const auto actual = Draw(
      c.box.right + 1, c.box.bottom + 1, c.pen, c.brush,
      [&](DeviceContext& dc) { dc.Ellipse(c.box.left, c.box.top, c.box.right, c.box.bottom); });
  EXPECT_EQ(actual, c.expected);
}

// Tiny boxes are where the walk's start and end conditions show. The 7 x 5 and 9 x 9 shapes are
// the ones where a walk that steps x after a y step on the updated error term goes wrong.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EllipsePicture,
    ::testing::Values(
        PictureCase{"OneByOneDrawsNothing",
                    MakePen(PS_SOLID, 1),
                    SolidBrush(kRed),
                    {1, 1, 2, 2},
                    {"...", "...", "..."}},
        PictureCase{"OneByTwoIsTwoPenPixels",
                    MakePen(PS_SOLID, 1),
                    SolidBrush(kRed),
                    {1, 1, 2, 3},
                    {"...", ".#.", ".#.", "..."}},
        PictureCase{"TwoByThreeIsAFramedBox",
                    MakePen(PS_SOLID, 1),
                    SolidBrush(kRed),
                    {0, 0, 2, 3},
                    {"##.", "##.", "##.", "..."}},
        PictureCase{"ThreeByThreeIsAPlusAroundABrushPixel",
                    MakePen(PS_SOLID, 1),
                    SolidBrush(kRed),
                    {0, 0, 3, 3},
                    {".#..", "#r#.", ".#..", "...."}},
        PictureCase{"FourByFour",
                    MakePen(PS_SOLID, 1),
                    SolidBrush(kRed),
                    {0, 0, 4, 4},
                    {".##..", "#rr#.", "#rr#.", ".##..", "....."}},
        PictureCase{"FourBySevenStopsShortOfTopAndBottom",
                    MakePen(PS_SOLID, 1),
                    SolidBrush(kRed),
                    {0, 0, 4, 7},
                    {".....", ".##..", "#rr#.", "#rr#.", "#rr#.", ".##..", ".....", "....."}},
        PictureCase{"SevenByFive",
                    MakePen(PS_SOLID, 1),
                    NullBrush(),
                    {0, 0, 7, 5},
                    {"..###...", "##...##.", "#.....#.", "##...##.", "..###...", "........"}},
        PictureCase{"NineByNine",
                    MakePen(PS_SOLID, 1),
                    NullBrush(),
                    {0, 0, 9, 9},
                    {"...###....", ".##...##..", ".#.....#..", "#.......#.", "#.......#.",
                     "#.......#.", ".#.....#..", ".##...##..", "...###....", ".........."}},
        PictureCase{"NullPenFillsTheWholeEllipse",
                    MakePen(PS_NULL, 1),
                    SolidBrush(kRed),
                    {0, 0, 4, 4},
                    {".rr..", "rrrr.", "rrrr.", ".rr..", "....."}},
        PictureCase{"NullPenOnTwoByThreeFillsOneLess",
                    MakePen(PS_NULL, 1),
                    SolidBrush(kRed),
                    {0, 0, 2, 3},
                    {"r..", "r..", "...", "..."}},
        // Dots run counter-clockwise from the right end of the middle row, gaps in the
        // background colour.
        PictureCase{"DottedPenPhase",
                    MakePen(PS_DOT, 1),
                    NullBrush(),
                    {0, 0, 7, 7},
                    {"..ggg...", ".#...#..", "#.....#.", "#.....#.", "g.....g.", ".g...#..",
                     "..g##...", "........"}},
        PictureCase{"DottedFlatEllipseRepaintsItsMiddleRow",
                    MakePen(PS_DOT, 1),
                    NullBrush(),
                    {0, 0, 8, 3},
                    {"..ggg#...", "##....##.", "..ggg#...", "........."}}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// A surface of random colours, so that every bit of a pixel matters.
std::vector<Pixel> AllPixels(const Surface& s) {
  std::vector<Pixel> all;
  for (std::int32_t y = 0; y < s.height(); ++y) all.insert(all.end(), s.Row(y), s.Row(y) + s.width());
  return all;
}

enum class Figure { kEllipse, kRoundRect, kArc, kPie, kChord };

void DrawFigure(DeviceContext& dc, Figure f, const Rect& r) {
  switch (f) {
    case Figure::kEllipse:
      dc.Ellipse(r.left, r.top, r.right, r.bottom);
      break;
    case Figure::kRoundRect:
      dc.RoundRect(r.left, r.top, r.right, r.bottom, -9, 7);
      break;
    case Figure::kArc:
      dc.Arc(r.left, r.top, r.right, r.bottom, 0, 0, 60, 5);
      break;
    case Figure::kPie:
      dc.Pie(r.left, r.top, r.right, r.bottom, 60, 0, 0, 40);
      break;
    case Figure::kChord:
      dc.Chord(r.left, r.top, r.right, r.bottom, 0, 40, 60, 30);
      break;
  }
}

struct RubberBandCase {
  Figure figure;
  Pen pen;
  Brush brush;
  Rect box;
};

class RubberBand : public ::testing::TestWithParam<RubberBandCase> {};

// Drawing the same figure twice under R2_NOTXORPEN gives back every bit, whatever the pen,
// brush and box, including boxes reaching off the surface and reversed corners.
TEST_P(RubberBand, TwiceUnderNotXorRestoresEveryBit) {
  const RubberBandCase& c = GetParam();
  Surface s = Noise(64, 48, 7);
  const Surface before = s;
  std::vector<Pixel> original = AllPixels(before);
  DeviceContext dc(s);
  dc.SelectPen(c.pen);
  dc.SelectBrush(c.brush);
  dc.SetROP2(R2_NOTXORPEN);
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(0x123456);
  DrawFigure(dc, c.figure, c.box);
  std::vector<Pixel> once = AllPixels(s);
  EXPECT_NE(once, original) << "the first draw changed nothing";
  DrawFigure(dc, c.figure, c.box);
  std::vector<Pixel> twice = AllPixels(s);
  EXPECT_EQ(twice, original);
}

std::vector<RubberBandCase> RubberBandCases() {
  std::vector<RubberBandCase> cases;
  const Pen pens[] = {MakePen(PS_SOLID, 1, 0x3366CC), MakePen(PS_DASHDOT, 0, 0x3366CC),
                      MakePen(PS_SOLID, 4, 0x3366CC), MakePen(PS_INSIDEFRAME, 5, 0x3366CC),
                      MakePen(PS_NULL, 1)};
  const Brush brushes[] = {SolidBrush(0xA0B0C0), HatchBrush(HS_DIAGCROSS, 0x00AA00), NullBrush()};
  const Rect boxes[] = {{5, 4, 50, 40}, {50, 40, 5, 4}, {-20, -30, 40, 30}, {8, 8, 15, 30}};
  for (Figure f :
       {Figure::kEllipse, Figure::kRoundRect, Figure::kArc, Figure::kPie, Figure::kChord})
    for (const Pen& p : pens)
      for (const Brush& b : brushes)
        for (const Rect& r : boxes) {
          // An arc with a null pen draws nothing at all.
          if (f == Figure::kArc && p.style == PS_NULL) continue;
          if (p.style == PS_NULL && b.style == BS_NULL) continue;
          cases.push_back({f, p, b, r});
        }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Figures, RubberBand, ::testing::ValuesIn(RubberBandCases()));

// In one draw under R2_NOTXORPEN the brush covers the outline too: every outline pixel ends up
// as pen XOR brush XOR destination, every inside pixel as NOT (brush XOR destination).
TEST(EllipseNotXor, OutlinePixelsGetPenBrushAndDestination) {
  constexpr Pixel kDest = 0x00FFFFFF, kPen = 0x000000FF, kBrush = 0x0000FF00;
  Surface outline_only(24, 20);
  {
    DeviceContext dc(outline_only);
    dc.SelectBrush(NullBrush());
    dc.Ellipse(2, 3, 21, 17);
  }
  Surface s(24, 20);
  DeviceContext dc(s);
  dc.SelectPen(MakePen(PS_SOLID, 1, ColorRefFromPixel(kPen)));
  dc.SelectBrush(SolidBrush(ColorRefFromPixel(kBrush)));
  dc.SetROP2(R2_NOTXORPEN);
  dc.Ellipse(2, 3, 21, 17);
  int outline = 0, inside = 0;
  for (std::int32_t y = 0; y < 20; ++y) {
    for (std::int32_t x = 0; x < 24; ++x) {
      const bool on_outline = outline_only.At(x, y) != kWhitePixel;
      const Pixel got = s.At(x, y) & 0x00FFFFFF;
      if (on_outline) {
        EXPECT_EQ(got, (kPen ^ kBrush ^ kDest) & 0x00FFFFFF) << x << "," << y;
        ++outline;
      } else if (got != kDest) {
        EXPECT_EQ(got, ~(kBrush ^ kDest) & 0x00FFFFFF) << x << "," << y;
        ++inside;
      }
    }
  }
  EXPECT_GT(outline, 40);
  EXPECT_GT(inside, 100);
}

struct Box {
  std::int32_t l, t, r, b;
};

std::vector<Pixel> Pixels(const std::function<void(DeviceContext&)>& draw,
                          const Pen& pen = MakePen(PS_DASH, 1)) {
  Surface s(72, 56);
  DeviceContext dc(s);
  dc.SelectPen(pen);
  dc.SelectBrush(HatchBrush(HS_CROSS, kRed));
  dc.SetBkColor(kGreen);
  draw(dc);
  return AllPixels(s);
}

class RoundRectCorners : public ::testing::TestWithParam<Box> {};

// Corner sizes count without their sign; corners as large as the box or larger give the box's
// ellipse; a zero corner gives the rectangle.
TEST_P(RoundRectCorners, MatchTheirEquivalents) {
  const Box b = GetParam();
  const std::int32_t w = b.r - b.l, h = b.b - b.t;
  for (const Pen& pen : {MakePen(PS_DASH, 1), MakePen(PS_SOLID, 3)}) {
    const auto positive =
        Pixels([&](DeviceContext& dc) { dc.RoundRect(b.l, b.t, b.r, b.b, 16, 12); }, pen);
    EXPECT_EQ(Pixels([&](DeviceContext& dc) { dc.RoundRect(b.l, b.t, b.r, b.b, -16, -12); }, pen),
              positive);
    EXPECT_EQ(Pixels([&](DeviceContext& dc) { dc.RoundRect(b.l, b.t, b.r, b.b, 16, -12); }, pen),
              positive);
    EXPECT_EQ(Pixels([&](DeviceContext& dc) { dc.RoundRect(b.l, b.t, b.r, b.b, -16, 12); }, pen),
              positive);
    const auto ellipse = Pixels([&](DeviceContext& dc) { dc.Ellipse(b.l, b.t, b.r, b.b); }, pen);
    EXPECT_EQ(Pixels([&](DeviceContext& dc) { dc.RoundRect(b.l, b.t, b.r, b.b, w, h); }, pen),
              ellipse);
    EXPECT_EQ(
        Pixels([&](DeviceContext& dc) { dc.RoundRect(b.l, b.t, b.r, b.b, -3 * w, 5 * h); }, pen),
        ellipse);
    const auto rectangle =
        Pixels([&](DeviceContext& dc) { dc.Rectangle(b.l, b.t, b.r, b.b); }, pen);
    EXPECT_EQ(Pixels([&](DeviceContext& dc) { dc.RoundRect(b.l, b.t, b.r, b.b, 0, 0); }, pen),
              rectangle);
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, RoundRectCorners,
                         ::testing::Values(Box{4, 4, 60, 50}, Box{10, 3, 37, 22}, Box{5, 5, 30, 11},
                                         Box{-10, -6, 40, 30}));

// Corners may come in either order; the figure is the same.
TEST(FigureCorners, ReversedCornersDrawTheSameFigure) {
  const Box b{6, 5, 61, 47};
  for (const Pen& pen : {MakePen(PS_DOT, 1), MakePen(PS_SOLID, 4)}) {
    EXPECT_EQ(Pixels([&](DeviceContext& dc) { dc.Ellipse(b.r, b.b, b.l, b.t); }, pen),
              Pixels([&](DeviceContext& dc) { dc.Ellipse(b.l, b.t, b.r, b.b); }, pen));
    EXPECT_EQ(Pixels([&](DeviceContext& dc) { dc.Ellipse(b.l, b.b, b.r, b.t); }, pen),
              Pixels([&](DeviceContext& dc) { dc.Ellipse(b.l, b.t, b.r, b.b); }, pen));
    EXPECT_EQ(Pixels([&](DeviceContext& dc) { dc.RoundRect(b.r, b.t, b.l, b.b, 20, 14); }, pen),
              Pixels([&](DeviceContext& dc) { dc.RoundRect(b.l, b.t, b.r, b.b, 20, 14); }, pen));
    EXPECT_EQ(Pixels([&](DeviceContext& dc) { dc.Pie(b.r, b.b, b.l, b.t, 70, 0, 0, 0); }, pen),
              Pixels([&](DeviceContext& dc) { dc.Pie(b.l, b.t, b.r, b.b, 70, 0, 0, 0); }, pen));
  }
}

// A negative pen width draws at its magnitude, as CreatePen takes it; an inside-frame pen then
// shrinks the box by the magnitude too, never grows it.
TEST(FigurePens, NegativeInsideFrameWidthDrawsAsItsMagnitude) {
  const Box b{6, 5, 61, 47};
  for (int width : {3, 10}) {
    SCOPED_TRACE(width);
    const Pen positive = MakePen(PS_INSIDEFRAME, width), negative = MakePen(PS_INSIDEFRAME, -width);
    auto ellipse = [&](DeviceContext& dc) { dc.Ellipse(b.l, b.t, b.r, b.b); };
    auto roundrect = [&](DeviceContext& dc) { dc.RoundRect(b.l, b.t, b.r, b.b, 20, 14); };
    auto pie = [&](DeviceContext& dc) { dc.Pie(b.l, b.t, b.r, b.b, 70, 0, 0, 0); };
    EXPECT_EQ(Pixels(ellipse, negative), Pixels(ellipse, positive));
    EXPECT_EQ(Pixels(roundrect, negative), Pixels(roundrect, positive));
    EXPECT_EQ(Pixels(pie, negative), Pixels(pie, positive));
  }
}

// A chord counter-clockwise from one radial to another is the chord clockwise from the second to
// the first, pixel for pixel (the oracle agrees); drawn clockwise between the same radials it
// keeps the other side.
TEST(ArcDirection, ClockwiseChordWithSwappedRadialsIsTheSame) {
  const Box b{6, 5, 61, 47};
  const Pen pen = MakePen(PS_SOLID, 1);
  const auto ccw =
      Pixels([&](DeviceContext& dc) { dc.Chord(b.l, b.t, b.r, b.b, 70, 10, 0, 50); }, pen);
  const auto cw = Pixels(
      [&](DeviceContext& dc) {
        dc.SetArcDirection(AD_CLOCKWISE);
        dc.Chord(b.l, b.t, b.r, b.b, 0, 50, 70, 10);
      },
      pen);
  const auto other_side = Pixels(
      [&](DeviceContext& dc) {
        dc.SetArcDirection(AD_CLOCKWISE);
        dc.Chord(b.l, b.t, b.r, b.b, 70, 10, 0, 50);
      },
      pen);
  EXPECT_EQ(cw, ccw);
  EXPECT_NE(other_side, ccw);
}

// Any corners in the 32-bit range finish promptly and touch only pixels inside the box.
TEST(FigureExtremes, HugeAndOffSurfaceBoxesStayInsideTheirBox) {
  const Box boxes[] = {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                       {INT32_MAX, 0, INT32_MIN, 40},
                       {-3000000, -100, 3000000, 30},
                       {-40, 10, 30, 2000000000},
                       {60, 50, 60, 50}};
  for (const Box& b : boxes) {
    for (Figure f :
         {Figure::kEllipse, Figure::kRoundRect, Figure::kArc, Figure::kPie, Figure::kChord}) {
      Surface s(64, 48);
      DeviceContext dc(s);
      dc.SelectPen(MakePen(PS_DASH, 1));
      DrawFigure(dc, f, {b.l, b.t, b.r, b.b});
      const Rect box = Rect{b.l, b.t, b.r, b.b}.Normalized();
      for (std::int32_t y = 0; y < 48; ++y)
        for (std::int32_t x = 0; x < 64; ++x)
          if (s.At(x, y) != kWhitePixel) {
            ASSERT_TRUE(box.Contains(x, y)) << x << "," << y;
          }
    }
  }
}

// Near the bottom of an ellipse millions of pixels wide the curve is flat: its last row is
// outline and the rows above it are inside, across the whole surface.
TEST(FigureExtremes, HugeFlatEllipseShowsItsBottomEdge) {
  Surface s(64, 48);
  DeviceContext dc(s);
  dc.SelectBrush(SolidBrush(kRed));
  dc.Ellipse(-3000000, -100, 3000000, 30);
  const auto picture = Picture(s);
  EXPECT_EQ(picture[29], std::string(64, '#'));
  for (int y = 0; y < 29; ++y) EXPECT_EQ(picture[y], std::string(64, 'r')) << y;
  EXPECT_EQ(picture[30], std::string(64, '.'));
}

// An arc, chord or pie on a box two pixels high and far wider than the surface, from a radial
// up and to the left to one down and to the left: the left halves of both rows, which cross the
// whole surface (the oracle's pixels for the 2,000,000-pixel box; the 2,000,000,000-pixel one
// is past GDI's fixed-point range and follows the same rule). Only the visible part of each row
// is walked, so the widest box costs no more than the narrow one.
TEST(FigureExtremes, FlatArcAcrossTheSurfaceDrawsBothRows) {
  for (const std::int32_t right : {2000000, 2000000000}) {
    for (Figure f : {Figure::kArc, Figure::kPie, Figure::kChord}) {
      Surface s(64, 48);
      DeviceContext dc(s);
      dc.SelectBrush(SolidBrush(kRed));
      switch (f) {
        case Figure::kArc:
          dc.Arc(0, 10, right, 12, 0, 0, 0, 40);
          break;
        case Figure::kPie:
          dc.Pie(0, 10, right, 12, 0, 0, 0, 40);
          break;
        default:
          dc.Chord(0, 10, right, 12, 0, 0, 0, 40);
      }
      const auto picture = Picture(s);
      for (int y = 0; y < 48; ++y)
        EXPECT_EQ(picture[y], std::string(64, y == 10 || y == 11 ? '#' : '.'))
            << "row " << y << ", box " << right << " wide, figure " << static_cast<int>(f);
    }
  }
}

// A box two pixels wide and four million high keeps only its two middle rows, as a short one
// does: from a radial up and right to one down and right the arc, chord or pie is the 2 x 2
// square there, which a 3-pixel pen draws as a rounded blot (the oracle's pixels).
TEST(FigureExtremes, HugeNarrowArcKeepsOnlyItsMiddleRows) {
  for (Figure f : {Figure::kArc, Figure::kPie, Figure::kChord}) {
    Surface s(64, 48);
    DeviceContext dc(s);
    dc.SelectPen(MakePen(PS_SOLID, 3));
    dc.SelectBrush(SolidBrush(kRed));
    switch (f) {
      case Figure::kArc:
        dc.Arc(20, -1999976, 22, 2000024, 100, 0, 100, 40);
        break;
      case Figure::kPie:
        dc.Pie(20, -1999976, 22, 2000024, 100, 0, 100, 40);
        break;
      default:
        dc.Chord(20, -1999976, 22, 2000024, 100, 0, 100, 40);
    }
    const auto picture = Picture(s);
    for (int y = 0; y < 48; ++y) {
      std::string row(64, '.');
      if (y == 22 || y == 25) row.replace(20, 2, "##");
      if (y == 23 || y == 24) row.replace(19, 4, "####");
      EXPECT_EQ(picture[y], row) << "row " << y << ", figure " << static_cast<int>(f);
    }
  }
}

}  // namespace
}  // namespace gdi

namespace gdi {
namespace {

// A small surface sees exactly the part of a figure that a surface large enough to hold the
// whole figure shows there: leaving out the parts of a wide outline beyond the clip, and skipping
// figures that cannot reach it, must not change a pixel.
TEST(FigureClipping, SmallTargetShowsItsPartOfTheWholeFigure) {
  enum class Kind { kEllipse, kRoundRect, kPie, kChord, kArc };
  constexpr std::int32_t kWindow = 40, kOffset = 600, kLarge = 1400;
  std::mt19937 random(20261220);
  auto coordinate = [&](std::int32_t lo, std::int32_t hi) {
    return std::uniform_int_distribution<std::int32_t>(lo, hi)(random);
  };
  for (int n = 0; n < 300; ++n) {
    const Kind kind = static_cast<Kind>(n % 5);
    const std::int32_t l = coordinate(-500, 30), t = coordinate(-500, 30);
    const std::int32_t r = coordinate(10, 540), b = coordinate(10, 540);
    // Pens of 90 and 130 pixels have dots that cover the whole small surface.
    const std::int32_t width = std::vector<std::int32_t>{0, 3, 8, 25, 90, 130}[coordinate(0, 5)];
    const int style = width == 0 ? (n % 3 == 0 ? PS_DOT : PS_SOLID) : PS_SOLID;
    const Point s{coordinate(-600, 600), coordinate(-600, 600)};
    const Point e{coordinate(-600, 600), coordinate(-600, 600)};
    const std::int32_t cw = coordinate(0, 400), ch = coordinate(0, 400);
    // A pie closes through the box's centre as integer division gives it, truncated towards
    // zero, so a box whose centre is a negative half pixel is not the same figure moved.
    if (kind == Kind::kPie &&
        (((l + r) < 0 && (l + r) % 2 != 0) || ((t + b) < 0 && (t + b) % 2 != 0)))
      continue;
    auto draw = [&](DeviceContext& dc, std::int32_t d) {
      dc.SelectPen(MakePen(style, width, kRed));
      Brush hatch;
      hatch.style = BS_HATCHED;
      hatch.hatch = HS_DIAGCROSS;
      hatch.color = kGreen;
      dc.SelectBrush(hatch);
      dc.SetBrushOrg({d, d});
      switch (kind) {
        case Kind::kEllipse:
          dc.Ellipse(l + d, t + d, r + d, b + d);
          break;
        case Kind::kRoundRect:
          dc.RoundRect(l + d, t + d, r + d, b + d, cw, ch);
          break;
        case Kind::kPie:
          dc.Pie(l + d, t + d, r + d, b + d, s.x + d, s.y + d, e.x + d, e.y + d);
          break;
        case Kind::kChord:
          dc.Chord(l + d, t + d, r + d, b + d, s.x + d, s.y + d, e.x + d, e.y + d);
          break;
        case Kind::kArc:
          dc.Arc(l + d, t + d, r + d, b + d, s.x + d, s.y + d, e.x + d, e.y + d);
          break;
      }
    };
    Surface small(kWindow, kWindow), large(kLarge, kLarge);
    DeviceContext small_dc(small), large_dc(large);
    draw(small_dc, 0);
    draw(large_dc, kOffset);
    int differing = 0;
    for (std::int32_t y = 0; y < kWindow; ++y)
      for (std::int32_t x = 0; x < kWindow; ++x)
        differing += small.At(x, y) != large.At(x + kOffset, y + kOffset);
    EXPECT_EQ(differing, 0) << "case " << n << ": kind " << int(kind) << " box " << l << " " << t
                            << " " << r << " " << b << " pen " << width;
  }
}

}  // namespace
}  // namespace gdi
