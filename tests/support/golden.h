// Comparing a rendered surface with a golden image in red, green and blue (the fourth byte is
// ignored: it depends on the raster operations, and 24-bit goldens do not have it).
#pragma once

#include <cstdint>
#include <string>

#include "gdi/surface.h"

namespace testsupport {

struct ImageDifference {
  std::int64_t differing_pixels = 0;  // 0 when the images match
  bool size_mismatch = false;
  std::string description;  // the first differing pixel, expected and actual, and the count
};

[[nodiscard]] ImageDifference CompareRgb(const gdi::Surface& expected, const gdi::Surface& actual);

// FNV-1a 64 over red, green and blue of every pixel, rows from the top: the digest the oracle's
// renderings are kept as.
[[nodiscard]] std::uint64_t RgbHash(const gdi::Surface& pixels);

}  // namespace testsupport
