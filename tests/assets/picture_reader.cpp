/*
 * Decodes BMP files and one-image icons held in memory into a Picture, giving std::nullopt at the
 * first mismatch. ReadBmp and ReadIco check their own file headers, then hand the shared bitmap
 * part to ReadDib, which reads the info header, colour table and rows. Both then compare where the
 * decoded data ends with the file size, so trailing bytes are refused. Reader's U8, U16 and U32 do
 * no bounds check, so a successful Has over the range must come before them.
 */
#include "picture_reader.h"

namespace assets_test {
namespace {

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Subtracts instead of adding offset and count, so a huge offset cannot wrap round and pass.
  // With 54 bytes, offset 50 allows a count of 4 but not 5.
  [[nodiscard]] bool Has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  [[nodiscard]] std::uint32_t U8(std::size_t at) const { return bytes_[at]; }
  [[nodiscard]] std::uint32_t U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
  [[nodiscard]] std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
  [[nodiscard]] std::size_t size() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Rows are padded to whole 32-bit words: 23 pixels of 24 bits are 552 bits, giving 583 / 32 = 18
// words, or 72 bytes.
std::size_t Stride(int width, int bits) {
  return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

// Reads a BITMAPINFOHEADER-described bitmap at `at`: its colour table, then the pixel rows at
// `pixels_at`, bottom-up. `rows` is the number of colour rows (icons store the mask after them).
std::optional<Picture> ReadDib(const Reader& r, std::size_t at, std::size_t pixels_at, int rows) {
  if (!r.Has(at, 40) || r.U32(at) != 40) return std::nullopt;
  Picture p;
  p.width = static_cast<int>(r.U32(at + 4));
  p.bits = static_cast<int>(r.U16(at + 14));
  if (r.U16(at + 12) != 1 || r.U32(at + 16) != 0) return std::nullopt;  // one plane, BI_RGB
  if (p.width <= 0 || rows <= 0 || (p.bits != 24 && p.bits != 4)) return std::nullopt;
  p.height = rows;
  if (p.bits == 4) {
    // Zero means the full 16 entries, so the table always takes 64 bytes; ReadIco relies on that
    // for its pixel offset.
    const std::uint32_t used = r.U32(at + 32);
    if (used != 0 && used != 16) return std::nullopt;
    if (!r.Has(at + 40, 64)) return std::nullopt;
    for (int i = 0; i < 16; ++i) {
      const std::size_t e = at + 40 + 4 * i;
      p.colour_table.push_back(r.U8(e + 2) << 16 | r.U8(e + 1) << 8 | r.U8(e));
    }
  }
  const std::size_t stride = Stride(p.width, p.bits);
  if (!r.Has(pixels_at, stride * rows)) return std::nullopt;
  p.pixels.resize(static_cast<std::size_t>(p.width) * rows);
  for (int y = 0; y < rows; ++y) {
    const std::size_t row = pixels_at + stride * (rows - 1 - y);
    for (int x = 0; x < p.width; ++x) {
      Colour c;
      if (p.bits == 24) {
        const std::size_t px = row + 3 * x;
        c = r.U8(px + 2) << 16 | r.U8(px + 1) << 8 | r.U8(px);
      } else {
        const std::uint32_t byte = r.U8(row + x / 2);
        // The high nibble is the left pixel: byte 0x1F gives entry 1, then entry 15.
        c = p.colour_table[x % 2 == 0 ? byte >> 4 : byte & 0x0F];
      }
      p.pixels[y * p.width + x] = c;
    }
  }
  return p;
}

}  // namespace

std::optional<Picture> ReadBmp(std::span<const std::uint8_t> file) {
  const Reader r(file);
  if (!r.Has(0, 54) || r.U8(0) != 'B' || r.U8(1) != 'M') return std::nullopt;
  if (r.U32(2) != file.size()) return std::nullopt;
  const auto height = static_cast<std::int32_t>(r.U32(22));
  if (height <= 0) return std::nullopt;  // only bottom-up files are written
  auto p = ReadDib(r, 14, r.U32(10), height);
  if (p && r.U32(10) + Stride(p->width, p->bits) * height != file.size()) return std::nullopt;
  return p;
}

std::optional<Picture> ReadIco(std::span<const std::uint8_t> file) {
  const Reader r(file);
  if (!r.Has(0, 22) || r.U16(0) != 0 || r.U16(2) != 1 || r.U16(4) != 1) return std::nullopt;
  const int width = static_cast<int>(r.U8(6));
  const int height = static_cast<int>(r.U8(7));
  const std::size_t size = r.U32(14);
  const std::size_t at = r.U32(18);
  if (r.U8(8) != 16 || r.U16(12) != 4 || !r.Has(at, size) || at + size != file.size()) {
    return std::nullopt;
  }
  // An icon's bitmap height counts colour rows plus mask rows, hence twice the directory's height.
  if (!r.Has(at, 40) || static_cast<int>(r.U32(at + 8)) != 2 * height) return std::nullopt;
  auto p = ReadDib(r, at, at + 40 + 64, height);
  if (!p || p->width != width || p->bits != 4) return std::nullopt;
  const std::size_t mask_at = at + 40 + 64 + Stride(width, 4) * height;
  const std::size_t mask_stride = Stride(width, 1);
  if (mask_at + mask_stride * height != at + size) return std::nullopt;
  p->transparent.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = mask_at + mask_stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
      p->transparent[y * width + x] = (r.U8(row + x / 8) >> (7 - x % 8) & 1) != 0;
    }
  }
  return p;
}

}  // namespace assets_test
