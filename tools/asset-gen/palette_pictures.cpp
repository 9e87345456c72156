// The palette pictures: textures, brushes and large pieces of terrain for stamping.
#include <algorithm>
#include <cstdlib>

#include "noise.h"
#include "pictures.h"
#include "terrain.h"

namespace asset_gen {
namespace {

constexpr SkyStyle kDaySky{{58, 104, 178}, {176, 206, 236}, 140};
constexpr SkyStyle kPaleSky{{96, 140, 204}, {196, 218, 240}, 90};
constexpr Rgb kRockGrey{124, 120, 112};
constexpr Rgb kHazyHill{112, 150, 132};

int At(const Profile& p, int x) {
  return p[std::clamp<std::size_t>(x, 0, p.size() - 1)];
}

// Light on faces that rise to the right (they face the light in the top left), shade on the
// others, fading with the depth below the crest, and a bright rim along the crest.
Rgb SlopeShade(Rgb c, const Profile& p, int x, int depth) {
  const int slope = At(p, x - 6) - At(p, x + 6);
  const int fade = std::max(0, 48 - depth);
  c = Shade(c, 256 + std::clamp(slope * 4, -60, 60) * fade / 48);
  if (depth < 2) c = Shade(c, 290);
  return c;
}

// A distant hillside: meadow green with darker clumps of wood, softened by haze that is
// thickest along the crest.
Rgb HazyHillAt(std::uint32_t seed, int x, int y, int depth) {
  const int clumps = FractalNoise(seed, x, y * 2, 8, 3) >> 8;
  const Rgb meadow = Mix(Rgb{52, 96, 50}, Rgb{104, 150, 70}, clumps);
  return Mix(meadow, kHazyHill, 150 - std::min(depth, 20) * 3);
}

// Sky above the profile, `ground(x, y, depth)` below it.
template <typename Ground>
Image UnderSky(int w, int h, std::uint32_t seed, const SkyStyle& sky, const Profile& profile,
               Ground ground) {
  Image image(w, h);
  const int sky_height = std::max(1, *std::max_element(profile.begin(), profile.end()));
  PaintAll(image, [&](int x, int y) {
    const int top = profile[x];
    return y < top ? SkyAt(sky, seed, x, y, sky_height) : ground(x, y, y - top);
  });
  return image;
}

Image GrassField(int w, int h, std::uint32_t seed, int hue_shift) {
  Image image(w, h);
  PaintAll(image, [&](int x, int y) { return GrassAt(seed, x, y, hue_shift); });
  AddGrassBlades(image, seed + 1u, w * h / 3, [](int, int) { return true; });
  return image;
}

Image RocksOnGrass(int w, int h, std::uint32_t seed, const Scatter& scatter) {
  Image image = GrassField(w, h, seed, 0);
  ScatterBoulders(image, seed + 2u, scatter, [](int, int) { return true; });
  return image;
}

Image SolidEarth(int w, int h, std::uint32_t seed) {
  Image image(w, h);
  PaintAll(image, [&](int x, int y) { return EarthAt(seed, x, y); });
  return image;
}

// "Edit1": a red arrow pointing left on yellow inside a cyan frame.
Image Edit1Arrow() {
  Image image(16, 17, Rgb{255, 255, 0});
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool frame = x == 0 || y == 0 || x == 15 || y == 16;
      const bool head = x >= 2 && x <= 7 && std::abs(y - 8) <= x - 2;
      const bool shaft = x >= 8 && x <= 13 && std::abs(y - 8) <= 2;
      if (frame)
        image.Set(x, y, Rgb{0, 255, 255});
      else if (head || shaft)
        image.Set(x, y, Rgb{255, 0, 0});
    }
  }
  return image;
}

// "Texture 1": a clear sky, deep blue at the top and pale at the bottom.
Image SkyGradient() {
  Image image(126, 302);
  const SkyStyle sky{{12, 28, 96}, {160, 198, 240}, 0};
  PaintAll(image, [&](int x, int y) { return SkyAt(sky, 5001u, x, y, 302); });
  return image;
}

