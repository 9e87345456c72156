/*
 * Computes sky, grass, earth, rock and marble colours pixel by pixel and paints blades, boulders
 * and gravel into an image. The colour functions take only a seed, coordinates and style values,
 * and PaintAll runs such a function over a whole picture. Blades and boulders then tint or darken
 * the pixels they find, so the ground has to be painted before them. They come from a seeded
 * Random, and the order of its draws is part of the result: adding or moving one changes the
 * picture. Small offsets to the seed give the noise layers separate patterns.
 */
#include "terrain.h"

#include <algorithm>
#include <cstdlib>

#include "noise.h"
#include "random.h"

namespace asset_gen {
namespace {

// Fine per-pixel grain in -amplitude .. amplitude - 1.
int Grain(std::uint32_t seed, int x, int y, int amplitude) {
  // The amplitude must be at least 1, or the remainder divides by zero. The cast comes before the
  // subtraction because the remainder is unsigned and could not go negative.
  return static_cast<int>(LatticeHash(seed ^ 0x5EEDu, x, y) % (2u * amplitude)) - amplitude;
}

Rgb AddGrain(Rgb c, int grain) {
  return MakeRgb(c.r + grain, c.g + grain, c.b + grain);
}

}  // namespace

// Returns one row number per column. Rows count downwards, so noise, tilt and hill are subtracted
// to raise the ground: base 118 and amplitude 40 at half noise give row 98 when the other two are
// 0.
Profile MakeProfile(std::uint32_t seed, int width, const ProfileStyle& style) {
  Profile profile(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    int n = FractalNoise1(seed, x, style.cell, style.octaves);
    // Folds the noise at its middle, which turns smooth crossings into sharp peaks: 32768 becomes
    // 65535, while 16384 and 49152 both become 32767.
    if (style.jagged) n = 65535 - 2 * std::abs(n - 32768);
    const int tilt = width > 1 ? style.rise * x / (width - 1) : 0;
    // A parabola, 1 in the middle and 0 at both edges, in 1/1024.
    const int u = width > 1 ? (2 * x - (width - 1)) * 1024 / (width - 1) : 0;
    // Halfway between the middle and an edge u is 512, which leaves three quarters of the hump.
    const int hill = style.hump * (1024 * 1024 - u * u) / (1024 * 1024);
    profile[x] = style.base -
                 static_cast<int>(static_cast<std::int64_t>(style.amplitude) * n / kNoiseOne) -
                 tilt - hill;
  }
  return profile;
}

Rgb SkyAt(const SkyStyle& style, std::uint32_t seed, int x, int y, int sky_height) {
  // Runs from 0 in the top row to 256 in the last sky row; a sky of one row or less takes the
  // horizon colour instead of dividing by zero.
  const int t = sky_height > 1 ? y * 256 / (sky_height - 1) : 256;
  Rgb c = Mix(style.zenith, style.horizon, t);
  if (style.clouds > 0) {
    // Clouds are stretched sideways and thin out towards the horizon.
    const int n = FractalNoise(seed, x, y * 3, 48, 5);
    const int cover = (n - 36000) / 48;
    if (cover > 0) {
      // With clouds at 200, full cover blends in 156 at the zenith but only 22 at the horizon.
      const int amount = std::min(cover, 200) * style.clouds / 256 * (300 - t) / 300;
      c = Mix(c, Rgb{246, 248, 252}, amount);
    }
  }
  return AddGrain(c, Grain(seed, x, y, 2));
}

Rgb GrassAt(std::uint32_t seed, int x, int y, int hue_shift) {
  const Rgb dark = MakeRgb(38 + hue_shift, 84, 26);
  const Rgb light = MakeRgb(104 + hue_shift * 2, 158, 48);
  const int patches = FractalNoise(seed, x, y, 24, 4);
  // Vertical streaks: noise that changes quickly across and slowly down.
  const int streaks = ValueNoise(seed + 7u, x * 16, y * 3, 16);
  // Patches weigh three quarters and streaks one quarter, so the streaks only texture the broader
  // light and dark areas.
  const int t = (patches >> 8) * 3 / 4 + (streaks >> 8) / 4;
  Rgb c = Mix(dark, light, t);
  return AddGrain(c, Grain(seed, x, y, 10));
}

Rgb EarthAt(std::uint32_t seed, int x, int y) {
  const Rgb dark{84, 56, 32};
  const Rgb light{150, 106, 64};
  const int lumps = FractalNoise(seed, x, y, 16, 4);
  const int strata = FractalNoise(seed + 3u, x, y * 5, 40, 3);
  Rgb c = Mix(dark, light, ((lumps >> 8) + (strata >> 8)) / 2);
  // Scattered light grains and dark crumbs.
  const std::uint32_t h = LatticeHash(seed + 11u, x, y);
  if (h % 29 == 0) c = Shade(c, 300);
  // Both tests use the same hash, so one value in 667 passes both and is lightened, then darkened.
  if (h % 23 == 0) c = Shade(c, 190);
  return AddGrain(c, Grain(seed, x, y, 8));
}

Rgb RockAt(std::uint32_t seed, int x, int y, Rgb base) {
  // Relief shading of a noise height field, lit from the top left.
  auto height = [&](int px, int py) { return FractalNoise(seed, px, py, 20, 5); };
  const int relief = (height(x - 1, y - 1) - height(x + 1, y + 1)) / 40;
  const int tone = (FractalNoise(seed + 6u, x, y, 40, 3) >> 10) - 32;  // broad light and dark
  // The clamp keeps steep spots from overpowering the base colour: a height difference of 4000
  // gives 100 and is cut to 70.
  Rgb c = Shade(base, 256 + std::clamp(relief, -70, 70) + tone);
  // Cracks along the middle contour of a second noise.
  const int crack = std::abs(FractalNoise(seed + 5u, x, y, 24, 3) - 32768);
  // The factor climbs from 150 in the centre of a crack to 262 at its border, so the crack fades
  // out without a hard edge.
  if (crack < 900) c = Shade(c, 150 + crack / 8);
  return AddGrain(c, Grain(seed, x, y, 7));
}

Rgb MarbleAt(std::uint32_t seed, int x, int y) {
  // Veins along a triangle wave across the picture, bent by turbulence.
  const int turbulence = FractalNoise(seed, x, y, 16, 4) / 512;
  // The sum must not be negative, since the remainder would then be negative too and the distance
  // could exceed 24.
  const int phase = (x * 2 + y * 3 + turbulence) % 48;
  const int distance = std::abs(phase - 24);  // 0 .. 24, 0 on the vein
  const Rgb snow{246, 248, 252};
  const Rgb vein{150, 156, 168};
  Rgb c = distance < 9 ? Mix(vein, snow, distance * 256 / 9) : snow;
  const int cloud = FractalNoise(seed + 9u, x, y, 8, 3) >> 8;
  c = Mix(c, Rgb{205, 210, 220}, cloud / 3);
  return AddGrain(c, Grain(seed, x, y, 4));
}

Rgb SpeckleAt(std::uint32_t seed, int x, int y) {
  const int drift = (FractalNoise(seed, x, y, 32, 3) >> 10) - 32;  // -32 .. 31
  Rgb c = MakeRgb(204 + drift / 4, 204 + drift / 4, 200 + drift / 4);
  const std::uint32_t h = LatticeHash(seed + 1u, x, y) % 100;
  // Of the hundred values, 0 to 6 make dark specks of varying depth, 7 to 10 make light ones, and
  // the rest keep the base colour.
  if (h < 7)
    c = Shade(c, 190 + static_cast<int>(h) * 5);
  else if (h < 11)
    c = MakeRgb(c.r + 28, c.g + 28, c.b + 30);
  return AddGrain(c, Grain(seed, x, y, 4));
}

void PaintAll(Image& image, const std::function<Rgb(int x, int y)>& colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.Set(x, y, colour(x, y));
  }
}

