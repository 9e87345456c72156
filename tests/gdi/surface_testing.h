// Helpers of the surface tests: pictures of noise, pictures without shared memory, and where two
// pictures differ.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "gdi/surface.h"

namespace gdi::testing {

// A w x h picture of seeded random colours.
inline Surface Noise(std::int32_t w, std::int32_t h, unsigned seed) {
  Surface s(w, h);
  std::mt19937 rng(seed);
  for (std::int32_t y = 0; y < h; ++y) {
    Pixel* row = s.MutableRow(y);
    for (std::int32_t x = 0; x < w; ++x) row[x] = rng() & 0x00FFFFFF;
  }
  return s;
}

// A surface with the same pixels and none of the other's memory.
inline Surface Unshared(const Surface& s) {
  Surface copy(s.width(), s.height());
  for (std::int32_t y = 0; y < s.height(); ++y)
    std::copy(s.Row(y), s.Row(y) + s.width(), copy.MutableRow(y));
  return copy;
}

// The first differing pixel, or "" when every pixel is equal.
inline std::string FirstDifference(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return "sizes differ";
  for (std::int32_t y = 0; y < a.height(); ++y)
    for (std::int32_t x = 0; x < a.width(); ++x)
      if (a.At(x, y) != b.At(x, y)) return std::to_string(x) + ", " + std::to_string(y);
  return "";
}

inline std::size_t BandCount(const Surface& s) {
  return s.height() == 0 ? 0 : std::size_t((s.height() - 1) >> s.band_shift()) + 1;
}

}  // namespace gdi::testing
