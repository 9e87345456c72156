// Reads JPEG files into a surface, one row at a time straight into the surface's rows, as the
// PNG reader does. Grey and colour files, baseline and progressive; a progressive file keeps its
// coefficients in memory until the last scan, and one that would need more than a fixed amount
// for them is refused as too large, so that nothing beside the surface grows without bound. A
// file whose data ends before its last row is refused, not filled with grey.
#pragma once

#include <cstdint>
#include <span>

#include "codec_result.h"
#include "gdi/surface.h"

namespace graphics {

// The memory the decoder may take beside the surface.
inline constexpr long kMaxJpegWorkingBytes = 48L << 20;

[[nodiscard]] Result<gdi::Surface> DecodeJpeg(std::span<const std::uint8_t> file);

}  // namespace graphics
