#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "gdi/dc.h"
#include "gdi/raster.h"

namespace gdi {
namespace {

constexpr ColorRef kFore = 0x000000FF;  // red
constexpr ColorRef kBack = 0x0000FFFF;  // yellow
constexpr Pixel kGround = 0x00406080;

// The hatch cells as the oracle's findings describe them, for cell coordinates (x, y) in 0..7.
const std::function<bool(int, int)> kHatchRule[6] = {
    [](int, int y) { return y == 3; },
    [](int x, int) { return x == 4; },
    [](int x, int y) { return x == y; },
    [](int x, int y) { return x + y == 7; },
    [](int x, int y) { return x == 4 || y == 3; },
    [](int x, int y) { return x == y || x + y == 7; },
};

struct HatchCase {
  int hatch;
  int bk_mode;
  Point origin;
};

class HatchCells : public ::testing::TestWithParam<HatchCase> {};

// PatBlt and a brush span (the interior of a figure) paint the same hatch, aligned to the brush
// origin; the gaps take the background colour in OPAQUE mode and keep the surface otherwise.
TEST_P(HatchCells, CellsFollowTheOriginAndTheBackgroundMode) {
  const HatchCase& c = GetParam();
  for (const bool through_span : {false, true}) {
    Surface s(21, 19, kGround);
    DeviceContext dc(s);
    dc.SelectBrush(HatchBrush(c.hatch, kFore));
    dc.SetBkMode(c.bk_mode);
    dc.SetBkColor(kBack);
    dc.SetBrushOrg(c.origin);
    if (through_span) {
      raster::BrushPainter painter(dc);
      for (std::int64_t y = 0; y < 19; ++y) painter.Span(y, 0, 21);
    } else {
      ASSERT_TRUE(dc.PatBlt(0, 0, 21, 19, PATCOPY));
    }
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 21; ++x) {
        const bool on = kHatchRule[c.hatch]((x - c.origin.x) & 7, (y - c.origin.y) & 7);
        const Pixel expected = on ? PixelFromColorRef(kFore)
                               : c.bk_mode == OPAQUE ? PixelFromColorRef(kBack)
                                                     : kGround;
        ASSERT_EQ(s.At(x, y), expected) << "hatch " << c.hatch << " at " << x << "," << y
                                        << (through_span ? " span" : " PatBlt");
      }
  }
}

std::vector<HatchCase> AllHatchCases() {
  std::vector<HatchCase> v;
  for (int h = HS_HORIZONTAL; h <= HS_DIAGCROSS; ++h)
    for (int mode : {OPAQUE, TRANSPARENT})
      for (Point o : {Point{0, 0}, Point{3, 5}, Point{-2, 7}}) v.push_back({h, mode, o});
  return v;
}

INSTANTIATE_TEST_SUITE_P(SixByModeByOrigin, HatchCells, ::testing::ValuesIn(AllHatchCases()));

// MERGECOPY from a source unlike the destination: brush AND source; the hatch gaps give
// source AND background colour when OPAQUE and the source itself when TRANSPARENT (oracle).
TEST(BrushMergeCopy, SolidAndHatchBrushes) {
  Surface src(16, 2, 0x00C3A5F0);
  src.Set(1, 0, 0x00FFFFFF);
  const struct {
    Brush brush;
    int bk_mode;
    Pixel on, off;  // at the vertical hatch line x = 4 and elsewhere, for source C3A5F0
  } cases[] = {
      {SolidBrush(0x0080C0F0), OPAQUE, 0x00C3A580 & 0x00F0C080, 0x00C3A5F0 & 0x00F0C080},
      {HatchBrush(HS_VERTICAL, kFore), OPAQUE, 0x00C30000, 0x00C3A5F0 & 0x00FFFF00},
      {HatchBrush(HS_VERTICAL, kFore), TRANSPARENT, 0x00C30000, 0x00C3A5F0},
  };
  for (const auto& c : cases) {
    Surface s(16, 2, kGround);
    DeviceContext dc(s);
    dc.SelectBrush(c.brush);
    dc.SetBkMode(c.bk_mode);
    dc.SetBkColor(kBack);
    ASSERT_TRUE(dc.BitBlt(0, 0, 16, 2, &src, 0, 0, MERGECOPY));
    const bool solid = c.brush.style == BS_SOLID;
    EXPECT_EQ(s.At(4, 1), solid ? (0x00C3A5F0 & 0x00F0C080) : c.on);
    EXPECT_EQ(s.At(12, 1), solid ? (0x00C3A5F0 & 0x00F0C080) : c.on);
    EXPECT_EQ(s.At(5, 1), c.off);
    EXPECT_EQ(s.At(1, 0) & 0x00FFFFFF, solid ? 0x00F0C080u : c.bk_mode == OPAQUE ? 0x00FFFF00u : 0x00FFFFFFu);
  }
}

// The oracle moves the hatch cell by twice the distance between source and destination for
// MERGECOPY: a copy one pixel to the right puts the vertical line at x = 6, not 4.
TEST(BrushMergeCopy, CellMovesWithTheSourceOffset) {
  Surface src(8, 1, 0x00FFFFFF);
  const struct {
    std::int32_t dx, sx, line;
  } cases[] = {{0, 0, 4}, {1, 0, 6}, {0, 1, 2}, {1, 1, 4}, {3, 0, 10}};
  for (const auto& c : cases) {
    Surface s(16, 1, 0);
    DeviceContext dc(s);
    dc.SelectBrush(HatchBrush(HS_VERTICAL, 0x00FFFFFF));
    dc.SetBkColor(0);
    ASSERT_TRUE(dc.BitBlt(c.dx, 0, 8 - c.sx, 1, &src, c.sx, 0, MERGECOPY));
    std::int32_t found = -1;
    for (std::int32_t x = 0; x < 16; ++x)
      if (s.At(x, 0) == 0x00FFFFFF) found = x;
    EXPECT_EQ(found, c.line) << "dx " << c.dx << " sx " << c.sx;
  }
  // Down the surface the cell moves by twice the visible top, whatever the source row: a copy
  // to row 1 from row 5 puts the horizontal line at y = 5.
  Surface tall(1, 16, 0x00FFFFFF);
  Surface s(1, 16, 0);
  DeviceContext dc(s);
  dc.SelectBrush(HatchBrush(HS_HORIZONTAL, 0x00FFFFFF));
  dc.SetBkColor(0);
  ASSERT_TRUE(dc.BitBlt(0, 1, 1, 9, &tall, 0, 5, MERGECOPY));
  for (std::int32_t y = 0; y < 16; ++y) EXPECT_EQ(s.At(0, y) != 0, y == 5) << y;
}

// Monochrome pattern brushes: 0 bits in the text colour, 1 bits in the background colour, in
// either background mode. Colour patterns tile from the brush origin whatever their size.
TEST(PatternBrush, MonochromeAndColourTiles) {
  Surface mono(8, 8, 0);
  for (int x = 0; x < 8; ++x) mono.Set(x, 0, x < 3 ? 1 : 0);
  for (const int mode : {OPAQUE, TRANSPARENT}) {
    Surface s(10, 2, kGround);
    DeviceContext dc(s);
    dc.SelectBrush(Brush{BS_PATTERN, 0, 0, mono, true});
    dc.SetBkMode(mode);
    dc.SetBkColor(kBack);
    dc.SetTextColor(kFore);
    ASSERT_TRUE(dc.PatBlt(0, 0, 10, 2, PATCOPY));
    EXPECT_EQ(s.At(0, 0), PixelFromColorRef(kBack));
    EXPECT_EQ(s.At(3, 0), PixelFromColorRef(kFore));
    EXPECT_EQ(s.At(8, 0), PixelFromColorRef(kBack)) << "tiles every 8";
    EXPECT_EQ(s.At(0, 1), PixelFromColorRef(kFore));
  }
  Surface tile(3, 2);
  for (int i = 0; i < 6; ++i) tile.Set(i % 3, i / 3, 0x00010101 * (i + 1));
  Surface s(7, 4, 0);
  DeviceContext dc(s);
  dc.SelectBrush(Brush{BS_PATTERN, 0, 0, tile, false});
  dc.SetBrushOrg({1, 1});
  ASSERT_TRUE(dc.PatBlt(0, 0, 7, 4, PATCOPY));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x)
      ASSERT_EQ(s.At(x, y), tile.At((x + 2) % 3, (y + 1) % 2)) << x << "," << y;
}

// A brush span under a mix mode: NOTXOR twice restores, a hatch in TRANSPARENT mode only
// touches its lines.
TEST(BrushPainter, MixModesAndTransparentHatch) {
  Surface s(16, 4, kGround);
  const Surface before = s;
  DeviceContext dc(s);
  dc.SetROP2(R2_NOTXORPEN);
  dc.SelectBrush(SolidBrush(0x00123456));
  for (int pass = 0; pass < 2; ++pass) {
    raster::BrushPainter painter(dc);
    painter.Span(1, -5, 30);
    painter.Span(2, 3, 9);
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(s.At(x, y), before.At(x, y));
  dc.SetROP2(R2_XORPEN);
  dc.SetBkMode(TRANSPARENT);
  dc.SelectBrush(HatchBrush(HS_VERTICAL, 0x00FFFFFF));
  {
    raster::BrushPainter painter(dc);
    painter.Span(0, 0, 16);
  }
  for (int x = 0; x < 16; ++x)
    EXPECT_EQ(s.At(x, 0), x % 8 == 4 ? (kGround ^ 0x00FFFFFF) : kGround) << x;
}

}  // namespace
}  // namespace gdi
