// Properties of the pen primitives (lines, rectangles, polygons) on random scenes, and drawing
// with coordinates anywhere in the 32-bit range. Each random case is seeded by its number, so
// one failing case replays alone (--gtest_filter='*/17').
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gdi/dc.h"

namespace gdi {
namespace {

constexpr std::int32_t kW = 48, kH = 40;

Surface RandomSurface(std::mt19937& rng) {
  Surface s(kW, kH);
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) s.Set(x, y, rng());
  return s;
}

std::int32_t Coord(std::mt19937& rng, std::int32_t size) {
  return std::uniform_int_distribution<std::int32_t>(-12, size + 12)(rng);
}

Pen RandomPen(std::mt19937& rng) {
  static constexpr int kStyles[] = {PS_SOLID,      PS_DASH,        PS_DOT, PS_DASHDOT,
                                    PS_DASHDOTDOT, PS_INSIDEFRAME, PS_NULL};
  static constexpr std::int32_t kWidths[] = {0, 1, 1, 2, 3, 4, 5, 8, 11, -1, -4};
  Pen pen;
  pen.style = kStyles[rng() % 7];
  pen.width = kWidths[rng() % 11];
  pen.color = rng() & 0x00FFFFFF;
  return pen;
}

Brush RandomBrush(std::mt19937& rng) {
  Brush b;
  switch (rng() % 4) {
    case 0:
      b.style = BS_NULL;
      break;
    case 1:
      b.style = BS_HATCHED;
      b.hatch = static_cast<int>(rng() % 6);
      break;
    case 2: {
      b.style = BS_PATTERN;
      b.monochrome = true;
      b.pattern = Surface(8, 8, 0);
      for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 8; ++x) b.pattern.Set(x, y, rng() & 1);
      break;
    }
    default:
      break;
  }
  b.color = rng() & 0x00FFFFFF;
  return b;
}

std::vector<Point> RandomPoints(std::mt19937& rng, int n) {
  std::vector<Point> p(n);
  for (Point& q : p) q = {Coord(rng, kW), Coord(rng, kH)};
  return p;
}

enum class Shape { kLines, kPolyline, kPolyPolyline, kRectangle, kPolygon, kPolyPolygon };

// Draws one random figure of the given kind, chosen by the generator's state.
void DrawShape(DeviceContext& dc, Shape shape, std::mt19937 rng) {
  switch (shape) {
    case Shape::kLines: {
      const auto p = RandomPoints(rng, 5);
      dc.MoveTo(p[0].x, p[0].y);
      for (std::size_t i = 1; i < p.size(); ++i) dc.LineTo(p[i].x, p[i].y);
      break;
    }
    case Shape::kPolyline:
      dc.Polyline(RandomPoints(rng, 6));
      break;
    case Shape::kPolyPolyline: {
      const std::int32_t counts[] = {3, 4};
      dc.PolyPolyline(RandomPoints(rng, 7), counts);
      break;
    }
    case Shape::kRectangle:
      dc.Rectangle(Coord(rng, kW), Coord(rng, kH), Coord(rng, kW), Coord(rng, kH));
      break;
    case Shape::kPolygon:
      dc.Polygon(RandomPoints(rng, 3 + static_cast<int>(rng() % 6)));
      break;
    case Shape::kPolyPolygon: {
      const std::int32_t counts[] = {4, 3};
      dc.PolyPolygon(RandomPoints(rng, 7), counts);
      break;
    }
  }
}

class NotXorTwice : public testing::TestWithParam<int> {};

// Rubber-band drawing relies on it: the same figure drawn twice with R2_NOTXORPEN gives back
// every bit of the surface, whatever the pen, brush, background mode and clip.
TEST_P(NotXorTwice, RestoresEveryBit) {
  std::mt19937 rng(static_cast<std::uint32_t>(GetParam()));
  Surface surface = RandomSurface(rng);
  const Surface before = surface;
  DeviceContext dc(surface);
  dc.SelectPen(RandomPen(rng));
  dc.SelectBrush(RandomBrush(rng));
  dc.SetBkMode(rng() % 2 ? OPAQUE : TRANSPARENT);
  dc.SetBkColor(rng() & 0x00FFFFFF);
  dc.SetTextColor(rng() & 0x00FFFFFF);
  dc.SetPolyFillMode(rng() % 2 ? ALTERNATE : WINDING);
  if (rng() % 4 == 0) dc.IntersectClipRect({Coord(rng, kW), Coord(rng, kH), kW - 3, kH - 5});
  dc.SetROP2(R2_NOTXORPEN);
  const auto shape = static_cast<Shape>(rng() % 6);
  const std::mt19937 figure = rng;
  DrawShape(dc, shape, figure);
  DrawShape(dc, shape, figure);
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x)
      ASSERT_EQ(surface.At(x, y), before.At(x, y)) << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Seeds, NotXorTwice, testing::Range(0, 150));

class PaintedOnce : public testing::TestWithParam<int> {};

