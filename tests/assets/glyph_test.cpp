// The speed-button glyphs: sizes, 16 colours, the transparent background and each subject.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace assets_test {
namespace {

struct Point {
  int x, y;
};

// A glyph and what it must show. Ink is any pixel not in the background colour, which is the
// colour of the bottom-left pixel.
struct GlyphCase {
  const char* button;
  int width;
  int height;
  std::vector<Point> ink;
  std::vector<Point> background;
};

const std::vector<GlyphCase>& ShapeGlyphs() {
  static const std::vector<GlyphCase> cases = {
      // A line from the top left to the bottom right, and nothing in the other corners.
      {"LineButton", 20, 20, {{2, 2}, {10, 10}, {17, 17}}, {{17, 2}, {2, 17}, {10, 3}}},
      // A square outline: the sides are ink, the inside is not.
      {"RectangleButton",
       20,
       20,
       {{2, 2}, {17, 2}, {2, 17}, {17, 17}, {10, 2}, {2, 10}},
       {{10, 10}, {5, 5}, {14, 14}}},
      // A circle: ink at the four extremes, none in the centre or the corners.
      {"EllipseButton", 18, 18, {{8, 1}, {1, 8}, {16, 9}, {9, 16}}, {{8, 8}, {2, 2}, {15, 15}}},
      // Rounded corners: the sides are ink but the corner points are not.
      {"RoundRectButton",
       18,
       18,
       {{8, 1}, {1, 8}, {16, 8}, {8, 16}, {3, 2}},
       {{1, 1}, {16, 1}, {1, 16}, {16, 16}, {8, 8}}},
      // A square in four quarters: the dividers are ink, the middle of each quarter is not.
      {"SpeedButton1",
       20,
       20,
       {{2, 2}, {18, 18}, {10, 5}, {5, 10}, {10, 10}, {10, 15}},
       {{6, 6}, {14, 6}, {6, 14}, {14, 14}}},
      {"PenButton", 19, 20, {{3, 1}, {12, 5}, {8, 17}}, {{18, 0}, {0, 12}}},
      // The letter F: its stem and two bars, open at the right below the top bar.
      {"BrushButton",
       19,
       20,
       {{1, 4}, {1, 15}, {6, 4}, {5, 9}, {8, 5}, {17, 14}},
       {{4, 12}, {5, 7}}},
  };
  return cases;
}

TEST(Glyphs, EveryGlyphIsA16ColourBitmapWithTheBackgroundInTheBottomLeft) {
  for (std::string_view name : assets::kGlyphs) {
    SCOPED_TRACE(name);
    const Picture g = LoadBmp(name);
    EXPECT_EQ(g.bits, 4);
    EXPECT_EQ(g.colour_table.size(), 16u);
    ASSERT_GT(g.width, 0);
    // The background must be a colour the subject does not use, or the button would punch
    // holes into it: count that some pixels are background and some are not.
    const Colour background = g.At(0, g.height - 1);
    int ink = 0;
    for (Colour c : g.pixels) ink += c != background ? 1 : 0;
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, static_cast<int>(g.pixels.size()));
  }
}

TEST(Glyphs, ShapeAndToolbarGlyphsShowTheirSubject) {
  for (const GlyphCase& c : ShapeGlyphs()) {
    SCOPED_TRACE(c.button);
    const Picture g = LoadBmp(assets::GlyphName(c.button));
    ASSERT_EQ(g.width, c.width);
    ASSERT_EQ(g.height, c.height);
    const Colour background = g.At(0, g.height - 1);
    for (Point p : c.ink) EXPECT_NE(g.At(p.x, p.y), background) << p.x << ", " << p.y;
    for (Point p : c.background) EXPECT_EQ(g.At(p.x, p.y), background) << p.x << ", " << p.y;
  }
}

TEST(Glyphs, PenButtonHasARedArrow) {
  const Picture g = LoadBmp("glyph-PenButton.bmp");
  int red = 0;
  for (Colour c : g.pixels) red += c == kRed ? 1 : 0;
  EXPECT_GE(red, 10);
}

// The pen-style samples: 21 x 5, the line in the middle row and nothing else. Each on-run of
// the line is classed as long (a dash, three pixels or more) or short (a dot); the classes of
// the first runs tell the styles apart.
TEST(Glyphs, PenStyleSamplesShowTheirDashPattern) {
  struct PenCase {
    const char* button;
    std::string runs;
  };
  const PenCase cases[] = {
      {"SolidPen", "L"},      {"DashPen", "LLL"},        {"DotPen", "SSSSSSSSSSS"},
      {"DashDotPen", "LSLS"}, {"DashDotDotPen", "LSSL"},
  };
  for (const PenCase& c : cases) {
    SCOPED_TRACE(c.button);
    const Picture g = LoadBmp(assets::GlyphName(c.button));
    ASSERT_EQ(g.width, 21);
    ASSERT_EQ(g.height, 5);
    const Colour background = g.At(0, 4);
    std::string runs;
    int length = 0;
    for (int x = 0; x <= 21; ++x) {
      const bool on = x < 21 && g.At(x, 2) == kBlack;
      if (on) ++length;
      if (!on && length > 0) {
        runs += length >= 3 ? 'L' : 'S';
        length = 0;
      }
    }
    EXPECT_EQ(runs.substr(0, c.runs.size()), c.runs);
    if (c.runs == "L") {
      EXPECT_EQ(runs, "L");
    }
    for (int y : {0, 1, 3, 4}) {
      for (int x = 0; x < 21; ++x) EXPECT_EQ(g.At(x, y), background) << x << ", " << y;
    }
  }
  const Picture clear = LoadBmp("glyph-ClearPen.bmp");
  ASSERT_EQ(clear.width, 21);
  ASSERT_EQ(clear.height, 5);
  for (int x = 0; x < 21; ++x) EXPECT_EQ(clear.At(x, 2), kWhite) << x;
}

