// Metafile record function numbers, under GDI's META_ names without the prefix. The low byte is
// the function, the high byte the number of parameter words of its fixed part.
#pragma once

#include <cstdint>

namespace graphics::wmf {

inline constexpr std::uint16_t kEof = 0x0000;
inline constexpr std::uint16_t kSaveDc = 0x001E;
inline constexpr std::uint16_t kRealizePalette = 0x0035;
// The high byte is 0 for this record and kCreatePalette although both carry palette entries, so it
// cannot serve as a size; Record::length does.
inline constexpr std::uint16_t kSetPalEntries = 0x0037;
inline constexpr std::uint16_t kCreatePalette = 0x00F7;
inline constexpr std::uint16_t kSetBkMode = 0x0102;
inline constexpr std::uint16_t kSetMapMode = 0x0103;
inline constexpr std::uint16_t kSetRop2 = 0x0104;
inline constexpr std::uint16_t kSetRelAbs = 0x0105;
inline constexpr std::uint16_t kSetPolyFillMode = 0x0106;
inline constexpr std::uint16_t kSetStretchBltMode = 0x0107;
inline constexpr std::uint16_t kSetTextCharExtra = 0x0108;
inline constexpr std::uint16_t kRestoreDc = 0x0127;
inline constexpr std::uint16_t kInvertRegion = 0x012A;
inline constexpr std::uint16_t kPaintRegion = 0x012B;
inline constexpr std::uint16_t kSelectClipRegion = 0x012C;
inline constexpr std::uint16_t kSelectObject = 0x012D;
inline constexpr std::uint16_t kSetTextAlign = 0x012E;
inline constexpr std::uint16_t kResizePalette = 0x0139;
inline constexpr std::uint16_t kDibCreatePatternBrush = 0x0142;
// The parameter is an object table index. Create records take the lowest free index, so a handler
// that ignores one must still fill its slot, or later indices select the wrong objects.
inline constexpr std::uint16_t kDeleteObject = 0x01F0;
inline constexpr std::uint16_t kCreatePatternBrush = 0x01F9;
inline constexpr std::uint16_t kSetBkColor = 0x0201;
inline constexpr std::uint16_t kSetTextColor = 0x0209;
inline constexpr std::uint16_t kSetTextJustification = 0x020A;
// The parameters are stored in the reverse order of the GDI call, so y comes before x here and in
// kLineTo and kMoveTo.
inline constexpr std::uint16_t kSetWindowOrg = 0x020B;
inline constexpr std::uint16_t kSetWindowExt = 0x020C;
inline constexpr std::uint16_t kSetViewportOrg = 0x020D;
inline constexpr std::uint16_t kSetViewportExt = 0x020E;
inline constexpr std::uint16_t kOffsetWindowOrg = 0x020F;
inline constexpr std::uint16_t kOffsetViewportOrg = 0x0211;
inline constexpr std::uint16_t kLineTo = 0x0213;
inline constexpr std::uint16_t kMoveTo = 0x0214;
inline constexpr std::uint16_t kOffsetClipRgn = 0x0220;
inline constexpr std::uint16_t kFillRegion = 0x0228;
inline constexpr std::uint16_t kSetMapperFlags = 0x0231;
inline constexpr std::uint16_t kSelectPalette = 0x0234;
// The high byte says 2, but the pen takes five words: style, a two-word width and a two-word
// colour.
inline constexpr std::uint16_t kCreatePenIndirect = 0x02FA;
inline constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
inline constexpr std::uint16_t kCreateBrushIndirect = 0x02FC;
// A point count comes first, then the points with x before y, unlike kLineTo.
inline constexpr std::uint16_t kPolygon = 0x0324;
inline constexpr std::uint16_t kPolyline = 0x0325;
inline constexpr std::uint16_t kScaleWindowExt = 0x0410;
inline constexpr std::uint16_t kScaleViewportExt = 0x0412;
inline constexpr std::uint16_t kExcludeClipRect = 0x0415;
inline constexpr std::uint16_t kIntersectClipRect = 0x0416;
inline constexpr std::uint16_t kEllipse = 0x0418;
inline constexpr std::uint16_t kFloodFill = 0x0419;
// Stored as bottom, right, top, left.
inline constexpr std::uint16_t kRectangle = 0x041B;
inline constexpr std::uint16_t kSetPixel = 0x041F;
inline constexpr std::uint16_t kFrameRegion = 0x0429;
inline constexpr std::uint16_t kAnimatePalette = 0x0436;
// The string precedes the position and is padded to an even length: 5 characters take 2 + 6 + 4 =
// 12 parameter bytes.
inline constexpr std::uint16_t kTextOut = 0x0521;
inline constexpr std::uint16_t kPolyPolygon = 0x0538;
inline constexpr std::uint16_t kExtFloodFill = 0x0548;
inline constexpr std::uint16_t kRoundRect = 0x061C;
inline constexpr std::uint16_t kPatBlt = 0x061D;
inline constexpr std::uint16_t kEscape = 0x0626;
inline constexpr std::uint16_t kCreateRegion = 0x06FF;
inline constexpr std::uint16_t kArc = 0x0817;
inline constexpr std::uint16_t kPie = 0x081A;
inline constexpr std::uint16_t kChord = 0x0830;
inline constexpr std::uint16_t kBitBlt = 0x0922;
// The bitmap may be absent. The record is then exactly the high byte plus 3 words long, here 9 + 3
// = 12, which makes Record::length 18.
inline constexpr std::uint16_t kDibBitBlt = 0x0940;
// The position comes before the string here, and a clipping or opaque rectangle lies between them
// only when the options ask for it.
inline constexpr std::uint16_t kExtTextOut = 0x0A32;
inline constexpr std::uint16_t kStretchBlt = 0x0B23;
inline constexpr std::uint16_t kDibStretchBlt = 0x0B41;
inline constexpr std::uint16_t kSetDibToDev = 0x0D33;
inline constexpr std::uint16_t kStretchDib = 0x0F43;

// Mapping modes (SetMapMode).
enum MapMode : int {
  MM_TEXT = 1,
  // From here to MM_TWIPS a unit has a fixed physical size and y grows upwards, whereas in MM_TEXT
  // it is one pixel and y grows downwards.
  MM_LOMETRIC = 2,
  MM_HIMETRIC = 3,
  MM_LOENGLISH = 4,
  MM_HIENGLISH = 5,
  MM_TWIPS = 6,
  // The scale comes from the window and viewport extents, kept equal on both axes; MM_ANISOTROPIC
  // lets the axes differ.
  MM_ISOTROPIC = 7,
  MM_ANISOTROPIC = 8,
};

}  // namespace graphics::wmf
