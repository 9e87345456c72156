// Text output of the raster core drawn with the toolkit's fonts: what a metafile's text records
// show. The glyphs are rendered without smoothing into a mask and written into the surface in
// the text colour, inside the clip, so that text pixels carry exactly the colours GDI gives them.
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

#include "forms/font.h"
#include "gdi/text.h"

namespace forms {

// The bytes of a run split into characters: one byte each, or a lead and a trail byte in the
// double-byte sets. Each entry is the character's length in bytes.
[[nodiscard]] std::vector<int> CharacterLengths(std::string_view bytes, std::uint8_t charset);

// One character's bytes as text: Windows-1252 for the ANSI, default and unknown sets, the Symbol
// font's letters as Greek, Shift-JIS, GBK and Big5 for the East Asian sets (Latin-1 where the
// toolkit lacks the encoding).
[[nodiscard]] QString DecodeCharacter(std::string_view bytes, std::uint8_t charset);

// The toolkit font for a logical font: negative heights are the em size in pixels, positive ones
// the cell height (ascent plus descent), 0 the default of 13 pixels.
[[nodiscard]] QFont ToQFont(const gdi::Font& font);

class QtTextRenderer final : public gdi::TextRenderer {
 public:
  // Draws the run and returns how far the current position moves along the baseline: the text's
  // width for left-aligned text, minus it for right-aligned text, 0 for centred text.
  std::int32_t DrawText(gdi::DeviceContext& dc, const gdi::Font& font,
                        const gdi::TextRun& run) override;
};

}  // namespace forms
