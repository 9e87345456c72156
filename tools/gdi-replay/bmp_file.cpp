#include "bmp_file.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace gdiscript {
namespace {

// A bounds-checked little-endian reader: a read past the end yields zero and marks the reader.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  [[nodiscard]] std::uint32_t U(std::size_t offset, int size) {
    if (offset + size > bytes_.size()) {
      short_ = true;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes_[offset + i]);
    return v;
  }
  [[nodiscard]] bool short_read() const { return short_; }

 private:
  const std::string& bytes_;
  bool short_ = false;
};

void PutU(std::string& out, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

BitmapOrError DecodeBmp(const std::string& bytes) {
  Reader r(bytes);
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return std::string("not a BMP file");
  const std::uint32_t data_offset = r.U(10, 4);
  const std::uint32_t header_size = r.U(14, 4);
  if (header_size < 40) return std::string("unsupported BMP header size");
  const auto width = static_cast<std::int32_t>(r.U(18, 4));
  const auto raw_height = static_cast<std::int32_t>(r.U(22, 4));
  const int bpp = static_cast<int>(r.U(28, 2));
  const std::uint32_t compression = r.U(30, 4);
  std::uint32_t colours_used = r.U(46, 4);
  if (r.short_read()) return std::string("truncated BMP header");
  const bool bitfields = compression == 3 && (bpp == 16 || bpp == 32);
  if (compression != 0 && !bitfields) return std::string("compressed BMP files are not supported");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return std::string("unsupported bits per pixel");
  if (width <= 0 || raw_height == 0 || raw_height == INT32_MIN)
    return std::string("bad BMP dimensions");
  const bool top_down = raw_height < 0;
  const std::int32_t height = top_down ? -raw_height : raw_height;
  if (!gdi::Surface::SizeAllowed(width, height)) return std::string("BMP too large");

  // Colour masks for 16 and 32 bits; BI_BITFIELDS masks follow the 40-byte header.
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (bitfields)
    for (int i = 0; i < 3; ++i) masks[i] = r.U(54 + 4 * i, 4);
  std::vector<gdi::Pixel> palette;
  if (bpp <= 8) {
    if (colours_used == 0 || colours_used > (1u << bpp)) colours_used = 1u << bpp;
    for (std::uint32_t i = 0; i < colours_used; ++i)
      palette.push_back(r.U(14 + header_size + 4 * i, 4) & 0x00FFFFFF);
  }
  const std::size_t stride = ((std::size_t(width) * bpp + 31) / 32) * 4;
  if (data_offset + stride * height > bytes.size()) return std::string("truncated BMP pixels");

  auto channel = [](std::uint32_t v, std::uint32_t mask) -> std::uint32_t {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const std::uint32_t max = mask >> shift;
    return ((v & mask) >> shift) * 255 / max;
  };
  Bitmap out{gdi::Surface(width, height), bpp};
  for (std::int32_t row = 0; row < height; ++row) {
    const std::size_t base = data_offset + stride * row;
    gdi::Pixel* dst = out.pixels.MutableRow(top_down ? row : height - 1 - row);
    for (std::int32_t x = 0; x < width; ++x) {
      gdi::Pixel p = 0;
      if (bpp <= 8) {
        const std::size_t bit = std::size_t(x) * bpp;
        const std::uint32_t byte = r.U(base + bit / 8, 1);
        const std::uint32_t index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        p = index < palette.size() ? palette[index] : 0;
      } else if (bpp == 24) {
        p = r.U(base + 3 * std::size_t(x), 3);
      } else if (bpp == 32 && !bitfields) {
        p = r.U(base + 4 * std::size_t(x), 4);
      } else {
        const std::uint32_t v = r.U(base + std::size_t(x) * (bpp / 8), bpp / 8);
        p = (channel(v, masks[0]) << 16) | (channel(v, masks[1]) << 8) | channel(v, masks[2]);
      }
      dst[x] = p;
    }
  }
  return out;
}

BitmapOrError ReadBmpFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot open");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeBmp(bytes);
}

std::string EncodeBmp(const gdi::Surface& surface, int bits_per_pixel) {
  const int bytes_per_pixel = bits_per_pixel == 32 ? 4 : 3;
  const std::size_t stride = (std::size_t(surface.width()) * bytes_per_pixel + 3) / 4 * 4;
  const std::size_t image_size = stride * surface.height();
  std::string out;
  out.reserve(54 + image_size);
  out += "BM";
  PutU(out, static_cast<std::uint32_t>(54 + image_size), 4);
  PutU(out, 0, 4);
  PutU(out, 54, 4);
  PutU(out, 40, 4);
  PutU(out, static_cast<std::uint32_t>(surface.width()), 4);
  PutU(out, static_cast<std::uint32_t>(surface.height()), 4);
  PutU(out, 1, 2);
  PutU(out, static_cast<std::uint32_t>(bytes_per_pixel * 8), 2);
  PutU(out, 0, 4);
  PutU(out, static_cast<std::uint32_t>(image_size), 4);
  PutU(out, 0, 16);
  for (std::int32_t y = surface.height() - 1; y >= 0; --y) {
    const gdi::Pixel* row = surface.Row(y);
    const std::size_t start = out.size();
    for (std::int32_t x = 0; x < surface.width(); ++x) PutU(out, row[x], bytes_per_pixel);
    out.append(stride - (out.size() - start), '\0');
  }
  return out;
}

bool WriteBmpFile(const std::filesystem::path& path, const gdi::Surface& surface,
                  int bits_per_pixel) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::string bytes = EncodeBmp(surface, bits_per_pixel);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace gdiscript
