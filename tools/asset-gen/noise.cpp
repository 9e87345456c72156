/*
 * Builds repeatable noise from hashed lattice corners: ValueNoise blends the four corners around a
 * point, and FractalNoise averages it over shrinking cell sizes. IntegerSqrt stands apart from
 * both.
 */
#include "noise.h"

#include "random.h"

namespace asset_gen {
namespace {

// Floor division, so that the lattice continues without a seam across negative coordinates.
int FloorDiv(int a, int b) {
  // For positive b: with b = 8, -1 and -8 give -1, and -9 gives -2.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The smoothstep curve 3t^2 - 2t^3 on t in 0 .. 65536.
std::int64_t Smooth(std::int64_t t) {
  return t * t / kNoiseOne * (3 * kNoiseOne - 2 * t) / kNoiseOne;
}

std::int64_t Lerp(std::int64_t a, std::int64_t b, std::int64_t t) {
  return a + (b - a) * t / kNoiseOne;
}

}  // namespace

int ValueNoise(std::uint32_t seed, int x, int y, int cell) {
  const int cx = FloorDiv(x, cell);
  const int cy = FloorDiv(y, cell);
  const std::int64_t tx = Smooth(static_cast<std::int64_t>(x - cx * cell) * kNoiseOne / cell);
  const std::int64_t ty = Smooth(static_cast<std::int64_t>(y - cy * cell) * kNoiseOne / cell);
  auto corner = [&](int dx, int dy) -> std::int64_t {
    return LatticeHash(seed, cx + dx, cy + dy) & 0xFFFF;
  };
  const std::int64_t top = Lerp(corner(0, 0), corner(1, 0), tx);
  const std::int64_t bottom = Lerp(corner(0, 1), corner(1, 1), tx);
  return static_cast<int>(Lerp(top, bottom, ty));
}

int FractalNoise(std::uint32_t seed, int x, int y, int cell, int octaves) {
  std::int64_t sum = 0;
  std::int64_t total = 0;
  int weight = 256;
  for (int octave = 0; octave < octaves && cell >= 1; ++octave) {
    sum += static_cast<std::int64_t>(ValueNoise(seed + 101u * octave, x, y, cell)) * weight;
    total += weight;
    weight /= 2;
    cell /= 2;
  }
  // Dividing by the weights actually used keeps the range when the cell size runs out early; a
  // starting cell below 1 gives 0.
  return total == 0 ? 0 : static_cast<int>(sum / total);
}

int FractalNoise1(std::uint32_t seed, int x, int cell, int octaves) {
  return FractalNoise(seed, x, 0, cell, octaves);
}

std::int64_t IntegerSqrt(std::int64_t v) {
  // A negative v would keep the first loop from ending.
  if (v <= 0) return 0;
  std::int64_t r = 0;
  std::int64_t bit = std::int64_t{1} << 62;
  while (bit > v) bit >>= 2;
  // Settles one binary digit of the root per pass: v = 10 starts at bit 4, leaves 6, then
  // subtracts 5 and ends with r = 3.
  while (bit != 0) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
    bit >>= 2;
  }
  return r;
}

}  // namespace asset_gen
