// Writes a surface as a 24-bit bottom-up Windows bitmap file with rows padded to four bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/surface.h"

namespace graphics {

[[nodiscard]] std::vector<std::uint8_t> EncodeBmp(const gdi::Surface& surface);
// Appends the file to out.
void EncodeBmp(const gdi::Surface& surface, std::vector<std::uint8_t>& out);

}  // namespace graphics
