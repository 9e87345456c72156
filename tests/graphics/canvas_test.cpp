// The canvas's own rules: the pen and brush couplings, the background that figures take from
// the brush and lines keep, the mix modes, single pixels and the copy mode of block copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/canvas.h"

namespace graphics {
namespace {

TEST(CanvasSettings, StartWithTheDefaults) {
  TBitmap bitmap(4, 4);
  const TCanvas& canvas = bitmap.Canvas();
  EXPECT_EQ(canvas.Pen().Color(), clBlack);
  EXPECT_EQ(canvas.Pen().Width(), 1);
  EXPECT_EQ(canvas.Pen().Style(), psSolid);
  EXPECT_EQ(canvas.Pen().Mode(), pmCopy);
  EXPECT_EQ(canvas.Brush().Color(), clWhite);
  EXPECT_EQ(canvas.Brush().Style(), bsSolid);
  EXPECT_EQ(canvas.CopyMode(), gdi::SRCCOPY);
}

TEST(CanvasSettings, BrushStyleAndColourAreCoupled) {
  TBrush brush;
  brush.SetColor(clRed);
  brush.SetStyle(bsClear);
  EXPECT_EQ(brush.Color(), clWhite) << "bsClear whitens the colour";
  brush.SetColor(clBlue);
  EXPECT_EQ(brush.Style(), bsSolid) << "a colour under bsClear makes the brush solid";
  EXPECT_EQ(brush.Color(), clBlue);
  brush.SetStyle(bsCross);
  brush.SetColor(clGreen);
  EXPECT_EQ(brush.Style(), bsCross) << "a hatched brush keeps its style";
}

TEST(CanvasSettings, NegativePenWidthIsIgnored) {
  TPen pen;
  pen.SetWidth(7);
  pen.SetWidth(-1);
  EXPECT_EQ(pen.Width(), 7);
  pen.SetWidth(0);
  EXPECT_EQ(pen.Width(), 0);
}

// Row y of the bitmap as letters: K black, W white, R red, G green, ? anything else.
std::string RowLetters(TCanvas& canvas, std::int32_t y, std::int32_t width) {
  std::string out;
  for (std::int32_t x = 0; x < width; ++x) {
    switch (canvas.Pixel(x, y)) {
      case clBlack:
        out += 'K';
        break;
      case clWhite:
        out += 'W';
        break;
      case clRed:
        out += 'R';
        break;
      case 0x00FF00:
        out += 'G';
        break;
      default:
        out += '?';
    }
  }
  return out;
}

// tests/graphics/oracle/canvas_background.gdi: the gaps of a dashed line show the background
// that the last figure took from its brush; a new canvas has an opaque white one.
TEST(CanvasBackground, DashGapsShowTheBackgroundOfTheLastFigure) {
  TBitmap bitmap(40, 9);
  TCanvas& canvas = bitmap.Canvas();
  for (std::int32_t y = 0; y < 9; ++y) {
    for (std::int32_t x = 0; x < 40; ++x) canvas.SetPixel(x, y, 0x00FF00);
  }
  const auto dashed_line = [&](std::int32_t y) {
    canvas.Pen().SetStyle(psDash);
    canvas.MoveTo(0, y);
    canvas.LineTo(40, y);
    canvas.Pen().SetStyle(psSolid);
  };
  dashed_line(1);
  canvas.Brush().SetColor(clRed);
  canvas.Rectangle(-20, -20, -10, -10);
  dashed_line(4);
  canvas.Brush().SetColor(clBlue);
  canvas.Brush().SetStyle(bsCross);
  canvas.Rectangle(-20, -20, -10, -10);
  // A brush change alone, without a figure, does not reach the background.
  canvas.Brush().SetStyle(bsSolid);
  dashed_line(7);

  EXPECT_EQ(RowLetters(canvas, 1, 40), "KKKKKKKKKKKKKKKKKKWWWWWWKKKKKKKKKKKKKKKK");
  EXPECT_EQ(RowLetters(canvas, 4, 40), "KKKKKKKKKKKKKKKKKKRRRRRRKKKKKKKKKKKKKKKK");
  EXPECT_EQ(RowLetters(canvas, 7, 40), "KKKKKKKKKKKKKKKKKKGGGGGGKKKKKKKKKKKKKKKK");
}

TEST(CanvasBackground, FiguresSetModeAndColourFromTheBrush) {
  struct Case {
    TBrushStyle style;
    TColor color;
    int mode;
    gdi::ColorRef background;
  };
  const Case cases[] = {
      {bsSolid, 0x123456, gdi::OPAQUE, 0x123456},
      {bsClear, 0x123456, gdi::TRANSPARENT, 0x000000},  // bsClear made the colour white
      {bsDiagCross, 0x123456, gdi::TRANSPARENT, 0xEDCBA9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.style));
    TBitmap bitmap(2, 2);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(c.color);
    canvas.Brush().SetStyle(c.style);
    canvas.Ellipse(0, 0, 2, 2);
    const gdi::DcState& state = canvas.Target().dc()->state();
    EXPECT_EQ(state.bk_mode, c.mode);
    EXPECT_EQ(state.bk_color, c.background);
  }
}

// tests/graphics/oracle/canvas_brushes.gdi: the inside takes the brush; a clear brush and the
// gaps of a hatch brush let the card show through.
TEST(CanvasBackground, FigureInsidesFollowTheBrush) {
  struct Case {
    const char* name;
    TBrushStyle style;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"solid",
       bsSolid,
       {"GGGGGGGGGGGG", "GKKKKKKKKKKG", "GKRRRRRRRRKG", "GKRRRRRRRRKG", "GKRRRRRRRRKG",
        "GKRRRRRRRRKG", "GKRRRRRRRRKG", "GKRRRRRRRRKG", "GKRRRRRRRRKG", "GKRRRRRRRRKG",
        "GKKKKKKKKKKG", "GGGGGGGGGGGG"}},
      {"clear",
       bsClear,
       {"GGGGGGGGGGGG", "GKKKKKKKKKKG", "GKGGGGGGGGKG", "GKGGGGGGGGKG", "GKGGGGGGGGKG",
        "GKGGGGGGGGKG", "GKGGGGGGGGKG", "GKGGGGGGGGKG", "GKGGGGGGGGKG", "GKGGGGGGGGKG",
        "GKKKKKKKKKKG", "GGGGGGGGGGGG"}},
      {"diagonal cross",
       bsDiagCross,
       {"GGGGGGGGGGGG", "GKKKKKKKKKKG", "GKRGGRGGGGKG", "GKGRRGGGGGKG", "GKGRRGGGGGKG",
        "GKRGGRGGGGKG", "GKGGGGRGGRKG", "GKGGGGGRRGKG", "GKGGGGGRRGKG", "GKGGGGRGGRKG",
        "GKKKKKKKKKKG", "GGGGGGGGGGGG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap bitmap(12, 12);
    TCanvas& canvas = bitmap.Canvas();
    for (std::int32_t y = 0; y < 12; ++y) {
      for (std::int32_t x = 0; x < 12; ++x) canvas.SetPixel(x, y, 0x00FF00);
    }
    canvas.Brush().SetColor(clRed);
    canvas.Brush().SetStyle(c.style);
    canvas.Rectangle(1, 1, 11, 11);
    for (std::int32_t y = 0; y < 12; ++y) EXPECT_EQ(RowLetters(canvas, y, 12), c.rows[y]) << y;
  }
}

// Drawing a line twice in pmNotXor restores every pixel; once, it changes those it covers.
TEST(CanvasPenMode, NotXorTwiceRestoresTheBitmap) {
  TBitmap bitmap(16, 16);
  TCanvas& canvas = bitmap.Canvas();
  for (std::int32_t i = 0; i < 16; ++i) canvas.SetPixel(i, i, 0x00336699 + std::uint32_t(i));
  const gdi::Surface before = bitmap.Surface();
  canvas.Pen().SetMode(pmNotXor);
  canvas.Pen().SetColor(0x00808080);
  canvas.MoveTo(0, 0);
  canvas.LineTo(16, 16);
  EXPECT_NE(canvas.Pixel(3, 3), before.At(3, 3) & 0xFFFFFF);
  canvas.MoveTo(0, 0);
  canvas.LineTo(16, 16);
  for (std::int32_t y = 0; y < 16; ++y) {
    for (std::int32_t x = 0; x < 16; ++x) ASSERT_EQ(bitmap.Surface().At(x, y), before.At(x, y));
  }
  EXPECT_EQ(canvas.PenPos(), (gdi::Point{16, 16}));
}

TEST(CanvasPixels, ReadAndWriteSinglePixelsInsideTheBitmapOnly) {
  TBitmap bitmap(3, 2);
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetPixel(2, 1, clRed);
  canvas.SetPixel(3, 1, clRed);
  canvas.SetPixel(-1, 0, clRed);
  EXPECT_EQ(canvas.Pixel(2, 1), clRed);
  EXPECT_EQ(bitmap.Surface().At(2, 1), 0xFF0000u) << "stored as 0x00RRGGBB";
  EXPECT_EQ(canvas.Pixel(0, 0), clWhite);
  EXPECT_EQ(canvas.Pixel(3, 1), gdi::CLR_INVALID);
  EXPECT_EQ(canvas.Pixel(0, -1), gdi::CLR_INVALID);
}

}  // namespace
}  // namespace graphics