// A geometric pen's stroke, a single line of any pen and a rectangle (frame and fill of one
// colour) cover each pixel once: on a black surface XOR then leaves what OR leaves. A pixel
// covered twice would be XORed back to black.
TEST_P(PaintedOnce, XorLeavesWhatOrLeaves) {
  std::mt19937 rng(static_cast<std::uint32_t>(GetParam()));
  Pen pen = RandomPen(rng);
  if (pen.style == PS_NULL) pen.style = PS_SOLID;
  const ColorRef colour = (rng() & 0x00FFFFFF) | 0x000080;
  pen.color = colour;
  Brush brush;
  brush.color = colour;
  const int kind = static_cast<int>(rng() % 3);
  const std::mt19937 figure = rng;
  auto draw = [&](int rop2) {
    Surface s(kW, kH, 0);
    DeviceContext dc(s);
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
    dc.SetROP2(rop2);
    std::mt19937 r = figure;
    if (kind == 0) {
      const auto p = RandomPoints(r, 2);
      dc.MoveTo(p[0].x, p[0].y);
      dc.LineTo(p[1].x, p[1].y);
    } else if (kind == 1) {
      dc.Rectangle(Coord(r, kW), Coord(r, kH), Coord(r, kW), Coord(r, kH));
    } else {
      if (pen.width < 2)
        dc.SelectPen(Pen{PS_SOLID, 3 + static_cast<std::int32_t>(r() % 6), colour});
      if (r() % 2)
        dc.Polyline(RandomPoints(r, 5));
      else
        dc.Polygon(RandomPoints(r, 5));
    }
    return s;
  };
  const Surface with_xor = draw(R2_XORPEN), with_or = draw(R2_MERGEPEN);
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x)
      ASSERT_EQ(with_xor.At(x, y) & 0x00FFFFFF, with_or.At(x, y) & 0x00FFFFFF)
          << "pixel " << x << "," << y << " kind " << kind;
}

INSTANTIATE_TEST_SUITE_P(Seeds, PaintedOnce, testing::Range(0, 150));

// Figures whose corners lie anywhere in the 32-bit range: the work is bounded by the surface
// and exactly the expected pixels change. Expected pictures are worked out by hand: rows of a
// 32 x 32 surface, 'x' for the pen colour, 'b' for the brush, '.' untouched.
struct FarCase {
  const char* name;
  void (*draw)(DeviceContext&);
  // Which pixels change, and to what.
  char (*expect)(std::int32_t x, std::int32_t y);
};

constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;

const FarCase kFarCases[] = {
    {"diagonal through the whole range",
     [](DeviceContext& dc) {
       dc.MoveTo(kMin, kMin);
       dc.LineTo(kMax, kMax);
     },
     [](std::int32_t x, std::int32_t y) { return x == y ? 'x' : '.'; }},
    {"horizontal through the whole range",
     [](DeviceContext& dc) {
       dc.MoveTo(kMin, 5);
       dc.LineTo(kMax, 5);
     },
     [](std::int32_t, std::int32_t y) { return y == 5 ? 'x' : '.'; }},
    {"line wholly left of the surface",
     [](DeviceContext& dc) {
       dc.MoveTo(kMin, kMin);
       dc.LineTo(kMin + 5, kMax);
     },
     [](std::int32_t, std::int32_t) { return '.'; }},
    // 2^31 pixels of PS_DASH (18 on, 6 off) before column 0: 2^31 mod 24 = 8, so column 0 is
    // the ninth pixel of a dash.
    {"dash phase far from the start",
     [](DeviceContext& dc) {
       dc.SelectPen(Pen{PS_DASH, 1, 0});
       dc.SetBkMode(TRANSPARENT);
       dc.MoveTo(kMin, 3);
       dc.LineTo(kMax, 3);
     },
     [](std::int32_t x, std::int32_t y) { return y == 3 && (x + 8) % 24 < 18 ? 'x' : '.'; }},
    {"rectangle around the surface",
     [](DeviceContext& dc) { dc.Rectangle(kMin, kMin, kMax, kMax); },
     [](std::int32_t, std::int32_t) { return 'b'; }},
    {"rectangle band across the range", [](DeviceContext& dc) { dc.Rectangle(kMax, 10, kMin, 20); },
     [](std::int32_t, std::int32_t y) {
       return y == 10 || y == 19 ? 'x' : (y > 10 && y < 19 ? 'b' : '.');
     }},
    {"wide-pen rectangle band",
     [](DeviceContext& dc) {
       dc.SelectPen(Pen{PS_SOLID, 5, 0});
       dc.Rectangle(kMin, 10, kMax, 20);
     },
     [](std::int32_t, std::int32_t y) {
       return (y >= 8 && y <= 12) || (y >= 17 && y <= 21) ? 'x' : (y > 12 && y < 17 ? 'b' : '.');
     }},
    // An inside-frame pen wider than the box moves the path up to half its width beyond the
    // 32-bit range; the stroke stays at the far end and never reaches the surface.
    {"inside frame on a thin box at the left end",
     [](DeviceContext& dc) {
       dc.SelectPen(Pen{PS_INSIDEFRAME, 100, 0});
       dc.Rectangle(kMin, 0, kMin + 1, 10);
     },
     [](std::int32_t, std::int32_t) { return '.'; }},
    {"inside frame on a thin box at the right end",
     [](DeviceContext& dc) {
       dc.SelectPen(Pen{PS_INSIDEFRAME, 100, 0});
       dc.Rectangle(kMax - 1, 20, kMax, 30);
     },
     [](std::int32_t, std::int32_t) { return '.'; }},
    {"inside frame on a thin box at the top end",
     [](DeviceContext& dc) {
       dc.SelectPen(Pen{PS_INSIDEFRAME, 100, 0});
       dc.Rectangle(0, kMin, 10, kMin + 1);
     },
     [](std::int32_t, std::int32_t) { return '.'; }},
    {"wide horizontal line",
     [](DeviceContext& dc) {
       dc.SelectPen(Pen{PS_SOLID, 7, 0});
       dc.MoveTo(kMax, 16);
       dc.LineTo(kMin, 16);
     },
     [](std::int32_t, std::int32_t y) { return y >= 13 && y <= 19 ? 'x' : '.'; }},
    {"polygon around the surface",
     [](DeviceContext& dc) {
       dc.SelectPen(Pen{PS_NULL, 1, 0});
       const Point p[] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
       dc.Polygon(p);
     },
     [](std::int32_t, std::int32_t) { return 'b'; }},
    // A geometric pen far away: every edge passes half the range away from the surface.
    {"triangle with far edges and a wide pen",
     [](DeviceContext& dc) {
       dc.SelectPen(Pen{PS_SOLID, 9, 0});
       const Point p[] = {{kMin, kMax}, {0, kMin}, {kMax, kMax}};
       dc.Polygon(p);
     },
     [](std::int32_t, std::int32_t) { return 'b'; }},
};

