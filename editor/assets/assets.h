// The card editor's pictures, compiled into the program: the palette pictures, the button
// glyphs, the window icon and the placement marker. No Qt needed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "assets/asset_names.h"

namespace assets {

// The bytes of the embedded file with this name (a name from asset_names.h, such as
// "Image5.bmp"), exactly as the file is on disk; an empty span for an unknown name.
[[nodiscard]] std::span<const std::uint8_t> AssetBytes(std::string_view name);

// Every embedded name, in a fixed order.
[[nodiscard]] std::span<const std::string_view> AssetNames();

// The glyph file name of a speed button: "LineButton" gives "glyph-LineButton.bmp".
[[nodiscard]] std::string GlyphName(std::string_view button);

}  // namespace assets
