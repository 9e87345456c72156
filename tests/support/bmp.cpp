/*
 * Converts between BMP bytes and a gdi::Surface for tests. ReadBmp loads a file and passes it to
 * DecodeBmp, which checks the header and the size before it touches pixels; WriteBmp saves what
 * EncodeBmp builds with the graphics encoder.
 */
#include "bmp.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "graphics/bmp_writer.h"

namespace testsupport {
namespace {

// Reads from the highest byte down, so bytes 36 00 give 0x36 = 54. The cast keeps a signed char
// from spreading its sign bit; the caller must check the bounds.
std::uint32_t Le(const std::string& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

}  // namespace

std::optional<gdi::Surface> DecodeBmp(const std::string& b) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const std::uint32_t offset = Le(b, 10, 4);
  const auto width = static_cast<std::int32_t>(Le(b, 18, 4));
  const auto raw_height = static_cast<std::int32_t>(Le(b, 22, 4));
  const int bpp = static_cast<int>(Le(b, 28, 2));
  if (Le(b, 30, 4) != 0 || (bpp != 24 && bpp != 32)) return std::nullopt;
  // INT32_MIN is refused because the negation below would overflow.
  if (width <= 0 || raw_height == 0 || raw_height == INT32_MIN) return std::nullopt;
  const std::int32_t height = raw_height < 0 ? -raw_height : raw_height;
  if (!gdi::Surface::SizeAllowed(width, height)) return std::nullopt;
  const int bytes_per_pixel = bpp / 8;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits take 15, stored as 16.
  const std::size_t stride = (std::size_t(width) * bytes_per_pixel + 3) / 4 * 4;
  // The rows must fit in the data, since Le checks no bounds in the loop.
  if (offset + stride * height > b.size()) return std::nullopt;
  gdi::Surface s(width, height);
  for (std::int32_t row = 0; row < height; ++row) {
    // A positive height means the file's first row is the bottom one.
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
  const graphics::BmpLayout layout{
      bits_per_pixel == 32 ? graphics::BmpDepth::k32 : graphics::BmpDepth::k24, 0};
  std::vector<std::uint8_t> bytes;
  graphics::EncodeBmp(s, layout, bytes);
  return std::string(bytes.begin(), bytes.end());
}

bool WriteBmp(const std::filesystem::path& path, const gdi::Surface& s, int bits_per_pixel) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = EncodeBmp(s, bits_per_pixel);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace testsupport
