// The PNG writer against libpng's reader, which checks every chunk's CRC and the stream's
// checksum: random pictures of awkward sizes, written whole and in bands on several threads.
#include <gtest/gtest.h>
#include <png.h>

#include <random>

#include "graphics/png_writer.h"
#include "png_reference.h"

namespace graphics {
namespace {

using graphics::testing::ReadPngBytes;

struct PngCase {
  std::int32_t width;
  std::int32_t height;
  int threads;
  int level;
};

class PngWriterTest : public ::testing::TestWithParam<PngCase> {};

// Half the rows random (nothing to deflate), half runs of one colour (much to deflate), with
// the unused top byte set, which the file must not carry.
TEST_P(PngWriterTest, ReadsBackAsTheSamePixels) {
  const PngCase c = GetParam();
  std::mt19937 random(static_cast<unsigned>(c.width * 7919 + c.height * 31 + c.threads));
  gdi::Surface pixels(c.width, c.height);
  for (std::int32_t y = 0; y < c.height; ++y) {
    gdi::Pixel* row = pixels.MutableRow(y);
    const gdi::Pixel run = random() & 0x00FFFFFF;
    for (std::int32_t x = 0; x < c.width; ++x) {
      row[x] = (y % 2 == 0 ? random() & 0x00FFFFFF : run) | (x % 3 == 0 ? 0xAB000000 : 0);
    }
  }
  const std::vector<std::uint8_t> file = EncodePng(pixels, {c.level, c.threads});
  const std::optional<gdi::Surface> back = ReadPngBytes(file);
  ASSERT_TRUE(back.has_value()) << "libpng refused the file";
  ASSERT_EQ(back->width(), c.width);
  ASSERT_EQ(back->height(), c.height);
  for (std::int32_t y = 0; y < c.height; ++y) {
    for (std::int32_t x = 0; x < c.width; ++x) {
      ASSERT_EQ(back->At(x, y), pixels.At(x, y) & 0x00FFFFFF) << "pixel " << x << "," << y;
    }
  }
}

// One row and one column; row counts that split unevenly into bands, and more threads than
// a picture has bands of rows for.
INSTANTIATE_TEST_SUITE_P(Sizes, PngWriterTest,
                         ::testing::Values(PngCase{1, 1, 1, 1}, PngCase{1, 300, 4, 1},
                                           PngCase{300, 1, 4, 1}, PngCase{7, 129, 4, 1},
                                           PngCase{513, 200, 3, 1}, PngCase{64, 1000, 7, 1},
                                           PngCase{257, 130, 64, 6}, PngCase{40, 30, 1, 9}));

}  // namespace
}  // namespace graphics
