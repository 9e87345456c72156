// GDI's codes, under GDI's names, for the modes and styles the raster core implements.
#pragma once

#include <cstdint>

namespace gdi {

// Mix modes (SetROP2), 1 to 16.
enum Rop2 : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN = 2,
  R2_MASKNOTPEN = 3,
  R2_NOTCOPYPEN = 4,
  R2_MASKPENNOT = 5,
  R2_NOT = 6,
  R2_XORPEN = 7,
  R2_NOTMASKPEN = 8,
  R2_MASKPEN = 9,
  R2_NOTXORPEN = 10,
  R2_NOP = 11,
  R2_MERGENOTPEN = 12,
  R2_COPYPEN = 13,
  R2_MERGEPENNOT = 14,
  R2_MERGEPEN = 15,
  R2_WHITE = 16,
};

// Ternary raster operations: the full DWORD; bits 16 to 23 are the truth table over P, S, D.
using Rop3 = std::uint32_t;
inline constexpr Rop3 SRCCOPY = 0x00CC0020;
inline constexpr Rop3 SRCPAINT = 0x00EE0086;
inline constexpr Rop3 SRCAND = 0x008800C6;
inline constexpr Rop3 SRCINVERT = 0x00660046;
inline constexpr Rop3 SRCERASE = 0x00440328;
inline constexpr Rop3 NOTSRCCOPY = 0x00330008;
inline constexpr Rop3 NOTSRCERASE = 0x001100A6;
inline constexpr Rop3 MERGECOPY = 0x00C000CA;
inline constexpr Rop3 MERGEPAINT = 0x00BB0226;
inline constexpr Rop3 PATCOPY = 0x00F00021;
inline constexpr Rop3 PATPAINT = 0x00FB0A09;
inline constexpr Rop3 PATINVERT = 0x005A0049;
inline constexpr Rop3 DSTINVERT = 0x00550009;
inline constexpr Rop3 BLACKNESS = 0x00000042;
inline constexpr Rop3 WHITENESS = 0x00FF0062;

// The truth-table byte of a ternary raster operation.
[[nodiscard]] constexpr std::uint8_t Rop3Index(Rop3 rop) {
  return (rop >> 16) & 0xFF;
}
[[nodiscard]] constexpr bool Rop3UsesSource(Rop3 rop) {
  const std::uint8_t i = Rop3Index(rop);
  return ((i >> 2) & 0x33) != (i & 0x33);
}
[[nodiscard]] constexpr bool Rop3UsesPattern(Rop3 rop) {
  const std::uint8_t i = Rop3Index(rop);
  return ((i >> 4) & 0x0F) != (i & 0x0F);
}

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFillMode : int { ALTERNATE = 1, WINDING = 2 };
enum ArcDirection : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum StretchBltMode : int {
  BLACKONWHITE = 1,
  WHITEONBLACK = 2,
  COLORONCOLOR = 3,
  HALFTONE = 4,
};

enum PenStyle : int {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
  PS_NULL = 5,
  PS_INSIDEFRAME = 6,
};

enum BrushStyle : int {
  BS_SOLID = 0,
  BS_NULL = 1,
  BS_HATCHED = 2,
  BS_PATTERN = 3,  // a colour or monochrome 8 x 8-or-larger pattern
};

enum HatchStyle : int {
  HS_HORIZONTAL = 0,
  HS_VERTICAL = 1,
  HS_FDIAGONAL = 2,
  HS_BDIAGONAL = 3,
  HS_CROSS = 4,
  HS_DIAGCROSS = 5,
};

}  // namespace gdi
