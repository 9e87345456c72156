// Deterministic randomness: a seeded integer generator and a lattice hash for noise. Every
// picture takes its own fixed seed, so the generator writes the same bytes on every run.
#pragma once

#include <cstdint>

namespace asset_gen {

// SplitMix64: small, fast and with a good spread of bits for any seed, zero included.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  [[nodiscard]] std::uint32_t Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
  }
  // A number in 0 .. n - 1 for n > 0.
  [[nodiscard]] int Below(int n) {
    return static_cast<int>((static_cast<std::uint64_t>(Next()) * static_cast<std::uint32_t>(n)) >>
                            32);
  }
  // A number in lo .. hi, both included.
  [[nodiscard]] int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

 private:
  std::uint64_t state_;
};

// A well-mixed 32-bit value for a lattice point, the same on every call.
[[nodiscard]] inline std::uint32_t LatticeHash(std::uint32_t seed, int x, int y) {
  std::uint32_t h = seed * 0x27D4EB2Du;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 15)) * 0xC2B2AE35u;
  h ^= static_cast<std::uint32_t>(y) * 0x165667B1u;
  h = (h ^ (h >> 13)) * 0x85EBCA6Bu;
  return h ^ (h >> 16);
}

}  // namespace asset_gen
