// Transfers and pixel writes on surfaces that share bands with others: the shortcuts taken there
// (rows left alone when their source is their own memory, bands taken over instead of copied,
// band copies made as the walk reaches them, scattered pixels written in one call) must give
// exactly the pixels of the plain path, which runs with the fast paths off on unshared memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/rop3.h"
#include "surface_testing.h"

namespace gdi {
namespace {

using testing::BandCount;
using testing::FirstDifference;
using testing::Unshared;

// 300 pixels wide: 128 rows a band, so 500 rows are three full bands and a short fourth one.
constexpr std::int32_t kWidth = 300;
constexpr std::int32_t kHeight = 500;

Surface Noise(std::int32_t w, std::int32_t h, unsigned seed) {
  Surface s(w, h);
  std::mt19937 rng(seed);
  for (std::int32_t y = 0; y < h; ++y) {
    Pixel* row = s.MutableRow(y);
    for (std::int32_t x = 0; x < w; ++x) row[x] = rng();
  }
  return s;
}

// Turns the fast paths off for its lifetime.
struct ReferencePath {
  ReferencePath() { rop3::SetFastPathsEnabled(false); }
  ~ReferencePath() { rop3::SetFastPathsEnabled(true); }
};

enum class Clip { kNone, kHole };

// One transfer from `source` onto `target`, as a test case names it.
struct Move {
  std::int32_t dx, dy, w, h, sx, sy;
};

void Transfer(Surface& target, const Surface* source, const Move& m, Rop3 rop, Clip clip,
              const Brush& brush) {
  DeviceContext dc(target);
  dc.SelectBrush(brush);
  if (clip == Clip::kHole) dc.ExcludeClipRect({40, 100, 90, 300});
  ASSERT_TRUE(dc.BitBlt(m.dx, m.dy, m.w, m.h, source, m.sx, m.sy, rop));
}

// Every code under every kind of source the shortcuts look at, randomised per case number:
// the surface itself in place and moved, an earlier copy of it, and a copy of it one band of
// which was drawn on since; whole rows and part rows, with and without a hole in the clip.
TEST(SharedRows, TransfersGiveThePixelsOfThePlainPath) {
  const Surface card = Noise(kWidth, kHeight, 11);
  const Surface card_pixels = Unshared(card);
  ASSERT_EQ(card.band_shift(), 7);
  const Move moves[] = {
      {0, 0, kWidth, kHeight, 0, 0},       {0, 150, kWidth, 350, 0, 150},
      {20, 30, 200, 400, 20, 30},          {0, 0, kWidth, kHeight - 1, 0, 1},
      {0, 1, kWidth, kHeight - 1, 0, 0},   {3, 2, 250, 450, 0, 0},
  };
  enum class Source { kItself, kEarlierCopy, kDrawnOnCopy };
  std::mt19937 rng(5);
  for (int n = 0; n < 400; ++n) {
    SCOPED_TRACE(n);
    const Rop3 rop = Rop3(rng() & 0xFF) << 16;
    const Move& move = moves[rng() % std::size(moves)];
    const auto kind = Source(rng() % 3);
    const Clip clip = rng() % 2 ? Clip::kHole : Clip::kNone;
    const Brush brush = rng() % 2 ? SolidBrush(0x00C08040) : HatchBrush(HS_DIAGCROSS, 0x000000FF);

    Surface live = card;
    Surface source = card;
    if (kind == Source::kDrawnOnCopy) {
      DeviceContext dc(source);
      dc.FillRect({0, 140, 120, 170}, SolidBrush(0x00123456));
    }
    Surface expected = Unshared(card);
    {
      const Surface reference_source = Unshared(source);
      ReferencePath reference;
      Transfer(expected, kind == Source::kItself ? &expected : &reference_source, move, rop, clip,
               brush);
    }
    Transfer(live, kind == Source::kItself ? &live : &source, move, rop, clip, brush);
    ASSERT_EQ(FirstDifference(live, expected), "") << std::hex << "rop " << rop;
    ASSERT_EQ(FirstDifference(card, card_pixels), "") << "a shared band was written";
  }
}

// Under SRCCOPY, SRCAND and SRCPAINT a source that is the destination's own memory changes
// nothing: no band is copied, nothing is marked for the display and the content stamp stays,
// so that the clipboard still knows the card as the picture it holds. A plain copy over whole
// rows from another surface takes its bands over, and marks only those that changed.
TEST(SharedRows, SourcesOfTheSameMemoryWriteNothing) {
  for (const Rop3 rop : {SRCCOPY, SRCAND, SRCPAINT}) {
    SCOPED_TRACE(rop);
    Surface live = Noise(kWidth, kHeight, 3);
    (void)live.TakeDirty();
    const Surface clipboard = live;
    const std::uint64_t stamp = live.ContentStamp();
    Transfer(live, &live, {0, 150, kWidth, 350, 0, 150}, rop, Clip::kNone, SolidBrush(0));
    Transfer(live, &clipboard, {0, 0, kWidth, kHeight, 0, 0}, rop, Clip::kHole, SolidBrush(0));
    EXPECT_TRUE(live.SharesPixelsWith(clipboard));
    EXPECT_TRUE(live.dirty().IsEmpty());
    EXPECT_EQ(live.ContentStamp(), stamp);
  }
  Surface live = Noise(kWidth, kHeight, 3);
  const Surface clipboard = live;
  const Surface original = Unshared(live);
  DeviceContext(live).FillRect({0, 300, 10, 310}, SolidBrush(0));  // the third band
  (void)live.TakeDirty();
  const std::uint64_t stamp = live.ContentStamp();
  Transfer(live, &clipboard, {0, 0, kWidth, kHeight, 0, 0}, SRCCOPY, Clip::kNone, SolidBrush(0));
  EXPECT_EQ(FirstDifference(live, original), "");
  EXPECT_TRUE(live.SharesPixelsWith(clipboard));
  EXPECT_EQ(live.dirty(), (Rect{0, 256, kWidth, 384}));
  EXPECT_NE(live.ContentStamp(), stamp);
}

// An operation that overwrites whole rows without reading them copies no band wholly inside
// them, only the bands it cuts; one that reads them copies every band it reaches.
TEST(SharedRows, BandsOverwrittenWholeAreNotCopied) {
  const struct {
    Rop3 rop;
    Rect rect;
    std::size_t bands_own;
  } cases[] = {
      {BLACKNESS, {0, 0, kWidth, kHeight}, 4},
      {BLACKNESS, {0, 100, kWidth, 300}, 3},
      {PATCOPY, {0, 128, kWidth, 256}, 1},
      {DSTINVERT, {0, 100, kWidth, 300}, 3},
      {WHITENESS, {10, 0, kWidth, kHeight}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rop);
    Surface live = Noise(kWidth, kHeight, 8);
    const Surface snapshot = live;
    Surface expected = Unshared(live);
    {
      ReferencePath reference;
      ASSERT_TRUE(DeviceContext(expected).PatBlt(c.rect.left, c.rect.top, c.rect.Width(),
                                                 c.rect.Height(), c.rop));
    }
    ASSERT_TRUE(
        DeviceContext(live).PatBlt(c.rect.left, c.rect.top, c.rect.Width(), c.rect.Height(), c.rop));
    EXPECT_EQ(FirstDifference(live, expected), "");
    EXPECT_EQ(BandCount(live) - live.SharedBandsWith(snapshot), c.bands_own);
  }
}

// Scattered pixels set in one call land as one SetPixel after another sets them: the later of
// two at one place wins, those beside the surface or outside the clip are dropped, a snapshot
// keeps its pixels, and the part marked holds every pixel set.
TEST(SharedRows, PixelsSetTogetherEqualPixelsSetOneByOne) {
  for (const bool clipped : {false, true}) {
    SCOPED_TRACE(clipped);
    Surface together = Noise(kWidth, kHeight, 4);
    const Surface snapshot = together;
    const Surface original = Unshared(together);
    Surface one_by_one = Unshared(together);
    std::mt19937 rng(9);
    std::vector<PixelPlacement> pixels;
    for (int i = 0; i < 5000; ++i)
      pixels.push_back({std::int32_t(rng() % 340) - 20, std::int32_t(rng() % 300) - 20,
                        ColorRef(rng())});
    pixels.push_back(pixels[17]);
    pixels.back().color = 0x00ABCDEF;
    DeviceContext a(together), b(one_by_one);
    if (clipped) {
      a.ExcludeClipRect({50, 50, 150, 150});
      b.ExcludeClipRect({50, 50, 150, 150});
    }
    (void)together.TakeDirty();
    (void)one_by_one.TakeDirty();
    a.SetPixels(pixels);
    for (const PixelPlacement& p : pixels) (void)b.SetPixel(p.x, p.y, p.color);
    EXPECT_EQ(FirstDifference(together, one_by_one), "");
    EXPECT_EQ(FirstDifference(snapshot, original), "");
    EXPECT_EQ(together.dirty().Union(one_by_one.dirty()), together.dirty());
  }
}

}  // namespace
}  // namespace gdi

