#include "bmp.h"

#include <fstream>
#include <iterator>

namespace testsupport {
namespace {

std::uint32_t Le(const std::string& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

void PutLe(std::string& out, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<gdi::Surface> DecodeBmp(const std::string& b) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const std::uint32_t offset = Le(b, 10, 4);
  const auto width = static_cast<std::int32_t>(Le(b, 18, 4));
  const auto raw_height = static_cast<std::int32_t>(Le(b, 22, 4));
  const int bpp = static_cast<int>(Le(b, 28, 2));
  if (Le(b, 30, 4) != 0 || (bpp != 24 && bpp != 32)) return std::nullopt;
  if (width <= 0 || raw_height == 0 || raw_height == INT32_MIN) return std::nullopt;
  const std::int32_t height = raw_height < 0 ? -raw_height : raw_height;
  if (!gdi::Surface::SizeAllowed(width, height)) return std::nullopt;
  const int bytes_per_pixel = bpp / 8;
  const std::size_t stride = (std::size_t(width) * bytes_per_pixel + 3) / 4 * 4;
  if (offset + stride * height > b.size()) return std::nullopt;
  gdi::Surface s(width, height);
  for (std::int32_t row = 0; row < height; ++row) {
    gdi::Pixel* dst = s.MutableRow(raw_height < 0 ? row : height - 1 - row);
    for (std::int32_t x = 0; x < width; ++x)
      dst[x] = Le(b, offset + stride * row + std::size_t(x) * bytes_per_pixel, bytes_per_pixel);
  }
  return s;
}

std::optional<gdi::Surface> ReadBmp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return DecodeBmp(std::string(std::istreambuf_iterator<char>(in), {}));
}

std::string EncodeBmp(const gdi::Surface& s, int bits_per_pixel) {
  const int bytes_per_pixel = bits_per_pixel == 32 ? 4 : 3;
  const std::size_t stride = (std::size_t(s.width()) * bytes_per_pixel + 3) / 4 * 4;
  const auto image = static_cast<std::uint32_t>(stride * s.height());
  std::string out = "BM";
  PutLe(out, 54 + image, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<std::uint32_t>(s.width()), 4);
  PutLe(out, static_cast<std::uint32_t>(s.height()), 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<std::uint32_t>(bytes_per_pixel * 8), 2);
  PutLe(out, 0, 4);
  PutLe(out, image, 4);
  out.append(16, '\0');  // resolution and colour counts
  for (std::int32_t y = s.height() - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    for (std::int32_t x = 0; x < s.width(); ++x) PutLe(out, s.At(x, y), bytes_per_pixel);
    out.append(stride - (out.size() - start), '\0');
  }
  return out;
}

bool WriteBmp(const std::filesystem::path& path, const gdi::Surface& s, int bits_per_pixel) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = EncodeBmp(s, bits_per_pixel);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace testsupport
