// What the header stages of the BMP reader find out, handed to the pixel stage.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "bmp_reader.h"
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
  std::array<Channel, 3> channels;  // red, green, blue for 16 and 32 bits
  std::vector<gdi::Pixel> palette;  // for 1 to 8 bits
};

// The pixel data, from the pixel offset to the end of the data: bytes in memory, or a file read
// in pieces. Fetch may be called from several threads at once.
class PixelSource {
 public:
  virtual ~PixelSource() = default;
  [[nodiscard]] virtual std::uint64_t size() const = 0;
  // Whether Fetch hands out pointers into memory that holds all the data, without copying.
  [[nodiscard]] virtual bool InMemory() const = 0;
  // The count bytes from offset (which lie inside size()): a pointer to them, either into the
  // data itself or into scratch (room for count bytes) after reading them there; nullptr when
  // they cannot be read.
  [[nodiscard]] virtual const std::uint8_t* Fetch(std::uint64_t offset, std::size_t count,
                                                  std::uint8_t* scratch) const = 0;
};

class MemorySource final : public PixelSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  [[nodiscard]] std::uint64_t size() const override { return bytes_.size(); }
  [[nodiscard]] bool InMemory() const override { return true; }
  [[nodiscard]] const std::uint8_t* Fetch(std::uint64_t offset, std::size_t,
                                          std::uint8_t*) const override {
    return bytes_.data() + offset;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

[[nodiscard]] Channel MakeChannel(std::uint32_t mask);

// The pixel stage: decodes the source's pixels into a new surface.
[[nodiscard]] Result<gdi::Surface> DecodePixels(const Info& info, const PixelSource& source,
                                                int threads = kThreadsBySize);
// Its two halves, uncompressed rows and run-length coding; each writes every pixel of a surface
// whose pixels start undefined.
[[nodiscard]] Result<gdi::Surface> DecodeRows(const Info& info, const PixelSource& source,
                                              int threads, gdi::Surface surface);
[[nodiscard]] Result<gdi::Surface> DecodeRunLength(const Info& info, const PixelSource& source,
                                                   gdi::Surface surface);

}  // namespace graphics::bmp
