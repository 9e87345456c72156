// A picture put on the clipboard before its pixels exist.
#pragma once

#include <cstdint>
#include <functional>

#include "gdi/surface.h"

namespace forms {

// A picture whose pixels are made only when someone first reads them: its size, known at once,
// and the routine that makes them. The routine must give new pixels of that size (never a
// surface shared with another holder), so that no other surface has their content stamp before
// they are made; it may throw std::bad_alloc, and is tried again at the next read.
struct DeferredPixels {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::function<gdi::Surface()> build;
};

}  // namespace forms
