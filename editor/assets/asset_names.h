// The names of the card editor's embedded pictures, as AssetBytes() takes them.
#pragma once

#include <array>
#include <string_view>

namespace assets {

// The main window's icon (32 x 32, 16 colours); the bitmap form shows its transparent pixels
// in fuchsia (0xFF00FF).
inline constexpr std::string_view kWindowIcon = "window.ico";
inline constexpr std::string_view kWindowIconBitmap = "window.bmp";

// The placement cursor marker `cur` (32 x 32, 16 colours), likewise as icon and as bitmap.
inline constexpr std::string_view kMarkerIcon = "marker.ico";
inline constexpr std::string_view kMarkerBitmap = "marker.bmp";

// The palette pictures, 24-bit bitmaps: the picture of `ImageN` is kPalettePictures[N - 1].
inline constexpr std::array<std::string_view, 30> kPalettePictures = {
    "Image1.bmp",  "Image2.bmp",  "Image3.bmp",  "Image4.bmp",  "Image5.bmp",  "Image6.bmp",
    "Image7.bmp",  "Image8.bmp",  "Image9.bmp",  "Image10.bmp", "Image11.bmp", "Image12.bmp",
    "Image13.bmp", "Image14.bmp", "Image15.bmp", "Image16.bmp", "Image17.bmp", "Image18.bmp",
    "Image19.bmp", "Image20.bmp", "Image21.bmp", "Image22.bmp", "Image23.bmp", "Image24.bmp",
    "Image25.bmp", "Image26.bmp", "Image27.bmp", "Image28.bmp", "Image29.bmp", "Image30.bmp",
};

// The glyphs of the speed buttons, "glyph-<button name>.bmp": 4-bit bitmaps whose bottom-left
// pixel has the colour to draw transparent.
inline constexpr std::array<std::string_view, 23> kGlyphs = {
    "glyph-LineButton.bmp",      "glyph-RectangleButton.bmp", "glyph-EllipseButton.bmp",
    "glyph-RoundRectButton.bmp", "glyph-SpeedButton1.bmp",    "glyph-PenButton.bmp",
    "glyph-BrushButton.bmp",     "glyph-SolidPen.bmp",        "glyph-DashPen.bmp",
    "glyph-DotPen.bmp",          "glyph-DashDotPen.bmp",      "glyph-DashDotDotPen.bmp",
    "glyph-ClearPen.bmp",        "glyph-PenColor.bmp",        "glyph-BrushColor.bmp",
    "glyph-SolidBrush.bmp",      "glyph-ClearBrush.bmp",      "glyph-HorizontalBrush.bmp",
    "glyph-VerticalBrush.bmp",   "glyph-FDiagonalBrush.bmp",  "glyph-BDiagonalBrush.bmp",
    "glyph-CrossBrush.bmp",      "glyph-DiagCrossBrush.bmp",
};

// The standard card is not embedded: the editor reads it from this path relative to its
// working directory, and the build copies it next to the program.
inline constexpr std::string_view kStandardCardPath = "Data/Land1/Edit1.bmp";

}  // namespace assets