namespace gdi {
namespace {

// Dense pixels on bands still shared with a snapshot, fetched ahead while others are written.
// The cases place pixels on the edges of a cache line and of a band, set one place several
// times in one call, far apart (the last colour stays), leave a band already the surface's own,
// and make a surface too large for the band reserve, whose bands are then copied into one block.
TEST(SharedRows, DensePixelsOnSharedBandsEqualPixelsSetOneByOne) {
  const struct {
    const char* name;
    std::int32_t width, height;
    int random_pixels;
    std::int32_t own_row;  // a row whose band is written after the snapshot, or -1
  } cases[] = {
      {"bands of 128 rows", kWidth, kHeight, 3000, -1},
      {"one band already own", kWidth, kHeight, 3000, 130},
      {"larger than the reserve", 4097, 2050, 20000, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface together = Noise(c.width, c.height, 5);
    if (c.own_row >= 0) together.Set(0, c.own_row, 0x123456);
    Surface one_by_one = Unshared(together);
    const Surface original = Unshared(together);
    const Surface snapshot = together;
    if (c.own_row >= 0) {
      // Only the band written after the snapshot is the surface's own.
      together.Set(1, c.own_row, 0x654321);
      one_by_one.Set(1, c.own_row, 0x654321);
    }
    const std::int32_t band_rows = std::int32_t{1} << together.band_shift();
    std::vector<PixelPlacement> pixels;
    // The first and last pixel of the second band, and the pixels around the first line break.
    const std::int32_t second = band_rows;
    for (const std::int32_t x : {0, 14, 15, 16, 17, 31, 32})
      pixels.push_back({x, second, 0x000000FF});
    pixels.push_back({c.width - 1, second + band_rows - 1, 0x0000FF00});
    std::mt19937 rng(11);
    for (int i = 0; i < c.random_pixels; ++i)
      pixels.push_back({std::int32_t(rng() % std::uint32_t(c.width)),
                        std::int32_t(rng() % std::uint32_t(c.height)), ColorRef(rng())});
    // One place three times over, far apart in the call: the last colour stays.
    for (const ColorRef color : {0x00111111u, 0x00222222u, 0x00333333u}) {
      pixels.push_back({16, second, color});
      for (int i = 0; i < 50; ++i) pixels.push_back(pixels[std::size_t(i) * 7]);
    }
    DeviceContext(together).SetPixels(pixels);
    DeviceContext b(one_by_one);
    for (const PixelPlacement& p : pixels) (void)b.SetPixel(p.x, p.y, p.color);
    EXPECT_EQ(together.At(16, second), PixelFromColorRef(0x00333333));
    EXPECT_EQ(together.At(15, second), PixelFromColorRef(0x000000FF));
    EXPECT_EQ(FirstDifference(together, one_by_one), "");
    EXPECT_EQ(FirstDifference(snapshot, original), "");
    EXPECT_EQ(together.SharedBandsWith(snapshot), 0u);
  }
}

}  // namespace
}  // namespace gdi
