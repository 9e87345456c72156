// What the palette pictures show, in broad strokes: a picture generated from the wrong recipe
// (grass where sky belongs, a pattern with grey in it) shows up in its average colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "test_support.h"

namespace assets_test {
namespace {

struct Mean {
  int r = 0, g = 0, b = 0;
  [[nodiscard]] int Light() const { return (r + g + b) / 3; }
};

// The average colour of the rows y0 .. y1 - 1.
Mean MeanOfRows(const Picture& p, int y0, int y1) {
  long long r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const Colour c = p.At(x, y);
      r += c >> 16;
      g += c >> 8 & 0xFF;
      b += c & 0xFF;
      ++n;
    }
  }
  if (n == 0) return {};
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

bool IsSkyBlue(Mean m) {
  return m.b > m.r + 30 && m.b > m.g;
}
bool IsGreen(Mean m) {
  return m.g > m.r + 20 && m.g > m.b + 30;
}
bool IsBrown(Mean m) {
  return m.r > m.g + 15 && m.g > m.b + 10;
}

TEST(PaletteContent, SkyIsBlueAndDarkAtTheTop) {
  const Picture sky = LoadBmp("Image5.bmp");
  ASSERT_EQ(sky.height, 302);
  const Mean top = MeanOfRows(sky, 0, 10);
  const Mean bottom = MeanOfRows(sky, 292, 302);
  EXPECT_TRUE(IsSkyBlue(top));
  EXPECT_TRUE(IsSkyBlue(bottom));
  EXPECT_LT(top.Light() + 60, bottom.Light());
}

TEST(PaletteContent, GrassIsGreenAndEarthIsBrown) {
  for (const char* name : {"Image2.bmp", "Image3.bmp", "Image4.bmp", "Image22.bmp", "Image23.bmp",
                           "Image24.bmp", "Image26.bmp", "Image29.bmp"}) {
    const Picture p = LoadBmp(name);
    EXPECT_TRUE(IsGreen(MeanOfRows(p, 0, p.height))) << name;
  }
  for (const char* name : {"Image8.bmp", "Image9.bmp"}) {
    const Picture p = LoadBmp(name);
    EXPECT_TRUE(IsBrown(MeanOfRows(p, 0, p.height))) << name;
  }
}

// Pictures of terrain under sky: blue along the top edge, not along the bottom.
TEST(PaletteContent, TerrainUnderSkyHasSkyAtTheTopOnly) {
  for (int number : {7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}) {
    const std::string name = "Image" + std::to_string(number) + ".bmp";
    const Picture p = LoadBmp(name);
    ASSERT_GT(p.height, 3) << name;
    EXPECT_TRUE(IsSkyBlue(MeanOfRows(p, 0, 1))) << name;
    EXPECT_FALSE(IsSkyBlue(MeanOfRows(p, p.height - 2, p.height))) << name;
  }
}

TEST(PaletteContent, SnowAndTheSpeckledStripAreLightGreys) {
  for (const char* name : {"Image10.bmp", "Image30.bmp"}) {
    const Picture p = LoadBmp(name);
    const Mean m = MeanOfRows(p, 0, p.height);
    EXPECT_GT(m.Light(), 170) << name;
    EXPECT_LT(std::abs(m.r - m.b), 20) << name;
  }
}

// "Brush 16" and "Brush 17" are pure black and white: a check changes colour along both
// axes, a line pattern along one only.
TEST(PaletteContent, PatternsAreBlackAndWhiteChecksAndLines) {
  for (const char* name : {"Image27.bmp", "Image28.bmp"}) {
    const Picture p = LoadBmp(name);
    bool across = false;
    bool down = false;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const Colour c = p.At(x, y);
        ASSERT_TRUE(c == kBlack || c == kWhite) << name << " at " << x << ", " << y;
        if (x > 0 && c != p.At(x - 1, y)) across = true;
        if (y > 0 && c != p.At(x, y - 1)) down = true;
      }
    }
    if (std::string(name) == "Image27.bmp") {
      EXPECT_TRUE(across && down) << "a check pattern changes along both axes";
    } else {
      EXPECT_NE(across, down) << "a line pattern changes along one axis only";
    }
  }
}

}  // namespace
}  // namespace assets_test