// The count is a number of attempts. Roots off the grass are dropped, not redrawn, so is_grass
// does not shift the random numbers of the other blades.
void AddGrassBlades(Image& image, std::uint32_t seed, int count,
                    const std::function<bool(int x, int y)>& is_grass) {
  struct Blade {
    int x, y, length, lean, tone;
  };
  Random random(seed);
  std::vector<Blade> blades;
  blades.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Braces evaluate the draws from left to right; plain function arguments would leave their
    // order to the compiler.
    Blade b{random.Below(image.width()), random.Below(image.height()), random.Between(2, 6),
            random.Between(-1, 1), random.Between(-60, 70)};
    if (is_grass(b.x, b.y)) blades.push_back(b);
  }
  // Blades nearer the front are painted over those behind. As blades grow upwards, a root pixel
  // still shows the ground unless another blade has the same root.
  std::stable_sort(blades.begin(), blades.end(),
                   [](const Blade& a, const Blade& b) { return a.y < b.y; });
  for (const Blade& b : blades) {
    const Rgb root = image.At(b.x, b.y);
    for (int k = 0; k < b.length; ++k) {
      const int px = b.x + b.lean * k / 3;
      const int py = b.y - k;
      // A tip may reach up to two pixels over the edge of the grass.
      if (!image.Contains(px, py)) break;
      if (!is_grass(px, py) && !is_grass(px, py + 2)) break;
      // The tint grows towards the tip and reaches the full tone there: length 4 and tone 50 give
      // 20, 30, 40, 50.
      const int tone = b.tone * (k + 2) / (b.length + 1);
      image.Set(px, py, MakeRgb(root.r + tone / 2, root.g + tone, root.b + tone / 4));
    }
  }
}

