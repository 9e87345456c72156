// The PNG reader on arbitrary bytes, as another program may put them on the clipboard: whatever
// decodes has the size its header declares, and nothing reads or writes outside the surface.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/png_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  graphics::Result<gdi::Surface> decoded = graphics::DecodePng(bytes);
  if (!decoded.ok()) return 0;
  graphics::Result<graphics::PngSize> declared = graphics::ReadPngSize(bytes);
  if (!declared.ok() || std::uint32_t(decoded.value().width()) != declared.value().width ||
      std::uint32_t(decoded.value().height()) != declared.value().height) {
    std::abort();
  }
  return 0;
}
