// The PNG reader on tiny files built byte by byte: each colour type and depth gives the colours
// worked out by hand, interlaced files give the same pixels as plain ones, and damaged or
// oversized files are refused with their reason.
#include "graphics/png_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/png.h"

namespace graphics {
namespace {

using testsupport::MakePng;
using testsupport::PngHeader;

// One picture a single row high. The header's width, samples and expected must agree in length,
// since samples is indexed by column while the file is made and expected is compared column by
// column afterwards.
struct ColourCase {
  std::string name;
  // Width, height, bits per sample, PNG colour type; a fifth value, left out in these cases, asks
  // for interlacing.
  PngHeader header;
  // Chunks the colour type needs or may carry, such as PLTE and tRNS, each a name with its data
  // bytes.
  testsupport::PngChunks chunks;
  // Pixel x of the one row, in the file's samples, and the surface pixel it must give.
  std::vector<std::vector<std::uint16_t>> samples;
  std::vector<gdi::Pixel> expected;
};

// Three entries of three bytes, red, green, blue: index 0 is FF0000, index 1 is 008000, index 2 is
// 010203.
const std::vector<std::uint8_t> kPalette = {255, 0, 0, 0, 128, 0, 1, 2, 3};

std::vector<ColourCase> ColourCases() {
  return {
      {"Rgb8",
       {4, 1, 8, 2},
       {},
       {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}},
       {0x00FF0000, 0x0000FF00, 0x000000FF, 0x000A141E}},
      // 16-bit samples are rounded to 8 bits: v * 255 / 65535.
      {"Rgb16",
       {2, 1, 16, 2},
       {},
       {{0xFFFF, 0x8000, 0x0101}, {0x00FF, 0x0080, 0}},
       {0x00FF8001, 0x00010000}},
      {"Grey1",
       {10, 1, 1, 0},
       {},
       {{1}, {0}, {1}, {1}, {0}, {0}, {0}, {1}, {0}, {1}},
       {0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0xFFFFFF, 0, 0xFFFFFF}},
      {"Grey2", {4, 1, 2, 0}, {}, {{0}, {1}, {2}, {3}}, {0, 0x555555, 0xAAAAAA, 0xFFFFFF}},
      {"Grey4", {3, 1, 4, 0}, {}, {{0}, {7}, {15}}, {0, 0x777777, 0xFFFFFF}},
      {"Grey16", {2, 1, 16, 0}, {}, {{0x1234}, {0xFFFF}}, {0x121212, 0xFFFFFF}},
      {"Palette4",
       {3, 1, 4, 3},
       {{"PLTE", kPalette}},
       {{2}, {0}, {1}},
       {0x010203, 0xFF0000, 0x008000}},
      {"Palette8", {2, 1, 8, 3}, {{"PLTE", kPalette}}, {{1}, {2}}, {0x008000, 0x010203}},
      // Alpha and a transparent colour are dropped: the colour stays as the file stores it.
      {"PaletteWithTransparency",
       {2, 1, 8, 3},
       {{"PLTE", kPalette}, {"tRNS", {0, 0, 0}}},
       {{0}, {1}},
       {0xFF0000, 0x008000}},
      {"RgbaTransparent",
       {2, 1, 8, 6},
       {},
       {{200, 100, 50, 0}, {1, 2, 3, 128}},
       {0xC86432, 0x010203}},
      {"GreyAlpha16", {1, 1, 16, 4}, {}, {{0x8080, 0}}, {0x808080}},
      {"RgbWithTransparentColour",
       {2, 1, 8, 2},
       {{"tRNS", {0, 9, 0, 9, 0, 9}}},
       {{9, 9, 9}, {8, 9, 9}},
       {0x090909, 0x080909}},
  };
}

class PngColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PngColourTest, EachPixelIsTheColourWorkedOutByHand) {
  const ColourCase& c = GetParam();
  const auto file = MakePng(
      c.header, [&](std::uint32_t x, std::uint32_t) { return c.samples[x]; }, c.chunks);
  Result<gdi::Surface> decoded = DecodePng(file);
  ASSERT_TRUE(decoded) << decoded.error().detail;
  // A reference into decoded, which has to stay alive while the pixels are read.
  const gdi::Surface& pixels = decoded.value();
  // The size is asserted before the loop, so a decoder that returns a smaller surface fails here
  // and At is not called outside it.
  ASSERT_EQ(pixels.width(), static_cast<std::int32_t>(c.expected.size()));
  ASSERT_EQ(pixels.height(), 1);
  for (std::size_t x = 0; x < c.expected.size(); ++x) {
    EXPECT_EQ(pixels.At(static_cast<std::int32_t>(x), 0), c.expected[x]) << "pixel " << x;
  }
}

// The case name becomes part of the test's name, so it must be unique and hold letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(Types, PngColourTest, ::testing::ValuesIn(ColourCases()),
                         [](const auto& info) { return info.param.name; });

// Sizes around the interlace passes' steps of 8: rows and columns that some passes skip.
class PngInterlaceTest : public ::testing::TestWithParam<std::pair<std::uint32_t, std::uint32_t>> {
};

