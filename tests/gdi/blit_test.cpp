#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/rop3.h"

namespace gdi {
namespace {

Surface RandomSurface(std::int32_t w, std::int32_t h, unsigned seed) {
  Surface s(w, h);
  std::mt19937 rng(seed);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) s.Set(x, y, rng() & 0x00FFFFFF);
  return s;
}

// The bounding box of the pixels that differ, empty when none does.
Rect Changed(const Surface& before, const Surface& after) {
  Rect r;
  for (std::int32_t y = 0; y < before.height(); ++y)
    for (std::int32_t x = 0; x < before.width(); ++x)
      if (before.At(x, y) != after.At(x, y)) r = r.Union({x, y, x + 1, y + 1});
  return r;
}

// A copy of rectangle (L, T, W, H) of a card onto itself, as the card editor's raster passes do:
// the extents are W - L and H - T for source and destination alike.
struct CardCase {
  std::int32_t w, h, left, top;
  Rect touched;
};

class CardCopy : public ::testing::TestWithParam<CardCase> {};

TEST_P(CardCopy, TouchesTheBlockBetweenTheCorners) {
  const CardCase& c = GetParam();
  Surface card = RandomSurface(c.w, c.h, 3);
  const Surface before = card;
  DeviceContext dc(card);
  ASSERT_TRUE(dc.StretchBlt(c.left, c.top, c.w - c.left, c.h - c.top, &card, c.left, c.top,
                            c.w - c.left, c.h - c.top, BLACKNESS));
  EXPECT_EQ(Changed(before, card), c.touched);
  for (std::int32_t y = c.touched.top; y < c.touched.bottom; ++y)
    for (std::int32_t x = c.touched.left; x < c.touched.right; ++x)
      ASSERT_EQ(card.At(x, y), 0u) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CardCopy,
    ::testing::Values(CardCase{1200, 1100, 1000, 1000, {1000, 1000, 1200, 1100}},
                      CardCase{1200, 1100, -1000, -1000, {0, 0, 1200, 1100}},
                      CardCase{1200, 1100, 0, 0, {0, 0, 1200, 1100}},
                      CardCase{500, 400, 300, 300, {300, 300, 500, 400}},
                      CardCase{200, 200, 1000, 1000, {}},
                      CardCase{200, 200, 300, 300, {}},
                      CardCase{1200, 900, 1000, 1000, {}}));

// With source and destination the same pixels (S = D) the codes act on D alone.
TEST(CardCopy, SelfCombinationGivesTheDocumentedResults) {
  const Surface card = RandomSurface(40, 30, 5);
  const Pixel brush = PixelFromColorRef(0x00C08040);
  const struct {
    Rop3 rop;
    Pixel (*expected)(Pixel d, Pixel p);
  } cases[] = {
      {SRCCOPY, [](Pixel d, Pixel) { return d; }},
      {SRCAND, [](Pixel d, Pixel) { return d; }},
      {MERGECOPY, [](Pixel d, Pixel p) { return d & p; }},
      {DSTINVERT, [](Pixel d, Pixel) { return ~d; }},
      {BLACKNESS, [](Pixel, Pixel) { return Pixel{0}; }},
      {WHITENESS, [](Pixel, Pixel) { return ~Pixel{0}; }},
  };
  for (const auto& c : cases) {
    Surface s = card;
    DeviceContext dc(s);
    dc.SelectBrush(SolidBrush(0x00C08040));
    ASSERT_TRUE(dc.StretchBlt(-1000, -1000, 40 + 1000, 30 + 1000, &s, -1000, -1000, 1040, 1030,
                              c.rop));
    for (std::int32_t y = 0; y < 30; ++y)
      for (std::int32_t x = 0; x < 40; ++x)
        ASSERT_EQ(s.At(x, y), c.expected(card.At(x, y), brush)) << std::hex << c.rop;
  }
}

// Tiny self-copies checked by hand: one row or one column of five pixels 1..5.
TEST(SelfCopy, OverlappingMovesReadTheSourceBeforeItIsOverwritten) {
  const struct {
    bool vertical;
    std::int32_t d, s, n;
    std::vector<Pixel> expected;
  } cases[] = {
      {false, 1, 0, 4, {1, 1, 2, 3, 4}}, {false, 0, 1, 4, {2, 3, 4, 5, 5}},
      {true, 1, 0, 4, {1, 1, 2, 3, 4}},  {true, 0, 1, 4, {2, 3, 4, 5, 5}},
      {false, 2, 0, 3, {1, 2, 1, 2, 3}}, {true, 0, 2, 3, {3, 4, 5, 4, 5}},
  };
  for (const auto& c : cases) {
    Surface s(c.vertical ? 1 : 5, c.vertical ? 5 : 1);
    for (std::int32_t i = 0; i < 5; ++i) s.Set(c.vertical ? 0 : i, c.vertical ? i : 0, i + 1);
    DeviceContext dc(s);
    if (c.vertical)
      ASSERT_TRUE(dc.BitBlt(0, c.d, 1, c.n, &s, 0, c.s, SRCCOPY));
    else
      ASSERT_TRUE(dc.BitBlt(c.d, 0, c.n, 1, &s, c.s, 0, SRCCOPY));
    std::vector<Pixel> got;
    for (std::int32_t i = 0; i < 5; ++i) got.push_back(s.At(c.vertical ? 0 : i, c.vertical ? i : 0));
    EXPECT_EQ(got, c.expected) << (c.vertical ? "column" : "row") << " " << c.s << "->" << c.d;
  }
}

// A transfer from the surface onto itself must give what a transfer from a copy of it gives,
// for moves in every direction, mirrors and stretches, under codes that read D as well.
TEST(SelfCopy, EqualsACopyFromASnapshot) {
  const struct {
    std::int32_t dx, dy, dw, dh, sx, sy, sw, sh;
    Rop3 rop;
  } cases[] = {
      {5, 0, 30, 20, 0, 0, 30, 20, SRCCOPY},     {0, 0, 30, 20, 5, 0, 30, 20, SRCINVERT},
      {0, 4, 30, 20, 0, 0, 30, 20, SRCAND},      {0, 0, 30, 20, 0, 4, 30, 20, SRCPAINT},
      {3, 2, 30, 20, 0, 0, 30, 20, NOTSRCCOPY},  {0, 0, 30, 20, 3, 2, 30, 20, 0x00B8074A},
      {34, 23, -30, -20, 1, 1, 30, 20, SRCCOPY}, {2, 2, 40, 25, 0, 0, 30, 20, SRCCOPY},
      {0, 0, 20, 13, 3, 3, 30, 20, SRCCOPY},     {36, 0, -30, 20, 5, 0, 30, 20, MERGECOPY},
  };
  for (const auto& c : cases) {
    Surface self = RandomSurface(40, 30, 9);
    Surface via_copy = self;
    const Surface snapshot = self;
    DeviceContext a(self), b(via_copy);
    a.SelectBrush(HatchBrush(HS_DIAGCROSS, 0x000000FF));
    b.SelectBrush(HatchBrush(HS_DIAGCROSS, 0x000000FF));
    ASSERT_TRUE(a.StretchBlt(c.dx, c.dy, c.dw, c.dh, &self, c.sx, c.sy, c.sw, c.sh, c.rop));
    ASSERT_TRUE(b.StretchBlt(c.dx, c.dy, c.dw, c.dh, &snapshot, c.sx, c.sy, c.sw, c.sh, c.rop));
    EXPECT_EQ(Changed(via_copy, self), Rect{}) << c.dx << "," << c.dy << " from " << c.sx << ","
                                               << c.sy << " rop " << std::hex << c.rop;
  }
}

// Source walk positions one destination row takes from a source row of pixels 0 .. n - 1,
// measured with the oracle (horizontal and vertical differ when shrinking).
TEST(Stretch, SamplePositionsMatchTheOracle) {
  const struct {
    bool vertical;
    int mode;
    std::int32_t source, dest;
    std::vector<Pixel> expected;  // one-hot source pixels combined, as the oracle showed them
  } cases[] = {
      {false, COLORONCOLOR, 5, 3, {1u << 1, 1u << 2, 1u << 4}},
      {false, COLORONCOLOR, 7, 4, {1u << 1, 1u << 3, 1u << 4, 1u << 6}},
      {false, COLORONCOLOR, 24, 1, {1u << 22}},
      {false, COLORONCOLOR, 5, 7, {1, 2, 2, 4, 8, 8, 16}},
      {true, COLORONCOLOR, 5, 3, {1u << 0, 1u << 2, 1u << 3}},
      {true, COLORONCOLOR, 24, 1, {1u << 0}},
      // WHITEONBLACK ORs the dropped pixels into the one kept.
      {false, WHITEONBLACK, 5, 3, {0x3, 0x4, 0x18}},
      {true, WHITEONBLACK, 5, 3, {0x3, 0x4, 0x18}},
      {false, WHITEONBLACK, 6, 1, {0x1F}},
  };
  for (const auto& c : cases) {
    Surface src(c.vertical ? 1 : c.source, c.vertical ? c.source : 1, 0);
    for (std::int32_t i = 0; i < c.source; ++i) src.Set(c.vertical ? 0 : i, c.vertical ? i : 0, 1u << i);
    Surface dst(c.vertical ? 1 : c.dest, c.vertical ? c.dest : 1, 0);
    DeviceContext dc(dst);
    dc.SetStretchBltMode(c.mode);
    ASSERT_TRUE(c.vertical ? dc.StretchBlt(0, 0, 1, c.dest, &src, 0, 0, 1, c.source, SRCCOPY)
                           : dc.StretchBlt(0, 0, c.dest, 1, &src, 0, 0, c.source, 1, SRCCOPY));
    std::vector<Pixel> got;
    for (std::int32_t i = 0; i < c.dest; ++i) got.push_back(dst.At(c.vertical ? 0 : i, c.vertical ? i : 0));
    EXPECT_EQ(got, c.expected) << (c.vertical ? "column " : "row ") << c.source << "->" << c.dest
                               << " mode " << c.mode;
  }
}

TEST(Stretch, BlackOnWhiteAndsTheDroppedPixels) {
  Surface src(4, 1);
  const Pixel row[4] = {0x00F0F0F0, 0x00CCCCCC, 0x00AAAAAA, 0x00FFFFFF};
  for (int i = 0; i < 4; ++i) src.Set(i, 0, row[i]);
  Surface dst(2, 1, 0);
  DeviceContext dc(dst);  // BLACKONWHITE is the default
  ASSERT_TRUE(dc.StretchBlt(0, 0, 2, 1, &src, 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), 0x00C0C0C0u);
  EXPECT_EQ(dst.At(1, 0), 0x00AAAAAAu);
}

// Huge extents cost no more than the surface and never overflow.
TEST(Extents, HugeValuesStayBoundedAndExact) {
  Surface s(64, 48);
  DeviceContext dc(s);
  Surface src(2, 2);
  src.Set(0, 0, 0x00112233);
  // A destination of 2^30 pixels from a 2 x 2 source: every visible pixel repeats (0, 0).
  ASSERT_TRUE(dc.StretchBlt(0, 0, 1 << 30, 1 << 30, &src, 0, 0, 2, 2, SRCCOPY));
  for (std::int32_t y = 0; y < 48; ++y)
    for (std::int32_t x = 0; x < 64; ++x) ASSERT_EQ(s.At(x, y), 0x00112233u);
  // A source of 2^31 - 1 pixels shrunk onto 8: the samples fall outside the 2 x 2 source except
  // the first row and column, and no more than 8 x 8 pixels are visited.
  s.Fill(0x00FFFFFF);
  ASSERT_TRUE(dc.StretchBlt(0, 0, 8, 8, &src, 0, 0, INT32_MAX, INT32_MAX, SRCCOPY));
  EXPECT_EQ(Changed(Surface(64, 48), s), (Rect{0, 0, 1, 1}));
  // Extents from one end of the range to the other.
  s.Fill(0x00FFFFFF);
  ASSERT_TRUE(dc.PatBlt(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, BLACKNESS));
  EXPECT_EQ(Changed(Surface(64, 48), s), Rect{});
  ASSERT_TRUE(dc.PatBlt(INT32_MAX, INT32_MAX, -INT32_MAX, -INT32_MAX, BLACKNESS));
  EXPECT_EQ(Changed(Surface(64, 48), s), (Rect{1, 1, 64, 48})) << "the corner itself is 0 + 1";
}

TEST(Extents, FarCornersPastTheRange) {
  // PatBlt finds the far corner as a wrapping 32-bit sum (the oracle shows 40 + (2^31 - 1)
  // turning round and covering 0 .. 40); a transfer with a source refuses such a rectangle.
  Surface s(64, 8);
  DeviceContext dc(s);
  ASSERT_TRUE(dc.PatBlt(40, 0, INT32_MAX, 1, BLACKNESS));
  EXPECT_EQ(Changed(Surface(64, 8), s), (Rect{0, 0, 41, 1}));
  const Surface before = s;
  EXPECT_FALSE(dc.StretchBlt(10, 2, INT32_MAX, 3, &before, 0, 0, 4, 4, SRCCOPY));
  EXPECT_FALSE(dc.BitBlt(10, 2, 3, 3, &before, INT32_MAX - 1, 0, SRCCOPY));
  EXPECT_EQ(Changed(before, s), Rect{});
}

TEST(Transfers, FailuresAndNoOps) {
  Surface s(16, 16, 0x00808080);
  const Surface before = s;
  DeviceContext dc(s);
  EXPECT_FALSE(dc.PatBlt(0, 0, 4, 4, SRCCOPY)) << "PatBlt cannot read a source";
  EXPECT_FALSE(dc.BitBlt(0, 0, 4, 4, nullptr, 0, 0, SRCAND));
  // Zero extents succeed without drawing, source or destination alike (the oracle's answers).
  EXPECT_TRUE(dc.StretchBlt(0, 0, 4, 4, &before, 0, 0, 0, 4, SRCCOPY));
  EXPECT_TRUE(dc.StretchBlt(0, 0, 4, 4, &before, 0, 0, 4, 0, NOTSRCCOPY));
  EXPECT_TRUE(dc.BitBlt(0, 0, 4, 0, &before, 0, 0, NOTSRCCOPY));
  EXPECT_TRUE(dc.BitBlt(0, 0, 0, 4, &before, 0, 0, NOTSRCCOPY));
  EXPECT_TRUE(dc.BitBlt(0, 0, 4, 4, nullptr, 0, 0, DSTINVERT)) << "no source needed";
  dc.SelectBrush(NullBrush());
  EXPECT_TRUE(dc.PatBlt(4, 4, 4, 4, PATCOPY));
  EXPECT_EQ(Changed(before, s), (Rect{0, 0, 4, 4}));
}

TEST(Transfers, ClipRegionWithAHole) {
  Surface s(10, 10, 0);
  DeviceContext dc(s);
  dc.IntersectClipRect({1, 1, 9, 9});
  dc.ExcludeClipRect({3, 3, 7, 7});
  ASSERT_TRUE(dc.PatBlt(0, 0, 10, 10, WHITENESS));
  for (std::int32_t y = 0; y < 10; ++y)
    for (std::int32_t x = 0; x < 10; ++x) {
      const bool inside = x >= 1 && x < 9 && y >= 1 && y < 9 && !(x >= 3 && x < 7 && y >= 3 && y < 7);
      ASSERT_EQ(s.At(x, y), inside ? ~Pixel{0} : 0u) << x << "," << y;
    }
}

// The fourth byte at 32 bits per pixel, as the oracle reports it.
TEST(Transfers, FourthByteFollowsTheOperation) {
  Surface s(3, 1, 0x00123456);
  DeviceContext dc(s);
  ASSERT_TRUE(dc.PatBlt(0, 0, 1, 1, WHITENESS));
  ASSERT_TRUE(dc.PatBlt(1, 0, 1, 1, BLACKNESS));
  ASSERT_TRUE(dc.PatBlt(2, 0, 1, 1, DSTINVERT));
  EXPECT_EQ(s.At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(s.At(1, 0), 0x00000000u);
  EXPECT_EQ(s.At(2, 0), 0xFFEDCBA9u);
}

// With the fast paths off, whole transfers must give the same pixels as with them on.
TEST(Transfers, FastPathsAndTheEvaluatorAgree) {
  for (Rop3 rop : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, MERGECOPY, PATCOPY, PATINVERT,
                   DSTINVERT, BLACKNESS, WHITENESS}) {
    Surface fast = RandomSurface(50, 40, 21), slow = fast;
    const Surface src = RandomSurface(30, 30, 22);
    for (Surface* s : {&fast, &slow}) {
      rop3::SetFastPathsEnabled(s == &fast);
      DeviceContext dc(*s);
      dc.SelectBrush(SolidBrush(0x0033CC99));
      ASSERT_TRUE(dc.BitBlt(3, 4, 30, 30, &src, 0, 0, rop));
      dc.SelectBrush(HatchBrush(HS_CROSS, 0x000000FF));
      ASSERT_TRUE(dc.StretchBlt(45, 2, -40, 35, &src, 2, 3, 25, 20, rop));
    }
    rop3::SetFastPathsEnabled(true);
    EXPECT_EQ(Changed(slow, fast), Rect{}) << std::hex << rop;
  }
}

// FillRect and InvertRect take the corners as given, like PatBlt with signed extents, and ignore
// the mix mode; FrameRect draws the documented one-pixel border and nothing for a rectangle the
// wrong way round. Each case on a 12 x 8 surface, checked by hand as strings.
TEST(Fills, RectanglesAsGdiTakesThem) {
  const struct {
    const char* name;
    void (*draw)(DeviceContext&);
    const char* expected;  // '#' painted, '.' untouched
  } cases[] = {
      {"FillRect", [](DeviceContext& dc) { dc.FillRect({1, 1, 4, 3}, SolidBrush(0)); },
       "............"
       ".###........"
       ".###........"
       "............"
       "............"
       "............"
       "............"
       "............"},
      {"FillRect reversed", [](DeviceContext& dc) { dc.FillRect({5, 4, 2, 1}, SolidBrush(0)); },
       "............"
       "............"
       "...###......"
       "...###......"
       "...###......"
       "............"
       "............"
       "............"},
      {"FillRect ignores the mix mode",
       [](DeviceContext& dc) {
         dc.SetROP2(R2_NOP);
         dc.FillRect({0, 7, 12, 8}, SolidBrush(0));
       },
       "............"
       "............"
       "............"
       "............"
       "............"
       "............"
       "............"
       "############"},
      {"FrameRect", [](DeviceContext& dc) { dc.FrameRect({1, 1, 7, 6}, SolidBrush(0)); },
       "............"
       ".######....."
       ".#....#....."
       ".#....#....."
       ".#....#....."
       ".######....."
       "............"
       "............"},
      {"FrameRect thin and reversed",
       [](DeviceContext& dc) {
         dc.FrameRect({1, 1, 2, 2}, SolidBrush(0));
         dc.FrameRect({4, 1, 8, 3}, SolidBrush(0));
         dc.FrameRect({10, 1, 9, 6}, SolidBrush(0));
         dc.FrameRect({1, 6, 5, 6}, SolidBrush(0));
       },
       "............"
       ".#..####...."
       "....####...."
       "............"
       "............"
       "............"
       "............"
       "............"},
      {"InvertRect reversed and clipped",
       [](DeviceContext& dc) {
         dc.InvertRect({3, 2, 0, 0});
         dc.InvertRect({10, 5, 20, 20});
       },
       "............"
       ".###........"
       ".###........"
       "............"
       "............"
       "..........##"
       "..........##"
       "..........##"},
  };
  for (const auto& c : cases) {
    Surface s(12, 8, 0x00FFFFFF);
    DeviceContext dc(s);
    c.draw(dc);
    std::string got;
    for (std::int32_t y = 0; y < 8; ++y)
      for (std::int32_t x = 0; x < 12; ++x) got += s.At(x, y) == 0x00FFFFFF ? '.' : '#';
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace gdi
