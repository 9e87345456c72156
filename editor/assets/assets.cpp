/*
 * Finds a file by a linear scan for the exact, case-sensitive name; GlyphName only joins strings,
 * so a wrong button name shows up in AssetBytes.
 */
#include "assets/assets.h"

#include "asset_table.h"

namespace assets {

std::span<const std::uint8_t> AssetBytes(std::string_view name) {
  for (const embedded::Entry& entry : embedded::Table()) {
    if (entry.name == name) return {entry.data, entry.size};
  }
  return {};
}

std::span<const std::string_view> AssetNames() {
  return embedded::Names();
}

std::string GlyphName(std::string_view button) {
  std::string name = "glyph-";
  name += button;
  name += ".bmp";
  return name;
}

}  // namespace assets