TEST_P(PngInterlaceTest, InterlacedFileGivesEveryPixelInItsPlace) {
  const auto [width, height] = GetParam();
  // Red differs in each column and green in each row for the sizes used here (20x repeats after 64
  // columns, 30y after 128 rows), so a pixel put in the wrong place shows up as a wrong colour.
  const auto colour = [](std::uint32_t x, std::uint32_t y) {
    return std::vector<std::uint16_t>{static_cast<std::uint16_t>(x * 20 % 256),
                                      static_cast<std::uint16_t>(y * 30 % 256),
                                      static_cast<std::uint16_t>((x + y) % 256)};
  };
  // Type 2 is RGB with three bytes a pixel, type 6 is RGBA with four, so the passes are unpacked
  // with both strides.
  for (const std::uint8_t type : {std::uint8_t{2}, std::uint8_t{6}}) {
    PngHeader header{width, height, 8, type, true};
    const auto file = MakePng(header, [&](std::uint32_t x, std::uint32_t y) {
      auto samples = colour(x, y);
      // Alpha is 0 in even columns and 255 in odd ones; the expected pixel leaves it out, so it
      // must not affect the colour.
      if (type == 6) samples.push_back(static_cast<std::uint16_t>(x % 2 * 255));
      return samples;
    });
    Result<gdi::Surface> decoded = DecodePng(file);
    ASSERT_TRUE(decoded) << decoded.error().detail;
    for (std::uint32_t y = 0; y < height; ++y) {
      for (std::uint32_t x = 0; x < width; ++x) {
        const auto s = colour(x, y);
        // Packed as 0x00RRGGBB: x = 1, y = 1 gives 20, 30, 2 and so 0x00141E02.
        const gdi::Pixel want = gdi::Pixel(s[0]) << 16 | gdi::Pixel(s[1]) << 8 | s[2];
        ASSERT_EQ(decoded.value().At(std::int32_t(x), std::int32_t(y)), want)
            << "type " << int(type) << " at " << x << "," << y;
      }
    }
  }
}

// 1x1 has a pixel in the first pass alone; 3x2 leaves the passes that start at column 4, row 4 and
// row 2 empty; 8x8 is one whole block; 9, 17 and 33 go one past a multiple of 8.
INSTANTIATE_TEST_SUITE_P(Sizes, PngInterlaceTest,
                         ::testing::Values(std::pair{1u, 1u}, std::pair{3u, 2u}, std::pair{8u, 8u},
                                           std::pair{9u, 17u}, std::pair{33u, 5u}));

struct RefusalCase {
  std::string name;
  std::vector<std::uint8_t> file;
  DecodeFailure failure;
};

// A sound file for the refusal cases to damage. The largest samples are 15 * 7 = 105 and 15 * 5 =
// 75, within 8 bits.
std::vector<std::uint8_t> SmallRgb() {
  return MakePng({16, 16, 8, 2}, [](std::uint32_t x, std::uint32_t y) {
    return std::vector<std::uint16_t>{std::uint16_t(x * 7), std::uint16_t(y * 5), 3};
  });
}

std::vector<RefusalCase> RefusalCases() {
  std::vector<std::uint8_t> cut = SmallRgb();
  // IEND takes 12 bytes: length, type and checksum of 4 each, and no data. The other 40 reach past
  // the preceding chunk's checksum into its data.
  cut.resize(cut.size() - 12 - 40);  // IEND and the end of the image data gone
  std::vector<std::uint8_t> bad_crc = SmallRgb();
  // Offset 29 is 8 bytes of signature, 4 of length, 4 of type and 13 of header data. Flipping bits
  // of the stored checksum leaves the header's values intact, so the mismatch alone must cause the
  // refusal.
  bad_crc[29] ^= 0xFF;  // the header chunk's checksum
  std::vector<std::uint8_t> not_png = SmallRgb();
  // Byte 0 is 0x89, so this replaces the P of the signature; the rest of the file stays sound.
  not_png[1] = 'Q';
  return {
      {"DataEndsEarly", cut, DecodeFailure::kBadData},
      {"HeaderChecksumWrong", bad_crc, DecodeFailure::kBadHeader},
      {"NotAPng", not_png, DecodeFailure::kBadSignature},
      {"OnlyTheSignature",
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
       DecodeFailure::kTruncated},
      // More pixels than a surface may hold, declared by a header with no data behind it.
      {"MorePixelsThanASurface", testsupport::MakeUniformPng({20000, 20000, 1, 0}, {}),
       DecodeFailure::kTooLarge},
      {"WiderThanASurface",
       testsupport::MakeUniformPng({gdi::kMaxSurfaceDimension + 1, 1, 1, 0}, {}),
       DecodeFailure::kTooLarge},
  };
}

class PngRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PngRefusalTest, IsRefusedWithItsReason) {
  Result<gdi::Surface> decoded = DecodePng(GetParam().file);
  // Asserted first because error() is read on the next line, which a successful decode would not
  // have.
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().failure, GetParam().failure) << decoded.error().detail;
}

INSTANTIATE_TEST_SUITE_P(Files, PngRefusalTest, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return info.param.name; });

TEST(PngSize, ComesFromTheHeaderAlone) {
  const auto file = testsupport::MakeUniformPng({16384, 12000, 16, 2}, {});
  // 24 bytes end just after the height: 8 of signature, 4 of length, 4 of type, 4 of width, 4 of
  // height. Bit depth, colour type and the header's checksum are cut off, so the size has to be
  // given without them.
  const std::vector<std::uint8_t> head(file.begin(), file.begin() + 24);
  Result<PngSize> size = ReadPngSize(head);
  ASSERT_TRUE(size);
  EXPECT_EQ(size.value().width, 16384u);
  EXPECT_EQ(size.value().height, 12000u);
}

}  // namespace
}  // namespace graphics
