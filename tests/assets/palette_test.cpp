// The palette pictures: their sizes and depth, the pair that must be identical, and the
// "Edit1" arrow.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace assets_test {
namespace {

struct PaletteSize {
  const char* name;
  int width;
  int height;
};

// The size of every palette picture, by the picture it belongs to.
constexpr PaletteSize kPaletteSizes[] = {
    {"Image1", 16, 17},    {"Image5", 126, 302},  {"Image3", 61, 51},    {"Image2", 66, 43},
    {"Image6", 138, 64},   {"Image7", 323, 21},   {"Image8", 37, 26},    {"Image9", 27, 4},
    {"Image10", 52, 12},   {"Image11", 36, 9},    {"Image12", 191, 117}, {"Image13", 274, 167},
    {"Image14", 117, 73},  {"Image15", 207, 135}, {"Image16", 231, 198}, {"Image17", 87, 36},
    {"Image18", 55, 30},   {"Image19", 71, 31},   {"Image20", 261, 77},  {"Image21", 136, 72},
    {"Image22", 135, 65},  {"Image23", 38, 20},   {"Image24", 38, 20},   {"Image25", 135, 65},
    {"Image26", 53, 33},   {"Image27", 76, 148},  {"Image28", 86, 193},  {"Image4", 244, 338},
    {"Image29", 304, 113}, {"Image30", 424, 41},
};

TEST(PalettePictures, EveryPictureHasItsSizeIn24Bits) {
  ASSERT_EQ(std::size(kPaletteSizes), assets::kPalettePictures.size());
  for (const PaletteSize& expected : kPaletteSizes) {
    SCOPED_TRACE(expected.name);
    const Picture p = LoadBmp(std::string(expected.name) + ".bmp");
    EXPECT_EQ(p.bits, 24);
    EXPECT_EQ(p.width, expected.width);
    EXPECT_EQ(p.height, expected.height);
  }
}

TEST(PalettePictures, NamesFollowTheImageNumbers) {
  for (std::size_t i = 0; i < assets::kPalettePictures.size(); ++i) {
    EXPECT_EQ(assets::kPalettePictures[i], "Image" + std::to_string(i + 1) + ".bmp");
  }
}

TEST(PalettePictures, Brush11AndBrush14AreTheSamePixels) {
  const Picture brush11 = LoadBmp("Image22.bmp");
  const Picture brush14 = LoadBmp("Image25.bmp");
  EXPECT_EQ(brush11.width, brush14.width);
  EXPECT_EQ(brush11.height, brush14.height);
  EXPECT_TRUE(brush11.pixels == brush14.pixels);
}

TEST(PalettePictures, EveryOtherPairDiffers) {
  // Only "Brush 11" and "Brush 14" are meant to repeat; two same-sized pictures that are equal
  // mean one of them was generated from the wrong recipe.
  for (std::size_t i = 0; i < assets::kPalettePictures.size(); ++i) {
    for (std::size_t j = i + 1; j < assets::kPalettePictures.size(); ++j) {
      if (assets::kPalettePictures[i] == "Image22.bmp" &&
          assets::kPalettePictures[j] == "Image25.bmp") {
        continue;
      }
      const auto a = assets::AssetBytes(assets::kPalettePictures[i]);
      const auto b = assets::AssetBytes(assets::kPalettePictures[j]);
      EXPECT_FALSE(std::equal(a.begin(), a.end(), b.begin(), b.end()))
          << assets::kPalettePictures[i] << " and " << assets::kPalettePictures[j];
    }
  }
}

TEST(PalettePictures, Edit1IsARedArrowPointingLeftOnYellowInACyanFrame) {
  const Picture p = LoadBmp("Image1.bmp");
  ASSERT_EQ(p.width, 16);
  ASSERT_EQ(p.height, 17);
  // The frame runs round all four edges.
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(p.At(x, 0), kCyan) << x;
    EXPECT_EQ(p.At(x, 16), kCyan) << x;
  }
  for (int y = 0; y < 17; ++y) {
    EXPECT_EQ(p.At(0, y), kCyan) << y;
    EXPECT_EQ(p.At(15, y), kCyan) << y;
  }
  struct Probe {
    int x, y;
    Colour colour;
  };
  // The tip is on the left in the middle row and the head widens to the right; the shaft is
  // narrower than the head; yellow all round inside the frame.
  const Probe probes[] = {
      {2, 8, kRed},     {1, 8, kYellow},   {3, 7, kRed},     {3, 6, kYellow}, {7, 3, kRed},
      {7, 13, kRed},    {7, 2, kYellow},   {12, 8, kRed},    {12, 6, kRed},   {12, 10, kRed},
      {12, 4, kYellow}, {12, 12, kYellow}, {14, 8, kYellow}, {1, 1, kYellow}, {14, 15, kYellow},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(p.At(probe.x, probe.y), probe.colour) << probe.x << ", " << probe.y;
  }
}

}  // namespace
}  // namespace assets_test
