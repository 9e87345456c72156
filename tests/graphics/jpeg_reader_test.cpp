// The JPEG reader on small files made by libjpeg's encoder: colours come back within the loss
// of the coding, in the surface's order with the unused byte 0; a file cut short, a file that is
// not JPEG, one larger than any surface and a progressive one whose coefficients would not fit
// the working memory are refused with their reasons.
#include "graphics/jpeg_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/jpeg.h"

namespace graphics {
namespace {

using testsupport::JpegHeader;
using testsupport::MakeJpeg;

// A picture of two halves: red-ish on the left, blue-ish on the right.
[[nodiscard]] std::vector<std::uint8_t> Halves(const JpegHeader& header) {
  return MakeJpeg(
      header,
      [&](std::uint32_t, std::uint8_t* samples) {
        for (std::uint32_t x = 0; x < header.width; ++x) {
          const bool left = x < header.width / 2;
          std::uint8_t* s = samples + x * std::uint32_t(header.components);
          if (header.components == 1) {
            s[0] = left ? 40 : 200;
          } else {
            s[0] = left ? 200 : 20;
            s[1] = left ? 40 : 60;
            s[2] = left ? 30 : 220;
          }
        }
      },
      100);
}

void ExpectNear(gdi::Pixel got, gdi::Pixel want, const std::string& where) {
  EXPECT_EQ(got >> 24, 0u) << where << ": the unused byte is set";
  for (int shift : {0, 8, 16}) {
    const int a = int(got >> shift & 0xFF);
    const int b = int(want >> shift & 0xFF);
    EXPECT_LE(std::abs(a - b), 4) << where << std::hex << ": 0x" << got << " for 0x" << want;
  }
}

struct ColourCase {
  std::string name;
  JpegHeader header;
  gdi::Pixel left, right;
};

class JpegColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(JpegColourTest, HalvesComeBackInTheirColours) {
  const ColourCase& c = GetParam();
  Result<gdi::Surface> decoded = DecodeJpeg(Halves(c.header));
  ASSERT_TRUE(decoded) << decoded.error().detail;
  const gdi::Surface& pixels = decoded.value();
  ASSERT_EQ(pixels.width(), std::int32_t(c.header.width));
  ASSERT_EQ(pixels.height(), std::int32_t(c.header.height));
  // Away from the edge between the halves, where the coding rings.
  for (std::int32_t y : {0, pixels.height() / 2, pixels.height() - 1}) {
    ExpectNear(pixels.At(2, y), c.left, "left, row " + std::to_string(y));
    ExpectNear(pixels.At(pixels.width() - 3, y), c.right, "right, row " + std::to_string(y));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegColourTest,
    ::testing::Values(ColourCase{"Rgb", {64, 48, 3, false}, 0xC8281E, 0x143CDC},
                      ColourCase{"RgbProgressive", {64, 48, 3, true}, 0xC8281E, 0x143CDC},
                      ColourCase{"Grey", {40, 17, 1, false}, 0x282828, 0xC8C8C8},
                      ColourCase{"OddSize", {37, 5, 3, false}, 0xC8281E, 0x143CDC}),
    [](const auto& info) { return info.param.name; });

// The frame header's dimensions replaced, for a file that declares more than its data holds.
[[nodiscard]] std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> file,
                                                 std::uint16_t width, std::uint16_t height) {
  for (std::size_t i = 0; i + 9 < file.size(); ++i) {
    if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
      file[i + 5] = std::uint8_t(height >> 8);
      file[i + 6] = std::uint8_t(height);
      file[i + 7] = std::uint8_t(width >> 8);
      file[i + 8] = std::uint8_t(width);
      return file;
    }
  }
  ADD_FAILURE() << "no frame header";
  return file;
}

struct RefusalCase {
  std::string name;
  std::vector<std::uint8_t> file;
  DecodeFailure failure;
};

std::vector<RefusalCase> RefusalCases() {
  std::vector<std::uint8_t> cut = Halves({256, 256, 3, false});
  cut.resize(cut.size() / 2);
  std::vector<std::uint8_t> not_jpeg = Halves({16, 16, 3, false});
  not_jpeg[1] = 0x00;
  return {
      {"DataEndsEarly", cut, DecodeFailure::kBadData},
      {"NotAJpeg", not_jpeg, DecodeFailure::kBadSignature},
      {"Empty", {}, DecodeFailure::kBadSignature},
      {"OnlyTheStartMarker", {0xFF, 0xD8}, DecodeFailure::kBadHeader},
      {"MorePixelsThanASurface", WithSize(Halves({16, 16, 3, false}), 20000, 20000),
       DecodeFailure::kTooLarge},
      // 4096 x 4096 x 3 coefficients of 2 bytes: 96 MiB, over the working memory.
      {"ProgressiveBeyondTheWorkingMemory", WithSize(Halves({16, 16, 3, true}), 4096, 4096),
       DecodeFailure::kTooLarge},
  };
}

class JpegRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(JpegRefusalTest, IsRefusedWithItsReason) {
  Result<gdi::Surface> decoded = DecodeJpeg(GetParam().file);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().failure, GetParam().failure) << decoded.error().detail;
}

INSTANTIATE_TEST_SUITE_P(Files, JpegRefusalTest, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace graphics
