// The kernels for a pattern that repeats every eight pixels, against the generic evaluator over
// the same pattern written out as a whole row: every code, with and without a source, opaque
// and with a transparent hatch's background mask, over lengths around the period.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gdi/constants.h"
#include "gdi/rop3.h"

namespace gdi {
namespace {

TEST(PeriodicKernels, EqualTheGenericEvaluatorOverWholeRows) {
  for (int code = 0; code < 256; ++code) {
    const auto index = static_cast<std::uint8_t>(code);
    for (const bool source : {false, true}) {
      for (const bool background : {false, true}) {
        const rop3::RowKernel kernel = rop3::SelectPeriodicKernel(index, source, background);
        ASSERT_NE(kernel, nullptr);
        for (const std::size_t n : {1u, 5u, 8u, 13u, 64u, 75u}) {
          std::mt19937 rng(static_cast<unsigned>(code * 1000 + n * 4 + source * 2 + background));
          std::vector<Pixel> period(rop3::kPatternPeriod);
          std::vector<std::uint8_t> mask(rop3::kPatternPeriod);
          for (std::size_t k = 0; k < period.size(); ++k) {
            period[k] = rng();
            mask[k] = static_cast<std::uint8_t>(rng() & 1);
          }
          std::vector<Pixel> src(n), dst(n), row(n);
          std::vector<std::uint8_t> row_mask(n);
          for (std::size_t i = 0; i < n; ++i) {
            src[i] = rng();
            dst[i] = rng();
            row[i] = period[i % rop3::kPatternPeriod];
            row_mask[i] = mask[i % rop3::kPatternPeriod];
          }
          std::vector<Pixel> expected = dst, actual = dst;
          rop3::RowOperands ops;
          ops.src = source ? src.data() : nullptr;
          ops.count = n;
          ops.dst = expected.data();
          ops.pattern = row.data();
          ops.background = background ? row_mask.data() : nullptr;
          rop3::GenericRow(index, ops);
          ops.dst = actual.data();
          ops.pattern = period.data();
          ops.background = background ? mask.data() : nullptr;
          kernel(index, ops);
          ASSERT_EQ(actual, expected) << "code " << code << " source " << source << " background "
                                      << background << " n " << n;
        }
      }
    }
  }
}

TEST(PeriodicKernels, OffWithTheFastPaths) {
  rop3::SetFastPathsEnabled(false);
  EXPECT_EQ(rop3::SelectPeriodicKernel(Rop3Index(PATCOPY), false, true), nullptr);
  rop3::SetFastPathsEnabled(true);
}

}  // namespace
}  // namespace gdi
