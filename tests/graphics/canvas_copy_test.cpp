// Block copies through the canvas: CopyRect with unnormalised rectangles under each copy mode
// the programs use, and Draw of a bitmap under the copy mode, cut at the canvas's edges.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/bitmap.h"
#include "graphics/canvas.h"

namespace graphics {
namespace {

constexpr std::int32_t kSize = 5;

// A 5 x 5 bitmap whose every pixel differs: red = 40 x, green = 40 y, blue 0x5A.
TBitmap Card() {
  TBitmap card(kSize, kSize);
  for (std::int32_t y = 0; y < kSize; ++y) {
    for (std::int32_t x = 0; x < kSize; ++x) {
      card.Canvas().SetPixel(x, y, gdi::RGB(std::uint8_t(40 * x), std::uint8_t(40 * y), 0x5A));
    }
  }
  return card;
}

struct SelfCopyCase {
  const char* name;
  gdi::Rop3 rop;
  gdi::Rect rect;
  // The expected colour of a pixel from its colour before, and whether it lies in the rectangle.
  std::function<TColor(TColor before, bool inside)> expected;
};

// The card copied onto itself under X: S = D, so SRCCOPY and SRCAND change nothing, MERGECOPY
// gives D AND P, DSTINVERT NOT D, BLACKNESS black and WHITENESS white, on the pixels between
// the corners (left, top) and (W, H).
TEST(CanvasCopyRect, SelfCopyUnderEachCopyMode) {
  const auto inverted = [](TColor c, bool in) { return in ? ~c & 0xFFFFFF : c; };
  const std::vector<SelfCopyCase> cases = {
      {"SRCCOPY", gdi::SRCCOPY, {0, 0, kSize, kSize}, [](TColor c, bool) { return c; }},
      {"SRCAND", gdi::SRCAND, {0, 0, kSize, kSize}, [](TColor c, bool) { return c; }},
      {"MERGECOPY",
       gdi::MERGECOPY,
       {0, 0, kSize, kSize},
       [](TColor c, bool) { return c & 0xF0F000; }},
      {"DSTINVERT whole card", gdi::DSTINVERT, {0, 0, kSize, kSize}, inverted},
      {"BLACKNESS", gdi::BLACKNESS, {0, 0, kSize, kSize}, [](TColor, bool) { return clBlack; }},
      {"WHITENESS", gdi::WHITENESS, {0, 0, kSize, kSize}, [](TColor, bool) { return clWhite; }},
      // Left and top far before the card: the extent runs from there over the whole card.
      {"DSTINVERT from -1000", gdi::DSTINVERT, {-1000, -1000, kSize, kSize}, inverted},
      {"DSTINVERT from 3, 3", gdi::DSTINVERT, {3, 3, kSize, kSize}, inverted},
      // Left and top beyond the card: the negative extent covers only pixels off the card.
      {"DSTINVERT from 1000", gdi::DSTINVERT, {1000, 1000, kSize, kSize}, inverted},
  };
  for (const SelfCopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap card = Card();
    const TBitmap before = card;
    TCanvas& canvas = card.Canvas();
    canvas.Brush().SetColor(0xF0F000);  // the pattern of MERGECOPY
    canvas.SetCopyMode(c.rop);
    canvas.CopyRect(c.rect, canvas, c.rect);
    const gdi::Rect touched = gdi::Rect{c.rect.left, c.rect.top, kSize, kSize}.Normalized();
    for (std::int32_t y = 0; y < kSize; ++y) {
      for (std::int32_t x = 0; x < kSize; ++x) {
        const TColor old = gdi::ColorRefFromPixel(before.Surface().At(x, y));
        ASSERT_EQ(canvas.Pixel(x, y), c.expected(old, touched.Contains(x, y)))
            << "pixel " << x << ", " << y;
      }
    }
  }
}

TEST(CanvasCopyRect, CopiesBetweenCanvasesFromTheSourceRectangle) {
  TBitmap source = Card();
  TBitmap target(3, 3);
  target.Canvas().CopyRect({0, 0, 2, 2}, source.Canvas(), {3, 1, 5, 3});
  EXPECT_EQ(target.Canvas().Pixel(0, 0), source.Canvas().Pixel(3, 1));
  EXPECT_EQ(target.Canvas().Pixel(1, 1), source.Canvas().Pixel(4, 2));
  EXPECT_EQ(target.Canvas().Pixel(2, 2), clWhite);
}

// A 2 x 2 stamp drawn at (4, 4) on the 5 x 5 card: only its top-left pixel lands.
TEST(CanvasDraw, DrawsABitmapUnderTheCopyModeCutAtTheEdges) {
  TBitmap stamp(2, 2);
  stamp.Canvas().SetPixel(0, 0, 0x0000FF);
  struct Case {
    gdi::Rop3 rop;
    std::function<TColor(TColor)> expected;
  };
  const Case cases[] = {
      {gdi::SRCCOPY, [](TColor) { return TColor{0x0000FF}; }},
      {gdi::SRCAND, [](TColor d) { return d & 0x0000FF; }},
      {gdi::BLACKNESS, [](TColor) { return clBlack; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    TBitmap card = Card();
    const TColor corner = card.Canvas().Pixel(4, 4);
    const TColor beside = card.Canvas().Pixel(3, 4);
    card.Canvas().SetCopyMode(c.rop);
    card.Canvas().Draw(4, 4, stamp);
    EXPECT_EQ(card.Canvas().Pixel(4, 4), c.expected(corner));
    EXPECT_EQ(card.Canvas().Pixel(3, 4), beside);
    EXPECT_EQ(card.Width(), kSize) << "the canvas never grows";
  }
}

TEST(CanvasDraw, EmptyBitmapDrawsNothing) {
  TBitmap card(2, 2);
  card.Canvas().SetCopyMode(gdi::BLACKNESS);
  card.Canvas().Draw(0, 0, TBitmap());
  EXPECT_EQ(card.Canvas().Pixel(0, 0), clWhite);
}

}  // namespace
}  // namespace graphics
