// Pictures drawn with one colour see-through: glyphs and the marker picture, whose bottom-left
// pixel gives the transparent colour.
#pragma once

#include <QImage>

#include "gdi/surface.h"

namespace forms {

// The surface as an image in which every pixel of the bottom-left pixel's colour is transparent
// and every other one opaque.
[[nodiscard]] QImage KeyedImage(const gdi::Surface& pixels);

}  // namespace forms
