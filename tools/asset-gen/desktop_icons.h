// The programs' icons for the desktop's icon theme: PNG files at the theme's usual sizes, scaled
// from the 32 x 32 icons.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "bmp_writer.h"
#include "image.h"

namespace asset_gen {

// The sizes an icon theme usually holds, in pixels.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon scaled to size x size as 8-bit RGBA rows, top to bottom. Each pixel averages 8 x 8
// samples of the nearest source pixels, so whole multiples keep the icon's hard pixels and other
// sizes blend the edges; transparent pixels are weighted out.
[[nodiscard]] Bytes ScaleIcon(const IndexedImage& icon, int size);

// A PNG file of 8-bit RGBA rows.
[[nodiscard]] Bytes EncodePng(int width, int height, std::span<const std::uint8_t> rgba);

// Writes <root>/hicolor/<N>x<N>/apps/<name>.png for every size; false when a file fails.
[[nodiscard]] bool WriteDesktopIcons(const std::filesystem::path& root, const std::string& name,
                                     const IndexedImage& icon);

}  // namespace asset_gen
