// The editor's random source: a 64-bit linear congruential state, seeded from the clock in whole
// seconds, from which the pixel sprays draw.
#pragma once

#include <cstdint>
#include <functional>

namespace pintora {

class RandomSource {
 public:
  // The state becomes the seconds as an unsigned 32-bit number, the upper half zero.
  void Seed(std::uint32_t seconds) { state_ = seconds; }
  // One draw: state = state * 22695477 + 1 (mod 2^64); the upper half of the new state with its
  // top bit cleared.
  std::int32_t Draw() {
    state_ = state_ * 22695477u + 1u;
    return static_cast<std::int32_t>((state_ >> 32) & 0x7FFFFFFFu);
  }
  // One draw modulo n; 0 without a draw for n = 0.
  std::int32_t Below(std::int32_t n) { return n == 0 ? 0 : Draw() % n; }

  [[nodiscard]] std::uint64_t State() const { return state_; }

 private:
  std::uint64_t state_ = 0;
};

// The clock the random source is seeded from: seconds since 1970-01-01 00:00 UTC. Tests replace
// it before the window is created; an empty function brings back the system clock.
using SecondsClock = std::function<std::uint32_t()>;
void SetSecondsClock(SecondsClock clock);
[[nodiscard]] std::uint32_t NowInSeconds();

}  // namespace pintora