// "Texture 4": an earth bank behind a grass slope, with sky in the top right corner.
Image EarthBankBehindSlope() {
  const int w = 138;
  const int h = 64;
  const Profile bank = MakeProfile(6001u, w, {.base = -2, .amplitude = 6, .cell = 16, .rise = -34});
  const Profile grass = MakeProfile(6002u, w, {.base = 50, .amplitude = 6, .cell = 24, .rise = 22});
  Image image(w, h);
  PaintAll(image, [&](int x, int y) {
    if (y >= grass[x]) return SlopeShade(GrassAt(6003u, x, y), grass, x, y - grass[x]);
    if (y >= bank[x]) {
      // The bank darkens towards its foot, where the grass overhangs it.
      const Rgb earth = EarthAt(6004u, x, y);
      if (y - bank[x] < 2) return Shade(earth, 290);
      return grass[x] - y < 4 ? Shade(earth, 180) : earth;
    }
    return SkyAt(kDaySky, 6005u, x, y, std::max(1, bank[w - 1]));
  });
  AddGrassBlades(image, 6006u, w * h / 3, [&](int x, int y) { return y >= grass[x]; });
  return image;
}

// "Texture 5": a thin strip of sky over a dark ground line.
Image SkyOverGroundLine() {
  const int w = 323;
  const Profile ground = MakeProfile(7001u, w, {.base = 17, .amplitude = 3, .cell = 12});
  return UnderSky(w, 21, 7002u, kPaleSky, ground, [](int x, int y, int depth) {
    return Shade(EarthAt(7003u, x, y), 120 - std::min(depth, 4) * 10);
  });
}

// "Texture 8": snow, white marbled with grey.
Image SnowMarble() {
  Image image(52, 12);
  PaintAll(image, [](int x, int y) { return MarbleAt(10001u, x, y); });
  return image;
}

// "Texture 9": gravel of small multicoloured stones.
Image Gravel() {
  Image image(36, 9);
  PaintGravel(image, 11001u);
  return image;
}

// "Brush 1": green hills under sky, the near ones strewn with rocks.
Image GreenHillsWithRocks() {
  const int w = 191;
  const int h = 117;
  const Profile far = MakeProfile(12001u, w, {.base = 72, .amplitude = 54, .cell = 48});
  const Profile near = MakeProfile(12002u, w, {.base = 122, .amplitude = 84, .cell = 56});
  Image image = UnderSky(w, h, 12003u, kDaySky, far, [&](int x, int y, int depth) {
    if (y < near[x]) return SlopeShade(HazyHillAt(12007u, x, y, depth), far, x, depth);
    return SlopeShade(GrassAt(12004u, x, y), near, x, y - near[x]);
  });
  auto on_near = [&](int x, int y) { return y >= near[x]; };
  AddGrassBlades(image, 12005u, w * h / 4, on_near);
  ScatterBoulders(image, 12006u,
                  {.count = 16, .x0 = 0, .y0 = 70, .x1 = w, .y1 = h, .min_r = 3, .max_r = 9},
                  [&](int x, int y) { return y > near[x] + 6; });
  return image;
}

// "Brush 2": a green hill slope rising to the right under sky.
Image GreenHillSlope() {
  const int w = 274;
  const int h = 167;
  const Profile slope =
      MakeProfile(13001u, w, {.base = 150, .amplitude = 24, .cell = 64, .rise = 110});
  Image image = UnderSky(w, h, 13002u, kDaySky, slope, [&](int x, int y, int depth) {
    return SlopeShade(GrassAt(13003u, x, y), slope, x, depth);
  });
  AddGrassBlades(image, 13004u, w * h / 3, [&](int x, int y) { return y >= slope[x]; });
  return image;
}

// Grass at the foot of a rock face: up to about `rows` rows above the bottom edge, along a
// ragged line.
bool IsGrassyFoot(std::uint32_t seed, int x, int y, int h, int rows) {
  if (rows <= 0) return false;
  const int ragged = FractalNoise(seed + 2u, x, 0, 10, 3) / 2048 - 16;  // -16 .. 15
  return h - y < rows + ragged * rows / 24;
}

