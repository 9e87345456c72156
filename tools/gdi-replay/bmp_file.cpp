#include "bmp_file.h"

#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"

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
    for (int i = size - 1; i >= 0; --i)
      v = (v << 8) | static_cast<std::uint8_t>(bytes_[offset + i]);
    return v;
  }
  [[nodiscard]] bool short_read() const { return short_; }

 private:
  const std::string& bytes_;
  bool short_ = false;
};

}  // namespace

BitmapOrError DecodeBmp(const std::string& bytes) {
  // The project's reader knows every header kind and coding; only the depth is read here, as
  // it decides the depth of a loaded surface.
  const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size());
  graphics::Result<gdi::Surface> decoded = graphics::DecodeBmp(file);
  if (!decoded)
    return decoded.error().detail.empty() ? std::string("not a readable BMP file")
                                          : decoded.error().detail;
  Reader r(bytes);
  const std::uint32_t header_size = r.U(14, 4);
  const int bpp = static_cast<int>(header_size == 12 ? r.U(24, 2) : r.U(28, 2));
  return Bitmap{decoded.take(), bpp};
}

BitmapOrError ReadBmpFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot open");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeBmp(bytes);
}

std::string EncodeBmp(const gdi::Surface& surface, int bits_per_pixel) {
  // The oracle's files: resolution fields zero.
  const graphics::BmpLayout layout{
      bits_per_pixel == 32 ? graphics::BmpDepth::k32 : graphics::BmpDepth::k24, 0};
  std::vector<std::uint8_t> bytes;
  graphics::EncodeBmp(surface, layout, bytes);
  return std::string(bytes.begin(), bytes.end());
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
