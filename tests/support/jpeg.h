// JPEG files for reader tests, compressed row by row as the rows are made, so that a large
// picture costs no buffer of its size.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

struct JpegHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int components = 3;  // 1 grey, 3 RGB
  bool progressive = false;
};

// Fills row y with width x components samples (R, G, B or grey).
using JpegRow = std::function<void(std::uint32_t y, std::uint8_t* samples)>;

[[nodiscard]] std::vector<std::uint8_t> MakeJpeg(const JpegHeader& header, const JpegRow& row,
                                                 int quality = 95);

}  // namespace testsupport