void PaintBoulder(Image& image, std::uint32_t seed, const Boulder& boulder) {
  const int rx = std::max(boulder.rx, 1);
  const int ry = std::max(boulder.ry, 1);
  // The shadow first: darkens the ground below and to the right.
  const int sx = boulder.cx + rx * 3 / 10;
  const int sy = boulder.cy + ry * 5 / 10;
  const int srx = rx * 11 / 10 + 1;
  const int sry = ry * 6 / 10 + 1;
  for (int y = sy - sry; y <= sy + sry; ++y) {
    for (int x = sx - srx; x <= sx + srx; ++x) {
      if (!image.Contains(x, y)) continue;
      const std::int64_t dx = (x - sx) * 1024 / srx;
      const std::int64_t dy = (y - sy) * 1024 / sry;
      const std::int64_t d = IntegerSqrt(dx * dx + dy * dy);
      // Darkest at the centre with 150, rising to 249 at the rim so that the shadow blends into
      // the ground.
      if (d < 1024) image.Set(x, y, Shade(image.At(x, y), 150 + static_cast<int>(d) * 100 / 1024));
    }
  }
  // The body: an ellipse with a ragged outline, shaded as a sphere with a rough surface.
  const int outline_cell = std::max(2, std::min(rx, ry));
  for (int y = boulder.cy - ry - 2; y <= boulder.cy + ry + 2; ++y) {
    for (int x = boulder.cx - rx - 2; x <= boulder.cx + rx + 2; ++x) {
      if (!image.Contains(x, y)) continue;
      const std::int64_t dx = (x - boulder.cx) * 1024 / rx;
      const std::int64_t dy = (y - boulder.cy) * 1024 / ry;
      const std::int64_t r2 = dx * dx + dy * dy;
      // The outline radius varies around 1024: noise of 54768 gives 1224, about a fifth beyond the
      // nominal ellipse.
      const int limit = 1024 + (FractalNoise(seed, x, y, outline_cell, 3) - 32768) / 110;
      if (r2 >= static_cast<std::int64_t>(limit) * limit) continue;
      // Where the outline bulges past the nominal ellipse, r2 exceeds 1024 squared; the floor of 0
      // keeps the root valid and treats the surface as edge-on.
      const std::int64_t nz = IntegerSqrt(std::max<std::int64_t>(0, 1024 * 1024 - r2));
      const std::int64_t lambert = (-dx * 470 - dy * 600 + nz * 650) / 1024;
      // The rock's own surface, lit as a whole like a sphere.
      const Rgb surface = RockAt(seed + 1u, x * 2, y * 2, boulder.base);
      // Sides turned away from the light keep a factor of 70. The centre has a lambert of 650 and
      // gets 203.
      const int factor = 70 + static_cast<int>(std::max<std::int64_t>(lambert, 0)) * 210 / 1024;
      Rgb c = Shade(surface, factor);
      if (lambert > 860) c = Mix(c, Rgb{250, 250, 245}, static_cast<int>(lambert - 860));
      // A dark rim where the outline is near.
      if (r2 > static_cast<std::int64_t>(limit - 140) * (limit - 140)) c = Shade(c, 170);
      image.Set(x, y, c);
    }
  }
}

