// Reading and writing Windows bitmap files for the script interpreter: every file the graphics
// layer reads in, 24 or 32 bits per pixel out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "gdi/surface.h"

namespace gdiscript {

struct Bitmap {
  gdi::Surface pixels;      // colours as 0x00RRGGBB
  int bits_per_pixel = 24;  // of the file
};

// The bitmap, or the reason it could not be read.
using BitmapOrError = std::variant<Bitmap, std::string>;

[[nodiscard]] BitmapOrError DecodeBmp(const std::string& bytes);
[[nodiscard]] BitmapOrError ReadBmpFile(const std::filesystem::path& path);

// A bottom-up BI_RGB file with a 54-byte header at 24 or 32 bits per pixel, rows padded to four
// bytes, resolution fields zero.
[[nodiscard]] std::string EncodeBmp(const gdi::Surface& surface, int bits_per_pixel);
[[nodiscard]] bool WriteBmpFile(const std::filesystem::path& path, const gdi::Surface& surface,
                                int bits_per_pixel);

}  // namespace gdiscript
