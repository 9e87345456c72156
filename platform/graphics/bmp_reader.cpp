#include "bmp_reader.h"

namespace graphics {

Result<gdi::Surface> DecodeBmp(std::span<const std::uint8_t>) {
  return Fail(DecodeFailure::kUnsupported, "not yet read");
}

Result<gdi::Surface> DecodePackedDib(std::span<const std::uint8_t>) {
  return Fail(DecodeFailure::kUnsupported, "not yet read");
}

}  // namespace graphics
