// Basic value types of the raster core: points, rectangles and colour references.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gdi {

// A GDI colour reference, 0x00BBGGRR: red in the low byte.
using ColorRef = std::uint32_t;

// A pixel as stored in a surface, 0xXXRRGGBB: in memory blue, green, red, unused byte, which is
// the layout of a top-down 32-bit DIB and of QImage::Format_RGB32.
using Pixel = std::uint32_t;

inline constexpr ColorRef CLR_INVALID = 0xFFFFFFFF;

[[nodiscard]] constexpr ColorRef RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return ColorRef{r} | (ColorRef{g} << 8) | (ColorRef{b} << 16);
}
[[nodiscard]] constexpr std::uint8_t GetRValue(ColorRef c) {
  return c & 0xFF;
}
[[nodiscard]] constexpr std::uint8_t GetGValue(ColorRef c) {
  return (c >> 8) & 0xFF;
}
[[nodiscard]] constexpr std::uint8_t GetBValue(ColorRef c) {
  return (c >> 16) & 0xFF;
}

// Swaps red and blue and clears the unused byte: solid drawing writes 00 there, as GDI does.
[[nodiscard]] constexpr Pixel PixelFromColorRef(ColorRef c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
[[nodiscard]] constexpr ColorRef ColorRefFromPixel(Pixel p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// GDI's MulDiv: a * b / c with the product in 64 bits, rounded half away from zero; 0 when c is 0.
// The operands are 32-bit values widened, so the product cannot overflow.
[[nodiscard]] constexpr std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return 0;
  const std::int64_t n = a * b;
  const std::int64_t q = ((n < 0 ? -n : n) * 2 + (c < 0 ? -c : c)) / (2 * (c < 0 ? -c : c));
  return ((n < 0) != (c < 0)) ? -q : q;
}

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

// Left, top, right, bottom with right and bottom excluded. Rectangles reach the drawing calls as
// given: a right left of the left or a bottom above the top is meaningful to some of them.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  [[nodiscard]] constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  [[nodiscard]] constexpr std::int64_t Width() const { return std::int64_t{right} - left; }
  [[nodiscard]] constexpr std::int64_t Height() const { return std::int64_t{bottom} - top; }
  [[nodiscard]] constexpr Rect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
  }
  [[nodiscard]] constexpr Rect Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    if (r.IsEmpty()) return {};
    return r;
  }
  // The smallest rectangle holding both; an empty rectangle adds nothing.
  [[nodiscard]] constexpr Rect Union(const Rect& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  [[nodiscard]] constexpr bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// One pixel to set: where, and its colour.
struct PixelPlacement {
  std::int32_t x = 0;
  std::int32_t y = 0;
  ColorRef color = 0;
};

}  // namespace gdi
