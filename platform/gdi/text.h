// Text output: the interface through which the raster core's callers draw strings.
//
// Glyphs need a font engine, which the core does not have: the forms layer implements
// TextRenderer over its toolkit's fonts. The core's own stand-in, BackgroundOnlyTextRenderer,
// paints what text output paints besides glyphs (the opaque background box of ExtTextOut) and
// leaves the glyphs out, so that a picture with text still shows its boxes and everything else
// in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dc.h"
#include "types.h"

namespace gdi {

// Text alignment flags (SetTextAlign).
enum TextAlign : std::uint32_t {
  TA_NOUPDATECP = 0,
  TA_UPDATECP = 1,
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};

// ExtTextOut options.
enum TextOutOptions : std::uint32_t {
  ETO_OPAQUE = 0x0002,
  ETO_CLIPPED = 0x0004,
};

// A logical font with its sizes already in device pixels. The face name is kept as the bytes
// the picture gave, in the font's character set.
struct Font {
  std::int32_t height = 0;  // negative: character height; positive: cell height; 0: default
  std::int32_t width = 0;
  std::int32_t escapement = 0;  // tenths of a degree
  std::int32_t orientation = 0;
  std::int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::uint8_t charset = 0;
  std::uint8_t pitch_and_family = 0;
  std::string face_name;
};

// One string to draw, in device pixels. The colours, background mode and clip come from the
// device context.
struct TextRun {
  Point origin;
  std::string text;                  // bytes in the font's character set
  std::vector<std::int32_t> advances;  // per character; empty: the font's own
  std::uint32_t align = TA_LEFT | TA_TOP;
  std::uint32_t options = 0;  // ETO_OPAQUE, ETO_CLIPPED
  std::optional<Rect> box;    // the rectangle the options refer to
};

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // Draws the run and returns its advance width in device pixels (for TA_UPDATECP).
  virtual std::int32_t DrawText(DeviceContext& dc, const Font& font, const TextRun& run) = 0;
};

// Paints the ETO_OPAQUE box in the background colour and no glyphs; the advance is the sum of
// the given advances (0 without them).
class BackgroundOnlyTextRenderer final : public TextRenderer {
 public:
  std::int32_t DrawText(DeviceContext& dc, const Font& font, const TextRun& run) override;
};

}  // namespace gdi
