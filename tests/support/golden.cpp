/*
 * Checks rendered pixels in two independent ways: one walk compares a surface with its golden and
 * words the outcome for a failure message, the other folds a single surface into a digest. Both
 * mask out the top byte of a pixel.
 */
#include "golden.h"

#include <cstdio>

namespace testsupport {

ImageDifference CompareRgb(const gdi::Surface& expected, const gdi::Surface& actual) {
  ImageDifference d;
  char text[256];
  if (expected.width() != actual.width() || expected.height() != actual.height()) {
    d.size_mismatch = true;
    // One stands for the whole mismatch, so a test of the count alone still fails.
    d.differing_pixels = 1;
    std::snprintf(text, sizeof text, "size %dx%d expected, %dx%d rendered", expected.width(),
                  expected.height(), actual.width(), actual.height());
    d.description = text;
    return d;
  }
  for (std::int32_t y = 0; y < expected.height(); ++y)
    for (std::int32_t x = 0; x < expected.width(); ++x) {
      const gdi::Pixel e = expected.At(x, y) & 0x00FFFFFF, a = actual.At(x, y) & 0x00FFFFFF;
      if (e == a) continue;
      // The post-increment makes this true for the first mismatch only; later ones are just
      // counted.
      if (d.differing_pixels++ == 0) {
        std::snprintf(text, sizeof text, "first difference at (%d, %d): expected %06X, got %06X", x,
                      y, e, a);
        d.description = text;
      }
    }
  if (d.differing_pixels)
    d.description += "; " + std::to_string(d.differing_pixels) + " pixels differ";
  return d;
}

std::uint64_t RgbHash(const gdi::Surface& pixels) {
  std::uint64_t value = 0xCBF29CE484222325u;
  for (int y = 0; y < pixels.height(); ++y) {
    const gdi::Pixel* row = pixels.Row(y);
    for (int x = 0; x < pixels.width(); ++x) {
      for (int shift : {16, 8, 0}) {
        // Width and height are not mixed in: 2x3 and 3x2 surfaces with the same pixel sequence
        // hash alike.
        value = (value ^ ((row[x] >> shift) & 0xFFu)) * 0x100000001B3u;
      }
    }
  }
  return value;
}

}  // namespace testsupport
