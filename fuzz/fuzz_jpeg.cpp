// The JPEG reader on arbitrary bytes, as another program may put them on the clipboard: nothing
// reads or writes outside the surface, and a failure is a value, never a crash.
#include <cstdint>
#include <span>

#include "graphics/jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  graphics::Result<gdi::Surface> decoded =
      graphics::DecodeJpeg(std::span<const std::uint8_t>(data, size));
  static_cast<void>(decoded);
  return 0;
}
