// Everything the generator makes, by file name.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace asset_gen {

struct NamedImage {
  std::string name;  // file name without extension
  Image image;
};

struct NamedIndexedImage {
  std::string name;
  IndexedImage image;
};

// The thirty 24-bit palette pictures, "Image1" .. "Image30".
[[nodiscard]] std::vector<NamedImage> MakePalettePictures();

// The standard card loaded at start-up and by New Card.
[[nodiscard]] Image MakeStandardCard();

// The 16-colour tool-button glyphs, named "glyph-<button>". The bottom-left pixel of each is
// its background, the colour the buttons draw transparent.
[[nodiscard]] std::vector<NamedIndexedImage> MakeGlyphs();

// The 32 x 32 window icon and the placement cursor marker, with their transparent pixels.
[[nodiscard]] IndexedImage MakeWindowIcon();
[[nodiscard]] IndexedImage MakeMarker();

// Keyvane's 32 x 32 icon, without transparent pixels.
[[nodiscard]] IndexedImage MakeKeyvaneIcon();

}  // namespace asset_gen