class FarCoordinates : public testing::TestWithParam<FarCase> {};

// A coordinate near one end of the 32-bit range, near the surface, or anywhere, leaving room
// for a shift by 16.
std::int32_t FarCoord(std::mt19937& rng) {
  switch (rng() % 4) {
    case 0:
      return INT32_MIN + 16 + static_cast<std::int32_t>(rng() % 1000);
    case 1:
      return INT32_MAX - static_cast<std::int32_t>(rng() % 1000);
    case 2:
      return static_cast<std::int32_t>(rng() % 100) - 20;
    default:
      return static_cast<std::int32_t>(rng() & 0x7FFFFFFF) - (1 << 30);
  }
}

class FarFigures : public testing::TestWithParam<int> {};

// Which pixels a figure covers does not depend on where the surface lies: a figure drawn on a
// 64 x 64 surface and the same figure moved by (-16, -16) on a 32 x 32 surface agree on the
// smaller surface's pixels, however far away the figure's corners are. The shift is a multiple
// of 8, so hatch brushes keep their alignment.
TEST_P(FarFigures, AgreeWhereverTheSurfaceLies) {
  std::mt19937 rng(static_cast<std::uint32_t>(GetParam()));
  const Pen pen = RandomPen(rng);
  const Brush brush = RandomBrush(rng);
  const int kind = static_cast<int>(rng() % 3);
  std::vector<Point> points(static_cast<std::size_t>(2 + rng() % 4));
  for (Point& p : points) p = {FarCoord(rng), FarCoord(rng)};
  auto draw = [&](Surface& s, std::int32_t shift) {
    DeviceContext dc(s);
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
    std::vector<Point> moved = points;
    for (Point& p : moved) p = {p.x - shift, p.y - shift};
    if (kind == 0) {
      dc.Polyline(moved);
    } else if (kind == 1) {
      dc.Rectangle(moved[0].x, moved[0].y, moved[1].x, moved[1].y);
    } else {
      dc.Polygon(moved);
    }
  };
  Surface big(64, 64), small(32, 32);
  draw(big, 0);
  draw(small, 16);
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 0; x < 32; ++x)
      ASSERT_EQ(small.At(x, y), big.At(x + 16, y + 16)) << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Seeds, FarFigures, testing::Range(0, 200));

TEST_P(FarCoordinates, TouchOnlyTheExpectedPixels) {
  const FarCase& c = GetParam();
  constexpr Pixel kPaper = 0x00C0C0C0;
  Surface surface(32, 32, kPaper);
  DeviceContext dc(surface);
  dc.SelectPen(Pen{PS_SOLID, 1, 0x000000});
  Brush brush;
  brush.color = RGB(0, 0, 255);
  dc.SelectBrush(brush);
  c.draw(dc);
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 0; x < 32; ++x) {
      const char want = c.expect(x, y);
      const Pixel expected = want == 'x' ? 0x000000 : want == 'b' ? 0x0000FF : kPaper;
      ASSERT_EQ(surface.At(x, y) & 0x00FFFFFF, expected) << c.name << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FarCoordinates, testing::ValuesIn(kFarCases),
                         [](const testing::TestParamInfo<FarCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace gdi
