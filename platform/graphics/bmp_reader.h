// Reads Windows and OS/2 bitmap files into a surface.
//
// Headers: OS/2 1.x (12 bytes), OS/2 2.x (16 to 64 bytes), Windows 40, 52, 56, 108 and 124
// bytes. Depths 1, 2, 4, 8, 16, 24 and 32 bits; BI_RGB, BI_RLE4, BI_RLE8, BI_BITFIELDS and
// BI_ALPHABITFIELDS; bottom-up and top-down rows. Sizes are checked against the limits below
// before anything large is allocated. The alpha channel is not kept: pixels come out opaque
// colours with the unused byte 0.
#pragma once

#include <cstdint>
#include <span>

#include "codec_result.h"
#include "gdi/surface.h"

namespace graphics {

// Limits beyond the surface's own: no bitmap file is read whose pixels would take more.
inline constexpr std::int64_t kMaxBmpPixels = std::int64_t{1} << 28;
inline constexpr std::int32_t kMaxBmpDimension = 1 << 20;

class PictureFile;

// How many threads convert the rows of an uncompressed picture: kThreadsBySize takes one for
// small pictures and several for large ones; a positive count is used as it is (but never more
// threads than rows). Every count gives the same result.
inline constexpr int kThreadsBySize = 0;

// A whole file, starting with "BM".
[[nodiscard]] Result<gdi::Surface> DecodeBmp(std::span<const std::uint8_t> file,
                                             int threads = kThreadsBySize);
// The same, reading the file in pieces as the rows are converted: the file's pixels are never
// all in memory beside the surface. A read that fails shows in file.ReadFailed().
[[nodiscard]] Result<gdi::Surface> DecodeBmpFile(const PictureFile& file,
                                                 int threads = kThreadsBySize);

// A packed device-independent bitmap as clipboards and metafile records carry it: the info
// header, the colour table and the pixels, with no file header; the pixels follow the colour
// table directly.
[[nodiscard]] Result<gdi::Surface> DecodePackedDib(std::span<const std::uint8_t> dib);

}  // namespace graphics
