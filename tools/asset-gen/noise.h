// Value noise and fractal noise in fixed point: results run from 0 to 65535. Integer maths
// only, so the pictures come out the same whatever the compiler or its floating-point settings.
#pragma once

#include <cstdint>

namespace asset_gen {

inline constexpr int kNoiseOne = 65536;

// Smoothly interpolated random values on a square lattice of the given cell size (pixels).
[[nodiscard]] int ValueNoise(std::uint32_t seed, int x, int y, int cell);

// Sum of octaves of value noise, starting at the given cell size and halving it each octave,
// each octave at half the weight of the one before; normalised to 0 .. 65535.
[[nodiscard]] int FractalNoise(std::uint32_t seed, int x, int y, int cell, int octaves);

// One-dimensional fractal noise, for horizon profiles.
[[nodiscard]] int FractalNoise1(std::uint32_t seed, int x, int cell, int octaves);

// The integer square root: the largest r with r * r <= v.
[[nodiscard]] std::int64_t IntegerSqrt(std::int64_t v);

}  // namespace asset_gen
