// Reads the corpus's reference renderings for comparison with decoded bitmaps.
#pragma once

#include <optional>
#include <string>

#include "gdi/surface.h"

namespace graphics::testing {

// The PNG as 0x00RRGGBB pixels, alpha dropped; nullopt when it cannot be read.
[[nodiscard]] std::optional<gdi::Surface> ReadPng(const std::string& file_name);

}  // namespace graphics::testing
