// Plays a Windows metafile's records onto a device context, into a destination rectangle.
//
// The picture's logical coordinates go through the metafile's own mapping (mapping mode,
// window and viewport origins and extents) into a reference space, and from there onto the
// destination rectangle. The reference space starts out as MM_ANISOTROPIC with window and
// viewport both the picture's size in pixels, so a placeable metafile that sets its window
// maps that window onto the whole rectangle, and one that also sets its viewport places the
// viewport in picture pixels. A plain metafile has no box to lay it out by: what it draws (the
// bounds of its figures, lines, pixels and transfers) is stretched onto the rectangle, as the
// platform shows such a file. Pen widths and font heights are logical sizes and scale with the
// picture; a width-0 pen stays one device pixel wide. The brush origin stays at the device's own.
//
// Records the player does not know are skipped; a record whose parameters are too short for
// its fields is skipped as well. The device context's state is saved before and restored after
// playback, so the picture leaves no pen, brush, clip or mode behind.
#pragma once

#include <cstdint>
#include <optional>

#include "gdi/dc.h"
#include "gdi/text.h"
#include "gdi/types.h"
#include "wmf_reader.h"

namespace graphics::wmf {

// The picture's natural size in pixels at 96 pixels per inch: from the placeable box, or for a
// plain metafile from its first window extent taken as pixels (one unit a pixel, as in
// MM_TEXT; a plain file says nothing about its units). Zero when neither gives one.
struct PictureSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
[[nodiscard]] PictureSize NaturalSize(const Document& doc);

// The part of a plain metafile's reference pixels (its first window extent, one unit a pixel, or
// without one the rectangle's size) that its figures cover, right and bottom included: what
// Play stretches onto the rectangle dest. Nothing for a placeable metafile or one that draws
// nothing.
struct DrawnBounds {
  double left = 0, top = 0, right = 0, bottom = 0;
};
[[nodiscard]] std::optional<DrawnBounds> PlainPictureBounds(const Document& doc,
                                                            const gdi::Rect& dest);

// Plays the records onto dc so that the picture fills dest. Text goes through text (a null
// renderer draws no text at all).
void Play(const Document& doc, gdi::DeviceContext& dc, const gdi::Rect& dest,
          gdi::TextRenderer* text);

}  // namespace graphics::wmf
