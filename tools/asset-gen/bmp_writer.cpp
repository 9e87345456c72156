/*
 * Builds BMP and ICO files in memory, byte by byte. Each encoder works out its sizes first,
 * because the headers that carry them come before the pixels, then appends headers, the palette
 * for 4-bit images, and rows from the bottom up. The Put helpers only append, so the order of the
 * calls is the layout of the file.
 */
#include "bmp_writer.h"

namespace asset_gen {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 pixels per inch

// Low byte first; bits above 16 are dropped. Put32 keeps the same order by sending its low half
// first.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Rounds a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words or 16 bytes.
std::uint32_t Stride(int width, int bits) {
  return static_cast<std::uint32_t>((width * bits + 31) / 32 * 4);
}

void PutFileHeader(Bytes& out, std::uint32_t file_size, std::uint32_t pixel_offset) {
  out.push_back('B');
  out.push_back('M');
  Put32(out, file_size);
  Put32(out, 0);
  Put32(out, pixel_offset);
}

// BITMAPINFOHEADER; icons store twice the height, for the colour bitmap and the mask.
void PutInfoHeader(Bytes& out, int width, int height, int bits, std::uint32_t image_size,
                   std::uint32_t colours) {
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits));
  Put32(out, 0);  // BI_RGB
  Put32(out, image_size);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, colours);
  Put32(out, 0);
}

void PutPalette16(Bytes& out) {
  for (Rgb c : kPalette16) {
    // Blue, green, red and a zero byte: 4 bytes an entry, as the 16 * 4 in the encoders' sizes
    // expects.
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
}

// The 4-bit pixel rows, bottom-up, two pixels a byte with the left one in the high nibble.
template <typename IndexOf>
void PutNibbleRows(Bytes& out, const IndexedImage& image, IndexOf index_of) {
  const std::uint32_t stride = Stride(image.width(), 4);
  for (int y = image.height() - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < image.width(); ++x) {
      const std::uint8_t v = index_of(x, y) & 0x0F;
      // Pixels 0 and 1 share byte 0, and pixel 2 opens byte 1. The row starts zeroed, so or-ing is
      // enough and the padding stays 0.
      row[x / 2] |= (x % 2 == 0) ? static_cast<std::uint8_t>(v << 4) : v;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

}  // namespace

Bytes EncodeBmp24(const Image& image) {
  const std::uint32_t stride = Stride(image.width(), 24);
  const std::uint32_t pixel_bytes = stride * static_cast<std::uint32_t>(image.height());
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
  Bytes out;
  out.reserve(offset + pixel_bytes);
  PutFileHeader(out, offset + pixel_bytes, offset);
  PutInfoHeader(out, image.width(), image.height(), 24, pixel_bytes, 0);
  for (int y = image.height() - 1; y >= 0; --y) {
    const std::size_t row_start = out.size();
    for (int x = 0; x < image.width(); ++x) {
      const Rgb c = image.At(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    // Pads the row with zeros to the stride: 5 pixels wrote 15 bytes, and one more is added.
    out.resize(row_start + stride, 0);
  }
  return out;
}

Bytes EncodeBmp4(const IndexedImage& image, Colour16 key) {
  const std::uint32_t pixel_bytes = Stride(image.width(), 4) * image.height();
  // 14 + 40 + 64 = 118, as the pixels follow the palette.
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + 16 * 4;
  Bytes out;
  PutFileHeader(out, offset + pixel_bytes, offset);
  PutInfoHeader(out, image.width(), image.height(), 4, pixel_bytes, 16);
  PutPalette16(out);
  PutNibbleRows(out, image, [&](int x, int y) {
    // The file carries no mask, so clear pixels take the key colour's index.
    return image.IsTransparent(x, y) ? static_cast<std::uint8_t>(key) : image.At(x, y);
  });
  return out;
}

Bytes EncodeIco4(const IndexedImage& image) {
  const std::uint32_t colour_bytes = Stride(image.width(), 4) * image.height();
  const std::uint32_t mask_stride = Stride(image.width(), 1);
  const std::uint32_t mask_bytes = mask_stride * image.height();
  // Counts everything after the directory; a 32x32 icon gives 40 + 64 + 512 + 128 = 744.
  const std::uint32_t image_size = kInfoHeaderSize + 16 * 4 + colour_bytes + mask_bytes;
  constexpr std::uint32_t kDirectorySize = 6 + 16;
  Bytes out;
  // ICONDIR: reserved, type 1 (icon), one image.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  // ICONDIRENTRY.
  out.push_back(static_cast<std::uint8_t>(image.width()));
  out.push_back(static_cast<std::uint8_t>(image.height()));
  out.push_back(16);  // colours in the table
  out.push_back(0);
  Put16(out, 1);  // planes
  Put16(out, 4);  // bits per pixel
  Put32(out, image_size);
  Put32(out, kDirectorySize);
  PutInfoHeader(out, image.width(), image.height() * 2, 4, colour_bytes + mask_bytes, 16);
  PutPalette16(out);
  PutNibbleRows(out, image, [&](int x, int y) {
    // Clear pixels are black here because the mask keeps the background and the colour is then
    // XORed onto it, which black leaves unchanged.
    return image.IsTransparent(x, y) ? std::uint8_t{kBlack} : image.At(x, y);
  });
  for (int y = image.height() - 1; y >= 0; --y) {
    Bytes row(mask_stride, 0);
    for (int x = 0; x < image.width(); ++x) {
      // A set bit means transparent, with the leftmost pixel in the top bit: x = 10 sets 0x20 in
      // byte 1.
      if (image.IsTransparent(x, y)) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace asset_gen
