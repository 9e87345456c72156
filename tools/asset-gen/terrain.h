// Terrain materials and overlays from which the palette pictures and the standard card are
// composed. A material gives the colour of one pixel; an overlay draws shapes onto a picture.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "image.h"

namespace asset_gen {

// The top of the ground in each column (a row number), for pictures with a horizon.
using Profile = std::vector<int>;

struct SkyStyle {
  Rgb zenith;      // colour at the top row
  Rgb horizon;     // colour at the bottom row of the sky
  int clouds = 0;  // 0 (clear) .. 256 (heavy)
};

// Horizon profile: `base` row, raised by up to `amplitude` rows of fractal noise and tilted by
// `rise` rows from the left edge to the right edge (positive: the ground rises to the right).
// `jagged` sharpens the noise into peaks and ridges.
struct ProfileStyle {
  int base = 0;
  int amplitude = 0;
  int cell = 32;
  int octaves = 4;
  int rise = 0;
  int hump = 0;  // rows a hill in the middle rises above the edges
  bool jagged = false;
};
[[nodiscard]] Profile MakeProfile(std::uint32_t seed, int width, const ProfileStyle& style);

// Materials. `y_in_layer` is the distance below the layer's top edge where it matters.
[[nodiscard]] Rgb SkyAt(const SkyStyle& style, std::uint32_t seed, int x, int y, int sky_height);
[[nodiscard]] Rgb GrassAt(std::uint32_t seed, int x, int y, int hue_shift = 0);
[[nodiscard]] Rgb EarthAt(std::uint32_t seed, int x, int y);
[[nodiscard]] Rgb RockAt(std::uint32_t seed, int x, int y, Rgb base);
[[nodiscard]] Rgb MarbleAt(std::uint32_t seed, int x, int y);
[[nodiscard]] Rgb SpeckleAt(std::uint32_t seed, int x, int y);

// Paints every pixel with the colour a function gives for it.
void PaintAll(Image& image, const std::function<Rgb(int x, int y)>& colour);

// Blades of grass: short upward strokes, lighter or darker than the ground under their root,
// drawn from the back to the front. A blade grows only from a pixel `is_grass` accepts; its
// tip may reach a few pixels beyond, over the edge of the grass.
void AddGrassBlades(Image& image, std::uint32_t seed, int count,
                    const std::function<bool(int x, int y)>& is_grass);

// A shaded boulder lit from the top left, with a soft shadow on the ground at its lower right.
struct Boulder {
  int cx = 0;
  int cy = 0;
  int rx = 4;
  int ry = 3;
  Rgb base = {146, 144, 138};
};
void PaintBoulder(Image& image, std::uint32_t seed, const Boulder& boulder);

// Boulders of radius min_r .. max_r scattered over the rectangle [x0, x1) x [y0, y1), where
// `accept` allows their centre; drawn from the back to the front.
struct Scatter {
  int count = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int min_r = 2, max_r = 6;
};
void ScatterBoulders(Image& image, std::uint32_t seed, const Scatter& scatter,
                     const std::function<bool(int x, int y)>& accept);

// Small stones of several colours packed onto a dark ground.
void PaintGravel(Image& image, std::uint32_t seed);

}  // namespace asset_gen
