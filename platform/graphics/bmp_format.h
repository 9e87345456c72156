// What the header stages of the BMP reader find out, handed to the pixel stage.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "codec_result.h"
#include "gdi/surface.h"

namespace graphics::bmp {

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_RLE8 = 1;
inline constexpr std::uint32_t BI_RLE4 = 2;
inline constexpr std::uint32_t BI_BITFIELDS = 3;
inline constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

// One colour channel of a bit-field pixel: where its bits are and how many.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
};

struct Info {
  std::int32_t width = 0;
  std::int32_t height = 0;  // always positive; see top_down
  bool top_down = false;
  int bit_count = 0;
  std::uint32_t compression = BI_RGB;
  std::array<Channel, 3> channels;       // red, green, blue for 16 and 32 bits
  std::vector<gdi::Pixel> palette;       // for 1 to 8 bits
  std::span<const std::uint8_t> pixels;  // from the pixel offset to the end of the data
};

[[nodiscard]] Channel MakeChannel(std::uint32_t mask);

// The pixel stage: decodes info.pixels into a new surface.
[[nodiscard]] Result<gdi::Surface> DecodePixels(const Info& info);

}  // namespace graphics::bmp
