// Writes a surface as a PNG file for other programs: 8-bit RGB, each row under the Sub filter,
// deflated at a fast level. Speed matters more here than size, since the file is made while
// another program waits for it; a large picture is deflated in bands of rows on several
// threads, which join into one stream.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/surface.h"

namespace graphics {

struct PngOptions {
  // zlib's level, 1 (fastest) to 9.
  int level = 1;
  // Threads to deflate on; a small picture uses one whatever this says.
  int threads = 1;
};

[[nodiscard]] std::vector<std::uint8_t> EncodePng(const gdi::Surface& surface,
                                                  const PngOptions& options = {});

}  // namespace graphics