TEST(Glyphs, ColourButtonsShowAWindowWithColouredSquares) {
  for (const char* button : {"PenColor", "BrushColor"}) {
    SCOPED_TRACE(button);
    const Picture g = LoadBmp(assets::GlyphName(button));
    ASSERT_EQ(g.width, 19);
    ASSERT_EQ(g.height, 20);
    const Colour background = g.At(0, 19);
    std::set<Colour> colours;
    for (Colour c : g.pixels) {
      if (c != background && c != kBlack && c != kWhite) colours.insert(c);
    }
    // Four squares and the title bar.
    EXPECT_GE(colours.size(), 5u);
  }
}

// The brush-style samples: 20 x 20 with a black frame from 2 to 17 round a 14 x 14 inside.
class BrushGlyph {
 public:
  explicit BrushGlyph(const char* button) : g_(LoadBmp(assets::GlyphName(button))) {}
  [[nodiscard]] bool Valid() const { return g_.width == 20 && g_.height == 20; }
  [[nodiscard]] bool Ink(int x, int y) const { return g_.At(x, y) == kBlack; }
  [[nodiscard]] bool FrameIsBlack() const {
    for (int i = 2; i <= 17; ++i) {
      if (!Ink(i, 2) || !Ink(i, 17) || !Ink(2, i) || !Ink(17, i)) return false;
    }
    return true;
  }
  // True when every inside pixel equals its neighbour one step (dx, dy) away.
  [[nodiscard]] bool UniformAlong(int dx, int dy) const {
    for (int y = 3; y <= 16; ++y) {
      for (int x = 3; x <= 16; ++x) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 3 || nx > 16 || ny < 3 || ny > 16) continue;
        if (Ink(x, y) != Ink(nx, ny)) return false;
      }
    }
    return true;
  }
  [[nodiscard]] int InkInside() const {
    int n = 0;
    for (int y = 3; y <= 16; ++y) {
      for (int x = 3; x <= 16; ++x) n += Ink(x, y) ? 1 : 0;
    }
    return n;
  }
  // True when some line of the inside in direction (dx, dy), from one edge of the inside to
  // the other and at least 8 pixels long, is all ink.
  [[nodiscard]] bool HasFullLine(int dx, int dy) const {
    auto inside = [](int x, int y) { return x >= 3 && x <= 16 && y >= 3 && y <= 16; };
    for (int y0 = 3; y0 <= 16; ++y0) {
      for (int x0 = 3; x0 <= 16; ++x0) {
        if (inside(x0 - dx, y0 - dy)) continue;  // not the start of a line
        bool all = true;
        int length = 0;
        for (int x = x0, y = y0; inside(x, y); x += dx, y += dy, ++length) all &= Ink(x, y);
        if (all && length >= 8) return true;
      }
    }
    return false;
  }

 private:
  Picture g_;
};

TEST(Glyphs, BrushStyleSamplesShowTheirPattern) {
  struct BrushCase {
    const char* button;
    int min_ink, max_ink;       // how much of the 196-pixel inside is black
    bool vertical, horizontal;  // uniform down the columns, along the rows
    bool falling, rising;       // uniform along \ and along /
    bool lines_down, lines_across, lines_falling, lines_rising;  // full lines of ink
  };
  const BrushCase cases[] = {
      {"SolidBrush", 196, 196, true, true, true, true, true, true, true, true},
      {"ClearBrush", 0, 0, true, true, true, true, false, false, false, false},
      // The horizontal style's button shows vertical stripes, the vertical one's horizontal.
      {"HorizontalBrush", 20, 120, true, false, false, false, true, false, false, false},
      {"VerticalBrush", 20, 120, false, true, false, false, false, true, false, false},
      {"FDiagonalBrush", 20, 120, false, false, true, false, false, false, true, false},
      {"BDiagonalBrush", 20, 120, false, false, false, true, false, false, false, true},
      {"CrossBrush", 40, 150, false, false, false, false, true, true, false, false},
      {"DiagCrossBrush", 40, 150, false, false, false, false, false, false, true, true},
  };
  for (const BrushCase& c : cases) {
    SCOPED_TRACE(c.button);
    const BrushGlyph g(c.button);
    ASSERT_TRUE(g.Valid());
    EXPECT_TRUE(g.FrameIsBlack());
    EXPECT_GE(g.InkInside(), c.min_ink);
    EXPECT_LE(g.InkInside(), c.max_ink);
    EXPECT_EQ(g.UniformAlong(0, 1), c.vertical);
    EXPECT_EQ(g.UniformAlong(1, 0), c.horizontal);
    EXPECT_EQ(g.UniformAlong(1, 1), c.falling);
    EXPECT_EQ(g.UniformAlong(1, -1), c.rising);
    EXPECT_EQ(g.HasFullLine(0, 1), c.lines_down);
    EXPECT_EQ(g.HasFullLine(1, 0), c.lines_across);
    EXPECT_EQ(g.HasFullLine(1, 1), c.lines_falling);
    EXPECT_EQ(g.HasFullLine(1, -1), c.lines_rising);
  }
}

}  // namespace
}  // namespace assets_test