// Rock below the profile, shaded by its slopes, with grass growing up to `grass_rows` rows
// above the bottom edge along a ragged line.
Image RockyUnderSky(int w, int h, std::uint32_t seed, const Profile& profile, int grass_rows) {
  Image image = UnderSky(w, h, seed, kDaySky, profile, [&](int x, int y, int depth) {
    if (IsGrassyFoot(seed, x, y, h, grass_rows)) return GrassAt(seed + 3u, x, y);
    return SlopeShade(RockAt(seed + 1u, x, y, kRockGrey), profile, x, depth);
  });
  if (grass_rows > 0) {
    AddGrassBlades(image, seed + 4u, w * grass_rows / 2, [&](int x, int y) {
      return y >= profile[x] && IsGrassyFoot(seed, x, y, h, grass_rows);
    });
  }
  return image;
}

// "Brush 3" and "Brush 4": a rocky hill under sky.
Image RockyHill(int w, int h, std::uint32_t seed) {
  const Profile hill = MakeProfile(
      seed, w,
      {.base = h * 3 / 4, .amplitude = h / 5, .cell = 20, .hump = h * 9 / 20, .jagged = true});
  Image image = RockyUnderSky(w, h, seed + 10u, hill, h / 8);
  ScatterBoulders(image, seed + 20u,
                  {.count = w / 20,
                   .x0 = 0,
                   .y0 = h * 3 / 4,
                   .x1 = w,
                   .y1 = h,
                   .min_r = 2,
                   .max_r = std::max(3, h / 14)},
                  [&](int x, int y) { return y > hill[x] + 4; });
  return image;
}

// "Brush 5": a rocky mountain slope climbing to the right, snow lying on its heights.
Image RockyMountainSlope() {
  const int w = 231;
  const int h = 198;
  const Profile slope = MakeProfile(
      16001u, w,
      {.base = 170, .amplitude = 36, .cell = 28, .octaves = 5, .rise = 150, .jagged = true});
  Image image = RockyUnderSky(w, h, 16002u, slope, 18);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (y < slope[x]) continue;
      // Snow lies above a wavering snow line, thickest near the crest, in patches that the
      // rock breaks through lower down.
      const int snow_line = 96 + (FractalNoise(16003u, x, 0, 40, 3) >> 10) - 32;
      const int patches = (FractalNoise(16004u, x, y, 12, 4) - 32768) / 160;
      const int cover = (snow_line - y) * 6 + patches - (y - slope[x]) * 3;
      if (cover > 0) {
        // The snow keeps the rock's relief: bluish grey where the rock lies in shade.
        const Rgb rock = image.At(x, y);
        const int light = (rock.r + rock.g + rock.b) / 3;
        const Rgb snow = Mix(Rgb{168, 180, 204}, Rgb{246, 248, 252}, (light - 60) * 256 / 100);
        image.Set(x, y, Mix(rock, snow, std::min(cover * 6, 240)));
      }
    }
  }
  return image;
}

// "Brush 6": a grey rock ridge under sky.
Image RockRidge() {
  const int w = 87;
  const Profile ridge =
      MakeProfile(17001u, w, {.base = 30, .amplitude = 22, .cell = 14, .hump = 6, .jagged = true});
  return RockyUnderSky(w, 36, 17002u, ridge, 0);
}

// "Brush 7" and "Brush 8": a few large rocks on the ground, rising into the sky.
Image RocksUnderSky(int w, int h, std::uint32_t seed, int rocks) {
  const Profile ground = MakeProfile(seed, w, {.base = h * 2 / 3, .amplitude = 3, .cell = 16});
  Image image = UnderSky(w, h, seed + 1u, kDaySky, ground, [&](int x, int y, int depth) {
    return SlopeShade(GrassAt(seed + 2u, x, y), ground, x, depth);
  });
  AddGrassBlades(image, seed + 3u, w * h / 4, [&](int x, int y) { return y >= ground[x]; });
  ScatterBoulders(image, seed + 4u,
                  {.count = rocks,
                   .x0 = w / 8,
                   .y0 = h * 2 / 3,
                   .x1 = w - w / 8,
                   .y1 = h * 5 / 6,
                   .min_r = h / 5,
                   .max_r = h / 3},
                  [](int, int) { return true; });
  return image;
}

