// The BMP reader on arbitrary bytes, as a whole file and as a packed bitmap. Whatever decodes
// must survive a round trip through the writer unchanged, and rows converted on several threads
// must give what one thread gives.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"

namespace {

// Round trips of larger pictures cost more time than they find.
constexpr std::int64_t kRoundTripPixels = 1 << 22;

void CheckRoundTrip(const gdi::Surface& surface) {
  if (std::int64_t{surface.width()} * surface.height() > kRoundTripPixels) return;
  const std::vector<std::uint8_t> file = graphics::EncodeBmp(surface);
  graphics::Result<gdi::Surface> back = graphics::DecodeBmp(file);
  if (!back.ok() || back.value().width() != surface.width() ||
      back.value().height() != surface.height()) {
    std::abort();
  }
  for (std::int32_t y = 0; y < surface.height(); ++y) {
    for (std::int32_t x = 0; x < surface.width(); ++x) {
      if (back.value().At(x, y) != surface.At(x, y)) std::abort();
    }
  }
}

void CheckThreads(std::span<const std::uint8_t> bytes, const graphics::Result<gdi::Surface>& one) {
  graphics::Result<gdi::Surface> three = graphics::DecodeBmp(bytes, 3);
  if (one.ok() != three.ok()) std::abort();
  if (!one.ok()) {
    if (one.error().failure != three.error().failure) std::abort();
    return;
  }
  const gdi::Surface& a = one.value();
  const gdi::Surface& b = three.value();
  if (a.width() != b.width() || a.height() != b.height()) std::abort();
  for (std::int32_t y = 0; y < a.height(); ++y) {
    for (std::int32_t x = 0; x < a.width(); ++x) {
      if (a.At(x, y) != b.At(x, y)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  graphics::Result<gdi::Surface> file = graphics::DecodeBmp(bytes, 1);
  CheckThreads(bytes, file);
  if (file.ok()) CheckRoundTrip(file.value());
  graphics::Result<gdi::Surface> packed = graphics::DecodePackedDib(bytes);
  if (packed.ok()) CheckRoundTrip(packed.value());
  return 0;
}
