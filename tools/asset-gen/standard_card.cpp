// The standard card: a small landscape to start a map from, with sky, a horizon of hills, a
// grass plain crossed by a path and a few rocks.
#include <algorithm>
#include <cstdlib>

#include "noise.h"
#include "pictures.h"
#include "random.h"
#include "terrain.h"

namespace asset_gen {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr std::uint32_t kSeed = 90001u;

// The path winds from the bottom edge to the foot of the hills, narrowing with distance.
struct PathShape {
  int top = 0;  // the row where it starts, at the hills

  // Centre column and half width of the path on row y, in 1/16 pixels.
  [[nodiscard]] int Centre16(int y) const {
    const int t = (y - top) * 1024 / (kHeight - 1 - top);  // 0 at the hills, 1024 at the bottom
    // A quadratic curve through (236, top), (300, middle) and (170, bottom).
    const int a = 236 * 16;
    const int b = 330 * 16;
    const int c = 170 * 16;
    const std::int64_t u = 1024 - t;
    return static_cast<int>((u * u * a + 2 * u * t * b + std::int64_t{t} * t * c) / (1024 * 1024));
  }
  [[nodiscard]] int HalfWidth16(int y) const {
    return 24 + (y - top) * 34 * 16 / (kHeight - 1 - top);
  }
  [[nodiscard]] bool Contains(int x, int y, int wobble) const {
    if (y < top) return false;
    return std::abs(x * 16 - Centre16(y)) + wobble < HalfWidth16(y);
  }
};

Rgb PathAt(int x, int y) {
  const Rgb sand{186, 160, 116};
  const int n = FractalNoise(kSeed + 50u, x, y, 12, 3) >> 8;
  Rgb c = Mix(Shade(sand, 220), sand, n);
  if (LatticeHash(kSeed + 51u, x, y) % 23 == 0) c = Shade(c, 160);
  return c;
}

}  // namespace

Image MakeStandardCard() {
  const Profile far = MakeProfile(kSeed + 1u, kWidth, {.base = 118, .amplitude = 40, .cell = 96});
  const Profile near = MakeProfile(kSeed + 2u, kWidth, {.base = 150, .amplitude = 30, .cell = 64});
  const PathShape path{near[236] + 2};
  const SkyStyle sky{{52, 96, 176}, {184, 210, 238}, 200};
  const int sky_height = *std::max_element(far.begin(), far.end());
  auto wobble = [](int x, int y) { return (FractalNoise(kSeed + 3u, x, y, 6, 2) >> 11) - 16; };
  auto is_grass = [&](int x, int y) { return y >= near[x] && !path.Contains(x, y, wobble(x, y)); };

  Image card(kWidth, kHeight);
  PaintAll(card, [&](int x, int y) {
    if (y < far[x]) return SkyAt(sky, kSeed + 4u, x, y, sky_height);
    if (y < near[x]) {
      // Distant hills fade into the haze of the sky.
      const int clumps = FractalNoise(kSeed + 8u, x, y * 2, 10, 3) >> 8;
      const Rgb hill = Mix(Rgb{78, 118, 96}, Rgb{100, 142, 118}, clumps);
      const int slope = far[std::max(x - 6, 0)] - far[std::min(x + 6, kWidth - 1)];
      const Rgb lit = Shade(hill, 256 + std::clamp(slope * 4, -30, 30));
      // Haze: paler near the crest, where the hills are farthest.
      return Mix(lit, Rgb{170, 196, 210}, std::max(0, 90 - (y - far[x]) * 3));
    }
    if (path.Contains(x, y, wobble(x, y))) return PathAt(x, y);
    // The plain darkens a little towards the front.
    return Shade(GrassAt(kSeed + 5u, x, y), 270 - (y - near[x]) / 6);
  });
  AddGrassBlades(card, kSeed + 6u, kWidth * kHeight / 3, is_grass);
  ScatterBoulders(card, kSeed + 7u,
                  {.count = 14,
                   .x0 = 10,
                   .y0 = 165,
                   .x1 = kWidth - 10,
                   .y1 = kHeight - 10,
                   .min_r = 3,
                   .max_r = 11},
                  [&](int x, int y) { return is_grass(x, y) && !path.Contains(x, y, -80); });
  return card;
}

}  // namespace asset_gen
