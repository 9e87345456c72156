// The placement marker and the window icon, as icons and as key-coloured bitmaps.
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_support.h"

namespace assets_test {
namespace {

// Where the marker's end caps may lie: up to four pixels beside a bar, in the two outermost
// rows or columns at each end.
bool InCapZone(int x, int y) {
  const bool along_top_or_bottom = (y <= 1 || y >= 30) && std::abs(x - 15) <= 4;
  const bool along_left_or_right = (x <= 1 || x >= 30) && std::abs(y - 14) <= 4;
  return along_top_or_bottom || along_left_or_right;
}

TEST(Marker, BlackBarsWithWhiteLinesBesideThemAndTransparentElsewhere) {
  const Picture m = LoadIco(assets::kMarkerIcon);
  ASSERT_EQ(m.width, 32);
  ASSERT_EQ(m.height, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      SCOPED_TRACE(testing::Message() << x << ", " << y);
      if (x == 15 || y == 14) {
        EXPECT_FALSE(m.IsTransparent(x, y));
        EXPECT_EQ(m.At(x, y), kBlack);
      } else if (x == 16 || y == 15) {
        EXPECT_FALSE(m.IsTransparent(x, y));
        EXPECT_EQ(m.At(x, y), kWhite);
      } else if (!InCapZone(x, y)) {
        EXPECT_TRUE(m.IsTransparent(x, y));
      }
    }
  }
}

TEST(Marker, EachEndHasAShortBlackCap) {
  const Picture m = LoadIco(assets::kMarkerIcon);
  ASSERT_EQ(m.width, 32);
  struct End {
    const char* name;
    int x, y, dx, dy;  // a pixel of the outermost line and the step along it
  };
  const End ends[] = {{"top", 15, 0, 1, 0},
                      {"bottom", 15, 30, 1, 0},
                      {"left", 0, 14, 0, 1},
                      {"right", 30, 14, 0, 1}};
  for (const End& end : ends) {
    int black_beside_bar = 0;
    for (int k = -4; k <= 4; ++k) {
      if (k == 0 || k == 1) continue;  // the bar and its white line
      const int x = end.x + k * end.dx;
      const int y = end.y + k * end.dy;
      if (!m.IsTransparent(x, y) && m.At(x, y) == kBlack) ++black_beside_bar;
    }
    EXPECT_GE(black_beside_bar, 2) << end.name;
  }
}

TEST(WindowIcon, FrameWithBlueTitleGreyPanelsAndGreenTree) {
  const Picture icon = LoadIco(assets::kWindowIcon);
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  auto is_blue = [](Colour c) { return (c & 0xFFFF00) == 0 && (c & 0xFF) >= 0x80; };
  auto is_grey = [](Colour c) {
    const Colour r = c >> 16, g = c >> 8 & 0xFF, b = c & 0xFF;
    return r == g && g == b && r >= 0x80 && r < 0xFF;
  };
  auto is_green = [](Colour c) { return (c & 0xFF00FF) == 0 && (c >> 8 & 0xFF) >= 0x80; };
  int title = 0, panels = 0, tree = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (icon.IsTransparent(x, y)) continue;
      const Colour c = icon.At(x, y);
      if (y < 8 && is_blue(c)) ++title;
      if (y >= 8 && x < 14 && is_grey(c)) ++panels;
      if (y >= 8 && x >= 16 && is_green(c)) ++tree;
    }
  }
  EXPECT_GE(title, 60) << "blue title bar along the top";
  EXPECT_GE(panels, 60) << "grey panels on the left";
  EXPECT_GE(tree, 60) << "green tree on the right";
  EXPECT_TRUE(icon.IsTransparent(0, 0));
  EXPECT_TRUE(icon.IsTransparent(31, 31));
}

// The bitmap form of an icon shows the same pixels, with fuchsia where the icon is
// transparent, and its bottom-left pixel is transparent too, as for glyphs.
TEST(IconBitmaps, MatchTheIconsWithAKeyColour) {
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {assets::kMarkerIcon, assets::kMarkerBitmap},
      {assets::kWindowIcon, assets::kWindowIconBitmap}};
  for (const auto& [ico_name, bmp_name] : pairs) {
    SCOPED_TRACE(bmp_name);
    const Picture icon = LoadIco(ico_name);
    const Picture bitmap = LoadBmp(bmp_name);
    ASSERT_EQ(bitmap.width, 32);
    ASSERT_EQ(bitmap.height, 32);
    EXPECT_EQ(bitmap.bits, 4);
    EXPECT_EQ(bitmap.At(0, 31), kFuchsia);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const Colour expected = icon.IsTransparent(x, y) ? kFuchsia : icon.At(x, y);
        EXPECT_EQ(bitmap.At(x, y), expected) << x << ", " << y;
        if (!icon.IsTransparent(x, y)) {
          EXPECT_NE(icon.At(x, y), kFuchsia) << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace assets_test
