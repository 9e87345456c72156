// Row kernels for a pattern that repeats every eight pixels (hatch brushes, 8 x 8 pattern
// brushes): the pattern and, for a hatch in TRANSPARENT mode, its background mask are given for
// one period only, so no row of them is built, and the loop runs in blocks of eight whose lanes
// the compiler keeps in registers.
#include <cstddef>

#include "rop3.h"

namespace gdi::rop3 {

namespace {

constexpr std::size_t kPeriod = kPatternPeriod;

Pixel Pick(Pixel sel, Pixel on, Pixel off) {
  return (sel & on) | (~sel & off);
}

// Any operation as a tree of selections over eight constants, as the generic evaluator does.
struct Mux {
  Pixel k[8];
  explicit Mux(std::uint8_t index) {
    for (unsigned t = 0; t < 8; ++t) k[t] = ((index >> t) & 1u) ? ~Pixel{0} : Pixel{0};
  }
  [[nodiscard]] Pixel operator()(Pixel p, Pixel s, Pixel d) const {
    const Pixel f00 = Pick(d, k[1], k[0]), f01 = Pick(d, k[3], k[2]);
    const Pixel f10 = Pick(d, k[5], k[4]), f11 = Pick(d, k[7], k[6]);
    return Pick(p, Pick(s, f11, f10), Pick(s, f01, f00));
  }
};

// The common codes and what they become under a transparent hatch's background.
struct PatCopy {
  Pixel operator()(Pixel p, Pixel, Pixel) const { return p; }
};
struct PatInvert {
  Pixel operator()(Pixel p, Pixel, Pixel d) const { return p ^ d; }
};
struct MergeCopy {
  Pixel operator()(Pixel p, Pixel s, Pixel) const { return p & s; }
};
struct KeepDestination {
  Pixel operator()(Pixel, Pixel, Pixel d) const { return d; }
};
struct CopySource {
  Pixel operator()(Pixel, Pixel s, Pixel) const { return s; }
};

enum class Source { kNone, kRead };
enum class Background { kNone, kMasked };

// d = fore(p, s, d), or back(s, d) where the mask marks the background.
template <Source kSource, Background kBackground, typename Fore, typename Back>
void Loop(const RowOperands& row, const Fore& fore, const Back& back) {
  Pixel* __restrict d = row.dst;
  const Pixel* __restrict s = row.src;
  const std::size_t n = row.count;
  Pixel pattern[kPeriod] = {};
  Pixel background[kPeriod] = {};
  for (std::size_t k = 0; k < kPeriod && k < n; ++k) {
    pattern[k] = row.pattern[k];
    if constexpr (kBackground == Background::kMasked)
      background[k] = row.background[k] ? ~Pixel{0} : Pixel{0};
  }
  auto one = [&](std::size_t i, std::size_t k) {
    const Pixel sv = kSource == Source::kRead ? s[i] : 0;
    const Pixel fv = fore(pattern[k], sv, d[i]);
    if constexpr (kBackground == Background::kMasked)
      d[i] = Pick(background[k], back(0, sv, d[i]), fv);
    else
      d[i] = fv;
  };
  std::size_t i = 0;
  for (; i + kPeriod <= n; i += kPeriod)
    for (std::size_t k = 0; k < kPeriod; ++k) one(i + k, k);
  for (std::size_t k = 0; i < n; ++i, ++k) one(i, k);
}

template <Source kSource, Background kBackground>
void MuxRow(std::uint8_t index, const RowOperands& row) {
  Loop<kSource, kBackground>(row, Mux(index), Mux(TransparentBackgroundIndex(index)));
}

template <Source kSource, Background kBackground, typename Fore, typename Back>
void FixedRow(std::uint8_t, const RowOperands& row) {
  Loop<kSource, kBackground>(row, Fore{}, Back{});
}

}  // namespace

RowKernel SelectPeriodicKernel(std::uint8_t index, bool uses_source, bool has_background) {
  if (!FastPathsEnabled()) return nullptr;
  // Each fixed pair is the operation and its background operation from the measured table.
  if (has_background) {
    switch (index) {
      case Rop3Index(PATCOPY):
        return FixedRow<Source::kNone, Background::kMasked, PatCopy, KeepDestination>;
      case Rop3Index(PATINVERT):
        return FixedRow<Source::kNone, Background::kMasked, PatInvert, KeepDestination>;
      case Rop3Index(MERGECOPY):
        if (uses_source) return FixedRow<Source::kRead, Background::kMasked, MergeCopy, CopySource>;
        break;
      default:
        break;
    }
    return uses_source ? MuxRow<Source::kRead, Background::kMasked>
                       : MuxRow<Source::kNone, Background::kMasked>;
  }
  switch (index) {
    case Rop3Index(PATCOPY):
      return FixedRow<Source::kNone, Background::kNone, PatCopy, KeepDestination>;
    case Rop3Index(PATINVERT):
      return FixedRow<Source::kNone, Background::kNone, PatInvert, KeepDestination>;
    case Rop3Index(MERGECOPY):
      if (uses_source)
        return FixedRow<Source::kRead, Background::kNone, MergeCopy, KeepDestination>;
      break;
    default:
      break;
  }
  return uses_source ? MuxRow<Source::kRead, Background::kNone>
                     : MuxRow<Source::kNone, Background::kNone>;
}

}  // namespace gdi::rop3
