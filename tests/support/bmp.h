// Tiny BMP files for test fixtures: 24 and 32 bits per pixel, BI_RGB, either row order.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "gdi/surface.h"

namespace testsupport {

// The pixels as 0xXXRRGGBB (the fourth byte of a 32-bit file kept, 00 for 24 bits), or nothing
// when the file is missing or not an uncompressed 24 or 32-bit BMP.
[[nodiscard]] std::optional<gdi::Surface> ReadBmp(const std::filesystem::path& path);
[[nodiscard]] std::optional<gdi::Surface> DecodeBmp(const std::string& bytes);

// A bottom-up file with the 54-byte header.
[[nodiscard]] std::string EncodeBmp(const gdi::Surface& surface, int bits_per_pixel);
bool WriteBmp(const std::filesystem::path& path, const gdi::Surface& surface, int bits_per_pixel);

}  // namespace testsupport
