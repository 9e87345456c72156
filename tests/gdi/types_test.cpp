#include <gtest/gtest.h>

#include "gdi/types.h"

namespace gdi {
namespace {

// MulDiv rounds half away from zero, whatever the signs, and answers 0 for a zero divisor.
TEST(MulDiv, RoundsHalfAwayFromZero) {
  struct Case {
    std::int64_t a, b, c, result;
  };
  const Case cases[] = {
      {1000, 96, 1000, 96}, {5, 1, 2, 3},    {-5, 1, 2, -3},  {5, -1, 2, -3},
      {5, 1, -2, -3},       {-5, -1, -2, -3}, {7, 1, 3, 2},    {8, 1, 3, 3},
      {1, 1, 0, 0},         {2147483647, 2540, 96, 56818838160},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
  }
}

}  // namespace
}  // namespace gdi