// Makes count attempts within x0 to x1 - 1 and y0 to y1 - 1, so both ranges must be non-empty.
// Only the centre is tested by accept; the body and shadow may reach beyond the accepted area.
void ScatterBoulders(Image& image, std::uint32_t seed, const Scatter& scatter,
                     const std::function<bool(int x, int y)>& accept) {
  Random random(seed);
  std::vector<Boulder> boulders;
  for (int i = 0; i < scatter.count; ++i) {
    Boulder b;
    b.cx = random.Between(scatter.x0, scatter.x1 - 1);
    b.cy = random.Between(scatter.y0, scatter.y1 - 1);
    b.rx = random.Between(scatter.min_r, scatter.max_r);
    b.ry = std::max(1, b.rx * random.Between(55, 85) / 100);
    const int tint = random.Between(-14, 14);
    b.base = MakeRgb(146 + tint, 144 + tint, 138 + tint + random.Between(-6, 6));
    if (accept(b.cx, b.cy)) boulders.push_back(b);
  }
  // Boulders lower in the picture are painted last and overlap those behind; the stable sort keeps
  // ties in drawing order.
  std::stable_sort(boulders.begin(), boulders.end(),
                   [](const Boulder& a, const Boulder& b) { return a.cy < b.cy; });
  for (std::size_t i = 0; i < boulders.size(); ++i) {
    // Steps of 17 exceed the small seed offsets used inside PaintBoulder and RockAt, so
    // neighbouring boulders do not share noise.
    PaintBoulder(image, seed + 17u * static_cast<std::uint32_t>(i + 1), boulders[i]);
  }
}

// Replaces the whole picture: a dark bed first, then one stone for every five pixels, later stones
// covering earlier ones.
void PaintGravel(Image& image, std::uint32_t seed) {
  PaintAll(image, [&](int x, int y) { return AddGrain(Rgb{66, 60, 54}, Grain(seed, x, y, 6)); });
  static constexpr Rgb kStones[] = {
      {150, 146, 140}, {176, 146, 104}, {124, 92, 70},
      {112, 118, 130}, {196, 190, 176}, {138, 120, 96},
  };
  Random random(seed);
  const int count = image.width() * image.height() / 5;
  for (int i = 0; i < count; ++i) {
    const int cx = random.Below(image.width());
    const int cy = random.Below(image.height());
    const int rx = random.Between(1, 2);
    const int ry = random.Between(1, 2);
    // The bound must match the number of entries in kStones.
    const Rgb base = kStones[random.Below(6)];
    for (int y = cy - ry; y <= cy + ry; ++y) {
      for (int x = cx - rx; x <= cx + rx; ++x) {
        const int dx = x - cx;
        const int dy = y - cy;
        // The ellipse equation multiplied out to stay in integers: with rx 1 and ry 2, offset (1,
        // 0) gives 4 against 4 and is kept, while (1, 1) gives 5 and is skipped.
        if (dx * dx * ry * ry + dy * dy * rx * rx > rx * rx * ry * ry) continue;
        const int lit = -dx - dy;  // brighter towards the top left
        image.Set(x, y, Shade(base, 232 + lit * 30));
      }
    }
  }
}

}  // namespace asset_gen
