// Reads the corpus's reference renderings for comparison with decoded bitmaps.
#pragma once

#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/surface.h"

namespace graphics::testing {

// The PNG as 0x00RRGGBB pixels, alpha dropped; nullopt when it cannot be read.
[[nodiscard]] std::optional<gdi::Surface> ReadPng(const std::string& file_name);
// The same for a PNG file held in memory.
[[nodiscard]] std::optional<gdi::Surface> ReadPngBytes(const std::vector<std::uint8_t>& file);

}  // namespace graphics::testing
