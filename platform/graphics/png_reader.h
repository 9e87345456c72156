// Reads PNG files into a surface, one row at a time straight into the surface's rows: whatever
// the file's depth and colour type, nothing beside the surface grows with the picture (libpng's
// row buffers and the inflater's window are all).
//
// Every colour type and depth, interlaced or not. Samples of 16 bits are scaled to 8, grey
// becomes RGB, a palette is looked up; an alpha channel and a transparent colour are not kept,
// so that pixels come out as the colours the file stores, with the unused byte 0. A file whose
// data ends before its last row, or that fails a checksum, is refused.
#pragma once

#include <cstdint>
#include <span>

#include "codec_result.h"
#include "gdi/surface.h"

namespace graphics {

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The dimensions from the file's header chunk, read without decoding anything.
[[nodiscard]] Result<PngSize> ReadPngSize(std::span<const std::uint8_t> file);

// The whole picture; kTooLarge, before any pixel memory is taken, for a picture with more
// pixels than a surface may hold.
[[nodiscard]] Result<gdi::Surface> DecodePng(std::span<const std::uint8_t> file);

}  // namespace graphics