// "Brush 9": a rocky horizon under sky.
Image RockyHorizon() {
  const int w = 261;
  const Profile horizon = MakeProfile(
      20001u, w, {.base = 50, .amplitude = 30, .cell = 24, .octaves = 5, .jagged = true});
  Image image = RockyUnderSky(w, 77, 20002u, horizon, 0);
  ScatterBoulders(image, 20003u,
                  {.count = 12, .x0 = 0, .y0 = 55, .x1 = w, .y1 = 77, .min_r = 3, .max_r = 8},
                  [&](int x, int y) { return y > horizon[x] + 6; });
  return image;
}

// "Brush 10": an earth bank topped with grass and set with rocks, under sky.
Image EarthBankWithGrassAndRocks() {
  const int w = 136;
  const int h = 72;
  const Profile top = MakeProfile(21001u, w, {.base = 30, .amplitude = 14, .cell = 32});
  const Profile sod = MakeProfile(21002u, w, {.base = 10, .amplitude = 6, .cell = 8});
  auto is_grass = [&](int x, int y) { return y >= top[x] && y < top[x] + sod[x]; };
  Image image = UnderSky(w, h, 21003u, kDaySky, top, [&](int x, int y, int depth) {
    if (is_grass(x, y)) return SlopeShade(GrassAt(21004u, x, y), top, x, depth);
    // Just under the sod the earth lies in shadow.
    const Rgb earth = EarthAt(21005u, x, y);
    return depth - sod[x] < 3 ? Shade(earth, 170) : earth;
  });
  AddGrassBlades(image, 21006u, w * h / 3, is_grass);
  ScatterBoulders(image, 21007u,
                  {.count = 9, .x0 = 0, .y0 = 40, .x1 = w, .y1 = h, .min_r = 3, .max_r = 8},
                  [&](int x, int y) { return y > top[x] + sod[x] + 4; });
  return image;
}

// "Brush 16": a black and white check pattern of 4-pixel squares.
Image CheckPattern() {
  Image image(76, 148);
  PaintAll(image, [](int x, int y) {
    return ((x / 4 + y / 4) % 2 == 0) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  });
  return image;
}

// "Brush 17": black and white lines, two pixels each.
Image LinePattern() {
  Image image(86, 193);
  PaintAll(image, [](int, int y) { return (y / 2) % 2 == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; });
  return image;
}

// "Large3": a light grey speckled strip.
Image SpeckledStrip() {
  Image image(424, 41);
  PaintAll(image, [](int x, int y) { return SpeckleAt(30001u, x, y); });
  return image;
}

}  // namespace

