#include "bmp_writer.h"

namespace graphics {
namespace {

void Put16(std::uint8_t*& p, std::uint32_t v) {
  *p++ = std::uint8_t(v);
  *p++ = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t*& p, std::uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p, v >> 16);
}

}  // namespace

void EncodeBmp(const gdi::Surface& surface, const BmpLayout& layout,
               std::vector<std::uint8_t>& out) {
  constexpr std::uint32_t kHeaders = 14 + 40;
  const std::int32_t width = surface.width();
  const std::int32_t height = surface.height();
  const std::size_t bytes_per_pixel = layout.depth == BmpDepth::k32 ? 4 : 3;
  const std::size_t stride = (std::size_t(width) * bytes_per_pixel + 3) & ~std::size_t{3};
  const std::size_t image = stride * std::size_t(height);
  const std::size_t start = out.size();
  out.resize(start + kHeaders + image);
  std::uint8_t* p = out.data() + start;

  *p++ = 'B';
  *p++ = 'M';
  Put32(p, std::uint32_t(kHeaders + image));
  Put32(p, 0);  // reserved
  Put32(p, kHeaders);
  Put32(p, 40);
  Put32(p, std::uint32_t(width));
  Put32(p, std::uint32_t(height));  // positive: bottom-up rows
  Put16(p, 1);                      // planes
  Put16(p, std::uint32_t(layout.depth));
  Put32(p, 0);  // BI_RGB
  Put32(p, std::uint32_t(image));
  Put32(p, layout.pixels_per_metre);
  Put32(p, layout.pixels_per_metre);
  Put32(p, 0);  // colours used
  Put32(p, 0);  // colours important

  for (std::int32_t y = height - 1; y >= 0; --y) {
    const gdi::Pixel* row = surface.Row(y);
    std::uint8_t* q = p;
    if (layout.depth == BmpDepth::k32) {
      for (std::int32_t x = 0; x < width; ++x) Put32(q, row[x]);
    } else {
      for (std::int32_t x = 0; x < width; ++x) {
        const gdi::Pixel px = row[x];
        *q++ = std::uint8_t(px);
        *q++ = std::uint8_t(px >> 8);
        *q++ = std::uint8_t(px >> 16);
      }
    }
    while (q < p + stride) *q++ = 0;
    p += stride;
  }
}

void EncodeBmp(const gdi::Surface& surface, std::vector<std::uint8_t>& out) {
  EncodeBmp(surface, BmpLayout{}, out);
}

std::vector<std::uint8_t> EncodeBmp(const gdi::Surface& surface) {
  std::vector<std::uint8_t> out;
  EncodeBmp(surface, out);
  return out;
}

}  // namespace graphics
