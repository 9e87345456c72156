/*
 * Copies a surface pixel by pixel into an image whose alpha is either zero or full.
 */
#include "forms/keyed_image.h"

#include <cstdint>

namespace forms {

QImage KeyedImage(const gdi::Surface& pixels) {
  QImage image(pixels.width(), pixels.height(), QImage::Format_ARGB32_Premultiplied);
  // An empty surface has no bottom row to take the key from.
  if (image.isNull() || pixels.empty()) return image;
  const gdi::Pixel key = pixels.At(0, pixels.height() - 1) & 0x00FFFFFF;
  for (std::int32_t y = 0; y < pixels.height(); ++y) {
    const gdi::Pixel* row = pixels.Row(y);
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (std::int32_t x = 0; x < pixels.width(); ++x) {
      const gdi::Pixel p = row[x] & 0x00FFFFFF;
      // With zero alpha, premultiplied colour must be zero too.
      out[x] = p == key ? 0u : (p | 0xFF000000u);
    }
  }
  return image;
}

}  // namespace forms
