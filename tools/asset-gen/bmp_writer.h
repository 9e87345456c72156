// Encoders for the file formats the card editor reads its pictures from: uncompressed BMP
// files (24-bit, and 4-bit with a 16-entry colour table) and 16-colour icon files.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace asset_gen {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit BI_RGB bitmap file, rows bottom-up and padded to four bytes.
[[nodiscard]] Bytes EncodeBmp24(const Image& image);

// A 4-bit BI_RGB bitmap file with the standard 16-colour table. Transparent pixels, if any,
// are written in the colour `key`, so readers without masks can still tell them apart.
[[nodiscard]] Bytes EncodeBmp4(const IndexedImage& image, Colour16 key);

// A single-image icon file: a 4-bit colour bitmap followed by the 1-bit AND mask, in which
// transparent pixels have their mask bit set and their colour index 0.
[[nodiscard]] Bytes EncodeIco4(const IndexedImage& image);

}  // namespace asset_gen
