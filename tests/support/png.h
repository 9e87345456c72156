// PNG files built byte by byte for reader tests: any colour type, depth and interlacing, deflated
// row by row as the rows are made, so that a picture of a gigapixel of zeros costs a few
// megabytes and no buffer of its size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t depth = 8;
  std::uint8_t colour_type = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGB and alpha
  bool interlaced = false;
};

// Chunks written between the header and the image data (PLTE, tRNS, ...), each by its type.
using PngChunks = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// The samples of pixel (x, y), one value per channel in the file's depth.
using PngSamples = std::function<std::vector<std::uint16_t>(std::uint32_t x, std::uint32_t y)>;

// A file of the pixels, in Adam7 passes when interlaced; every row unfiltered.
[[nodiscard]] std::vector<std::uint8_t> MakePng(const PngHeader& header, const PngSamples& samples,
                                                const PngChunks& chunks = {});

// A file of a non-interlaced picture whose every row holds the same packed bytes (without the
// filter byte), for large pictures.
[[nodiscard]] std::vector<std::uint8_t> MakeUniformPng(const PngHeader& header,
                                                       const std::vector<std::uint8_t>& row);

}  // namespace testsupport
