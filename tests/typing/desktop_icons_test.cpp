// The icons the desktop shows for both programs (made by tools/asset-gen for the icon theme): the
// 32-pixel ones are the programs' own window icons, and every usual size is there.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <sstream>
#include <string>

#include "icon.h"

namespace {

QImage ThemeIcon(const std::string& name, int size) {
  const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
  return QImage(QString::fromStdString(std::string(DESKTOP_ICONS_DIR) + "/hicolor/" + dimensions +
                                       "/apps/" + name + ".png"))
      .convertToFormat(QImage::Format_ARGB32);
}

// The first pixel where the two differ, as text, or empty when they are equal.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      std::ostringstream text;
      text << "(" << x << ", " << y << "): " << std::hex << a.pixel(x, y) << " vs "
           << b.pixel(x, y);
      return text.str();
    }
  }
  return {};
}

TEST(DesktopIconsTest, KeyvanesThemeIconIsItsWindowIcon) {
  const QImage window = keyvane::KeyvaneIcon().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(FirstDifference(ThemeIcon("org.vellmoor.Keyvane", 32), window), "");
}

TEST(DesktopIconsTest, PintorasThemeIconIsItsWindowIconWithTheKeyColourClear) {
  QImage window = QImage(QString(PINTORA_WINDOW_BITMAP)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(window.size(), QSize(32, 32));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if ((window.pixel(x, y) & 0xFFFFFFu) == 0xFF00FFu) window.setPixel(x, y, 0);
    }
  }
  EXPECT_EQ(FirstDifference(ThemeIcon("org.vellmoor.Pintora", 32), window), "");
}

TEST(DesktopIconsTest, EveryUsualSizeScalesTheSamePicture) {
  for (const char* name : {"org.vellmoor.Pintora", "org.vellmoor.Keyvane"}) {
    const QImage base = ThemeIcon(name, 32);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      const QImage icon = ThemeIcon(name, size);
      ASSERT_EQ(icon.size(), QSize(size, size)) << name << " at " << size;
      if (size % 32 == 0) {
        // Whole multiples keep the hard pixels: every pixel is the source pixel under it.
        const int factor = size / 32;
        for (int y = 0; y < size; ++y) {
          for (int x = 0; x < size; ++x) {
            ASSERT_EQ(icon.pixel(x, y), base.pixel(x / factor, y / factor))
                << name << " at " << size << ", pixel (" << x << ", " << y << ")";
          }
        }
      }
    }
    // Halved, each pixel is the average of the four under it (four opaque pixels in both).
    const QImage half = ThemeIcon(name, 16);
    const QColor centre = QColor::fromRgba(half.pixel(10, 14));
    int red = 0;
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < 2; ++dx) red += qRed(base.pixel(20 + dx, 28 + dy));
    }
    EXPECT_NEAR(centre.red(), red / 4.0, 1.0) << name;
  }
}

}  // namespace