std::vector<NamedImage> MakePalettePictures() {
  std::vector<NamedImage> pictures;
  auto add = [&](const char* name, Image image) { pictures.push_back({name, std::move(image)}); };
  // Image1, "Edit1": 16 x 17, red arrow pointing left on yellow, cyan frame.
  add("Image1", Edit1Arrow());
  // Image2, "Texture 3": 66 x 43 grass, a yellower green.
  add("Image2", GrassField(66, 43, 2001u, 14));
  // Image3, "Texture 2": 61 x 51 grass.
  add("Image3", GrassField(61, 51, 3001u, 0));
  // Image4, "Large1": 244 x 338 grass.
  add("Image4", GrassField(244, 338, 4001u, 4));
  // Image5, "Texture 1": 126 x 302 sky, dark blue at the top.
  add("Image5", SkyGradient());
  // Image6, "Texture 4": 138 x 64 earth bank behind a grass slope, sky at the edge.
  add("Image6", EarthBankBehindSlope());
  // Image7, "Texture 5": 323 x 21 thin strip of sky over a dark ground line.
  add("Image7", SkyOverGroundLine());
  // Image8, "Texture 6": 37 x 26 brown earth.
  add("Image8", SolidEarth(37, 26, 8001u));
  // Image9, "Texture 7": 27 x 4 brown earth strip.
  add("Image9", SolidEarth(27, 4, 9001u));
  // Image10, "Texture 8": 52 x 12 white and grey marbling (snow).
  add("Image10", SnowMarble());
  // Image11, "Texture 9": 36 x 9 gravel.
  add("Image11", Gravel());
  // Image12, "Brush 1": 191 x 117 green hills with rocks under sky.
  add("Image12", GreenHillsWithRocks());
  // Image13, "Brush 2": 274 x 167 green hill slope under sky.
  add("Image13", GreenHillSlope());
  // Image14, "Brush 3": 117 x 73 rocky hill under sky.
  add("Image14", RockyHill(117, 73, 14001u));
  // Image15, "Brush 4": 207 x 135 rocky hill under sky.
  add("Image15", RockyHill(207, 135, 15001u));
  // Image16, "Brush 5": 231 x 198 rocky mountain slope under sky.
  add("Image16", RockyMountainSlope());
  // Image17, "Brush 6": 87 x 36 grey rock ridge under sky.
  add("Image17", RockRidge());
  // Image18, "Brush 7": 55 x 30 rocks under sky.
  add("Image18", RocksUnderSky(55, 30, 18001u, 3));
  // Image19, "Brush 8": 71 x 31 rocks under sky.
  add("Image19", RocksUnderSky(71, 31, 19001u, 4));
  // Image20, "Brush 9": 261 x 77 rocky horizon under sky.
  add("Image20", RockyHorizon());
  // Image21, "Brush 10": 136 x 72 earth bank with grass and rocks under sky.
  add("Image21", EarthBankWithGrassAndRocks());
  // Image22, "Brush 11": 135 x 65 grey rocks on grass.
  const Scatter brush11{
      .count = 10, .x0 = 8, .y0 = 8, .x1 = 127, .y1 = 60, .min_r = 5, .max_r = 12};
  add("Image22", RocksOnGrass(135, 65, 22001u, brush11));
  // Image23, "Brush 12": 38 x 20 rocks on grass.
  add("Image23",
      RocksOnGrass(38, 20, 23001u,
                   {.count = 3, .x0 = 6, .y0 = 5, .x1 = 32, .y1 = 16, .min_r = 3, .max_r = 6}));
  // Image24, "Brush 13": 38 x 20 rocks on grass.
  add("Image24",
      RocksOnGrass(38, 20, 24001u,
                   {.count = 4, .x0 = 5, .y0 = 4, .x1 = 33, .y1 = 17, .min_r = 2, .max_r = 5}));
  // Image25, "Brush 14": 135 x 65, the same pixels as "Brush 11".
  add("Image25", RocksOnGrass(135, 65, 22001u, brush11));
  // Image26, "Brush 15": 53 x 33 grey rocks on grass.
  add("Image26",
      RocksOnGrass(53, 33, 26001u,
                   {.count = 5, .x0 = 5, .y0 = 5, .x1 = 48, .y1 = 29, .min_r = 3, .max_r = 8}));
  // Image27, "Brush 16": 76 x 148 black and white check pattern.
  add("Image27", CheckPattern());
  // Image28, "Brush 17": 86 x 193 black and white line pattern.
  add("Image28", LinePattern());
  // Image29, "Large2": 304 x 113 grass strewn with grey rocks.
  add("Image29",
      RocksOnGrass(304, 113, 29001u,
                   {.count = 46, .x0 = 0, .y0 = 0, .x1 = 304, .y1 = 113, .min_r = 2, .max_r = 7}));
  // Image30, "Large3": 424 x 41 light grey speckled strip.
  add("Image30", SpeckledStrip());
  return pictures;
}

}  // namespace asset_gen
