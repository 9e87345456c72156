/*
 * Checks the masks built by MakeRop2Mask, which fix the pen pixel up front and take the
 * destination in Apply, against a plain bitwise formula for each mix mode.
 */
#include <gtest/gtest.h>

#include <random>

#include "gdi/raster.h"

namespace gdi {
namespace {

// Each mix mode's result, written out as GDI documents it.
Pixel Reference(int rop2, Pixel p, Pixel d) {
  switch (rop2) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d);
    case R2_MASKNOTPEN: return ~p & d;
    case R2_NOTCOPYPEN: return ~p;
    case R2_MASKPENNOT: return p & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return p ^ d;
    case R2_NOTMASKPEN: return ~(p & d);
    case R2_MASKPEN: return p & d;
    case R2_NOTXORPEN: return ~(p ^ d);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return ~p | d;
    case R2_COPYPEN: return p;
    case R2_MERGEPENNOT: return p | ~d;
    case R2_MERGEPEN: return p | d;
    case R2_WHITE: return ~Pixel{0};
  }
  return 0;
}

TEST(Rop2Mask, EveryModeMatchesItsDefinitionOnRandomPixels) {
  std::mt19937 rng(7);
  // Relies on the R2 codes being consecutive integers from R2_BLACK to R2_WHITE.
  for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
    for (int i = 0; i < 200; ++i) {
      // The fixed seed repeats the same pairs on every run, and the top byte is random too, so all
      // bits are compared.
      const Pixel p = rng(), d = rng();
      EXPECT_EQ(raster::MakeRop2Mask(rop2, p).Apply(d), Reference(rop2, p, d)) << "mode " << rop2;
    }
  }
}

TEST(Rop2Mask, NotXorTwiceRestoresTheDestination) {
  // ~(p ^ ~(p ^ d)) is d again: with bits p = 1 and d = 0, both passes give 0.
  const auto m = raster::MakeRop2Mask(R2_NOTXORPEN, PixelFromColorRef(0x123456));
  for (Pixel d : {Pixel{0}, Pixel{0x00FFFFFF}, Pixel{0x00A1B2C3}})
    EXPECT_EQ(m.Apply(m.Apply(d)), d);
}

}  // namespace
}  // namespace gdi
