// A small, strict reader of the picture files the card editor embeds, written for the tests
// independently of the generator: uncompressed 24-bit and 4-bit BMP files and single-image
// 4-bit icons. A file that does not have exactly the expected layout gives std::nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace assets_test {

// 0xRRGGBB.
using Colour = std::uint32_t;

struct Picture {
  int width = 0;
  int height = 0;
  int bits = 0;
  std::vector<Colour> pixels;        // rows top to bottom
  std::vector<bool> transparent;     // icons only: the AND mask
  std::vector<Colour> colour_table;  // 4-bit files only

  [[nodiscard]] Colour At(int x, int y) const { return pixels[y * width + x]; }
  [[nodiscard]] bool IsTransparent(int x, int y) const {
    return !transparent.empty() && transparent[y * width + x];
  }
};

[[nodiscard]] std::optional<Picture> ReadBmp(std::span<const std::uint8_t> file);
[[nodiscard]] std::optional<Picture> ReadIco(std::span<const std::uint8_t> file);

}  // namespace assets_test
