// Builds small BMP files byte by byte for the codec tests.
#pragma once

#include <cstdint>
#include <vector>

namespace graphics::testing {

class Bytes {
 public:
  Bytes& u8(std::uint32_t v) {
    data.push_back(std::uint8_t(v));
    return *this;
  }
  Bytes& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
  Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Bytes& zeros(std::size_t n) {
    data.insert(data.end(), n, 0);
    return *this;
  }
  Bytes& bytes(const std::vector<std::uint8_t>& b) {
    data.insert(data.end(), b.begin(), b.end());
    return *this;
  }
  std::vector<std::uint8_t> data;
};

struct BmpFields {
  std::uint32_t header_size = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t bit_count = 24;
  std::uint32_t compression = 0;
  std::uint32_t colors_used = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> masks;    // after a 40-byte header, or inside a longer one
  std::vector<std::uint8_t> pixels;
  std::uint32_t gap = 0;  // bytes between the colour table and the pixels
};

// The info header, masks, colour table and pixels, without the file header.
inline std::vector<std::uint8_t> PackedDib(const BmpFields& s) {
  Bytes b;
  b.u32(s.header_size);
  if (s.header_size == 12) {
    b.u16(std::uint32_t(s.width)).u16(std::uint32_t(s.height)).u16(1).u16(s.bit_count);
  } else {
    Bytes full;
    full.u32(s.header_size).u32(std::uint32_t(s.width)).u32(std::uint32_t(s.height)).u16(1);
    full.u16(s.bit_count).u32(s.compression).u32(std::uint32_t(s.pixels.size()));
    full.u32(3780).u32(3780).u32(s.colors_used).u32(0);
    if (s.header_size > 40) {
      for (std::size_t i = 0; i < 4; ++i) full.u32(i < s.masks.size() ? s.masks[i] : 0);
    }
    full.zeros(s.header_size > full.data.size() ? s.header_size - full.data.size() : 0);
    b.data.assign(full.data.begin(), full.data.begin() + s.header_size);
  }
  if (s.header_size == 40) {
    for (std::uint32_t m : s.masks) b.u32(m);
  }
  for (std::uint32_t c : s.palette) {
    b.u8(c).u8(c >> 8).u8(c >> 16);
    if (s.header_size != 12) b.u8(0);
  }
  b.zeros(s.gap);
  b.bytes(s.pixels);
  return b.data;
}

// A whole file: "BM", the size, and the pixel offset pointing just after the colour table
// and gap.
inline std::vector<std::uint8_t> BmpFile(const BmpFields& s) {
  const std::vector<std::uint8_t> dib = PackedDib(s);
  const std::uint32_t offset = std::uint32_t(14 + dib.size() - s.pixels.size());
  Bytes b;
  b.u8('B').u8('M').u32(std::uint32_t(14 + dib.size())).u32(0).u32(offset);
  b.bytes(dib);
  return b.data;
}

}  // namespace graphics::testing
