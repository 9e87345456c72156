// The pixel stage of the BMP reader: uncompressed rows of every depth and the two run-length
// codings, each pixel turned into 0x00RRGGBB.
#include <cstring>
#include <string>

#include "bmp_format.h"

namespace graphics::bmp {
namespace {

DecodeError BadIndex() {
  return Fail(DecodeFailure::kBadData, "colour index past the table");
}

// A channel's bits scaled to eight, rounding to the nearest value.
std::uint32_t Scale(std::uint32_t raw, const Channel& c) {
  const std::uint64_t v = (raw & c.mask) >> c.shift;
  const std::uint64_t max = (std::uint64_t{1} << c.bits) - 1;
  return std::uint32_t((v * 255 + max / 2) / max);
}

gdi::Pixel FromFields(std::uint32_t raw, const std::array<Channel, 3>& ch) {
  return Scale(raw, ch[0]) << 16 | Scale(raw, ch[1]) << 8 | Scale(raw, ch[2]);
}

// Rows of palette indices, `bits` bits each, most significant first.
bool IndexedRow(const std::uint8_t* src, gdi::Pixel* dst, std::int32_t width, int bits,
                const std::vector<gdi::Pixel>& palette) {
  const std::size_t count = palette.size();
  if (bits == 8) {
    for (std::int32_t x = 0; x < width; ++x) {
      if (src[x] >= count) return false;
      dst[x] = palette[src[x]];
    }
    return true;
  }
  const int per_byte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  for (std::int32_t x = 0; x < width; ++x) {
    const int shift = 8 - bits * (x % per_byte + 1);
    const unsigned index = (src[x / per_byte] >> shift) & mask;
    if (index >= count) return false;
    dst[x] = palette[index];
  }
  return true;
}

void Rgb24Row(const std::uint8_t* src, gdi::Pixel* dst, std::int32_t width) {
  // Four bytes at a time while a fourth byte is there to read; the last pixel byte by byte.
  std::int32_t x = 0;
  for (; x + 1 < width; ++x, src += 3) {
    std::uint32_t raw;
    std::memcpy(&raw, src, 4);
    dst[x] = raw & 0x00FFFFFF;
  }
  for (; x < width; ++x, src += 3) {
    dst[x] = gdi::Pixel(src[2]) << 16 | gdi::Pixel(src[1]) << 8 | src[0];
  }
}

Result<gdi::Surface> Uncompressed(const Info& info, gdi::Surface surface) {
  const std::uint64_t row_bytes = (std::uint64_t(info.width) * info.bit_count + 7) / 8;
  const std::uint64_t stride = (std::uint64_t(info.width) * info.bit_count + 31) / 32 * 4;
  // The last row may lack its padding.
  if (stride * (info.height - 1) + row_bytes > info.pixels.size()) {
    return Fail(DecodeFailure::kTruncated, "pixel data");
  }
  std::vector<gdi::Pixel> lut;
  if (info.bit_count == 16) {
    lut.resize(1 << 16);
    for (std::uint32_t v = 0; v < lut.size(); ++v) lut[v] = FromFields(v, info.channels);
  }
  const bool plain32 = info.bit_count == 32 && info.channels[0].mask == 0xFF0000 &&
                       info.channels[1].mask == 0xFF00 && info.channels[2].mask == 0xFF;
  for (std::int32_t y = 0; y < info.height; ++y) {
    const std::int32_t source_row = info.top_down ? y : info.height - 1 - y;
    const std::uint8_t* src = info.pixels.data() + stride * std::uint64_t(source_row);
    gdi::Pixel* dst = surface.MutableRow(y);
    switch (info.bit_count) {
      case 24:
        Rgb24Row(src, dst, info.width);
        break;
      case 16:
        for (std::int32_t x = 0; x < info.width; ++x) {
          dst[x] = lut[src[2 * x] | (src[2 * x + 1] << 8)];
        }
        break;
      case 32:
        for (std::int32_t x = 0; x < info.width; ++x) {
          std::uint32_t raw;
          std::memcpy(&raw, src + 4 * x, 4);
          dst[x] = plain32 ? (raw & 0x00FFFFFF) : FromFields(raw, info.channels);
        }
        break;
      default:
        if (!IndexedRow(src, dst, info.width, info.bit_count, info.palette)) return BadIndex();
        break;
    }
  }
  return surface;
}

// BI_RLE8 and BI_RLE4. Runs and literal groups that would leave the row or the bitmap are
// refused, not cut; pixels the data skips keep the first table colour.
Result<gdi::Surface> RunLength(const Info& info, gdi::Surface surface) {
  const bool four = info.compression == BI_RLE4;
  const std::span<const std::uint8_t> data = info.pixels;
  const std::size_t count = info.palette.size();
  std::int64_t x = 0, y = 0;
  std::size_t p = 0;
  const auto put = [&](unsigned index) -> bool {
    if (index >= count) return false;
    surface.MutableRow(std::int32_t(info.height - 1 - y))[x++] = info.palette[index];
    return true;
  };
  const DecodeError overrun = Fail(DecodeFailure::kBadData, "run leaves the bitmap");
  for (;;) {
    if (p + 2 > data.size()) return Fail(DecodeFailure::kTruncated, "run-length data");
    const unsigned first = data[p], second = data[p + 1];
    p += 2;
    if (first > 0) {
      if (y >= info.height || x + first > info.width) return overrun;
      for (unsigned i = 0; i < first; ++i) {
        const unsigned index = four ? (i % 2 == 0 ? second >> 4 : second & 0xF) : second;
        if (!put(index)) return BadIndex();
      }
    } else if (second == 0) {  // end of line
      x = 0;
      ++y;
    } else if (second == 1) {  // end of bitmap
      break;
    } else if (second == 2) {  // move right and up
      if (p + 2 > data.size()) return Fail(DecodeFailure::kTruncated, "run-length delta");
      x += data[p];
      y += data[p + 1];
      p += 2;
      if (x > info.width || y > info.height) return overrun;
    } else {  // literal indices, padded to a 16-bit boundary
      const std::size_t bytes = four ? (second + 1) / 2 : second;
      if (p + bytes > data.size()) return Fail(DecodeFailure::kTruncated, "run-length literal");
      if (y >= info.height || x + second > info.width) return overrun;
      for (unsigned i = 0; i < second; ++i) {
        const unsigned index =
            four ? (i % 2 == 0 ? data[p + i / 2] >> 4 : data[p + i / 2] & 0xF) : data[p + i];
        if (!put(index)) return BadIndex();
      }
      p += (bytes + 1) & ~std::size_t{1};
    }
  }
  return surface;
}

}  // namespace

Result<gdi::Surface> DecodePixels(const Info& info) {
  const gdi::Pixel background = info.palette.empty() ? 0 : info.palette[0];
  std::optional<gdi::Surface> surface =
      gdi::Surface::TryCreate(info.width, info.height, background);
  if (!surface) return Fail(DecodeFailure::kTooLarge, "out of memory");
  if (surface->empty()) return *std::move(surface);
  if (info.compression == BI_RLE8 || info.compression == BI_RLE4) {
    return RunLength(info, *std::move(surface));
  }
  return Uncompressed(info, *std::move(surface));
}

}  // namespace graphics::bmp
