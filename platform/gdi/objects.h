// Pens and brushes as a device context holds them once selected.
#pragma once

#include <cstdint>

#include "constants.h"
#include "surface.h"
#include "types.h"

namespace gdi {

// A pen as CreatePen makes it: widths 0 and 1 are cosmetic one-pixel pens that honour the dash
// styles; wider pens are geometric with round caps and joins and draw every style but PS_NULL
// solid.
struct Pen {
  int style = PS_SOLID;
  std::int32_t width = 1;
  ColorRef color = 0;
};

// A brush. For BS_PATTERN, `pattern` holds the tile: a colour tile is drawn as it is; a
// monochrome tile (`monochrome` set) holds 0 for a clear bit and 1 for a set bit, drawn in the
// text colour and the background colour respectively, as GDI draws a 1-bit pattern brush.
struct Brush {
  int style = BS_SOLID;
  ColorRef color = 0x00FFFFFF;
  int hatch = HS_HORIZONTAL;
  Surface pattern;
  bool monochrome = false;
};

// The brushes CreateSolidBrush, GetStockObject(NULL_BRUSH) and CreateHatchBrush give.
[[nodiscard]] inline Brush SolidBrush(ColorRef color) {
  Brush b;
  b.color = color;
  return b;
}
[[nodiscard]] inline Brush NullBrush() {
  Brush b;
  b.style = BS_NULL;
  return b;
}
[[nodiscard]] inline Brush HatchBrush(int hatch, ColorRef color) {
  Brush b;
  b.style = BS_HATCHED;
  b.hatch = hatch;
  b.color = color;
  return b;
}

}  // namespace gdi
