#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gdi/rop3.h"

namespace gdi {
namespace {

// The truth table read bit by bit: bit (p * 4 + s * 2 + d) of the index is the result.
Pixel TruthTable(std::uint8_t index, Pixel p, Pixel s, Pixel d) {
  Pixel r = 0;
  for (int bit = 0; bit < 32; ++bit) {
    const unsigned pb = (p >> bit) & 1u, sb = (s >> bit) & 1u, db = (d >> bit) & 1u;
    r |= Pixel{(index >> (pb * 4 + sb * 2 + db)) & 1u} << bit;
  }
  return r;
}

TEST(Rop3Evaluate, EveryCodeFollowsItsTruthTable) {
  std::mt19937 rng(11);
  for (int index = 0; index < 256; ++index) {
    for (int i = 0; i < 4; ++i) {
      const Pixel p = rng(), s = rng(), d = rng();
      ASSERT_EQ(rop3::Evaluate(index, p, s, d), TruthTable(index, p, s, d)) << "index " << index;
    }
  }
}

// The named codes against their documented results.
TEST(Rop3Evaluate, NamedCodesGiveTheirDocumentedResults) {
  const Pixel p = 0x00F0C3A5, s = 0x12345678, d = 0x9ABCDEF0;
  const struct {
    Rop3 rop;
    Pixel expected;
  } cases[] = {
      {SRCCOPY, s},       {SRCAND, s & d},     {SRCPAINT, s | d},    {SRCINVERT, s ^ d},
      {NOTSRCCOPY, ~s},   {MERGECOPY, p & s},  {PATCOPY, p},         {PATINVERT, p ^ d},
      {DSTINVERT, ~d},    {BLACKNESS, 0},      {WHITENESS, ~Pixel{0}}, {SRCERASE, s & ~d},
      {MERGEPAINT, ~s | d}, {PATPAINT, p | ~s | d}, {NOTSRCERASE, ~(s | d)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rop3::Evaluate(Rop3Index(c.rop), p, s, d), c.expected) << std::hex << c.rop;
}

struct Rows {
  std::vector<Pixel> dst, src, pattern;
};

Rows RandomRows(std::mt19937& rng, std::size_t n) {
  Rows r;
  for (std::size_t i = 0; i < n; ++i) {
    r.dst.push_back(rng());
    r.src.push_back(rng());
    r.pattern.push_back(rng());
  }
  return r;
}

class FastPaths : public ::testing::TestWithParam<Rop3> {
 protected:
  void TearDown() override { rop3::SetFastPathsEnabled(true); }
};

// Each fast path against the generic evaluator on random rows, with a solid and a row pattern,
// over lengths that leave remainders after any vector width.
TEST_P(FastPaths, EqualTheGenericEvaluator) {
  const std::uint8_t index = Rop3Index(GetParam());
  for (const bool solid : {true, false}) {
    rop3::SetFastPathsEnabled(true);
    const rop3::RowKernel fast = rop3::SelectKernel(index, solid, false);
    ASSERT_NE(fast, &rop3::GenericRow) << "no fast path for " << std::hex << GetParam();
    rop3::SetFastPathsEnabled(false);
    ASSERT_EQ(rop3::SelectKernel(index, solid, false), &rop3::GenericRow);
    for (std::size_t n : {0u, 1u, 3u, 7u, 16u, 33u, 257u}) {
      std::mt19937 rng(static_cast<unsigned>(n * 31 + index + solid));
      Rows a = RandomRows(rng, n);
      Rows b = a;
      const Pixel solid_pixel = rng();
      auto run = [&](rop3::RowKernel k, Rows& r) {
        rop3::RowOperands ops;
        ops.dst = r.dst.data();
        ops.src = r.src.data();
        ops.pattern = solid ? nullptr : r.pattern.data();
        ops.solid = solid_pixel;
        ops.count = n;
        k(index, ops);
      };
      run(fast, a);
      run(&rop3::GenericRow, b);
      EXPECT_EQ(a.dst, b.dst) << std::hex << GetParam() << " solid " << solid << " n " << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, FastPaths,
                         ::testing::Values(SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY,
                                           MERGECOPY, PATCOPY, PATINVERT, DSTINVERT, BLACKNESS,
                                           WHITENESS));

TEST(Rop3Kernels, ABackgroundMaskTakesTheGenericPathAndItsOwnOperation) {
  // A transparent hatch background: pattern-only codes leave the pixel, MERGECOPY gives the
  // source (measured with the oracle), and the masked-off pixels follow the code itself.
  const Pixel dst0 = 0x00AAAAAA, src = 0x00CCCCCC, pat = 0x00F0F0F0;
  const struct {
    Rop3 rop;
    Pixel background;
  } cases[] = {{PATCOPY, dst0}, {PATINVERT, dst0}, {MERGECOPY, src}, {DSTINVERT, ~dst0}};
  for (const auto& c : cases) {
    const std::uint8_t index = Rop3Index(c.rop);
    ASSERT_EQ(rop3::SelectKernel(index, false, true), &rop3::GenericRow);
    Pixel dst[2] = {dst0, dst0};
    const Pixel srcs[2] = {src, src};
    const Pixel pats[2] = {pat, pat};
    const std::uint8_t back[2] = {1, 0};
    rop3::RowOperands ops;
    ops.dst = dst;
    ops.src = srcs;
    ops.pattern = pats;
    ops.background = back;
    ops.count = 2;
    rop3::GenericRow(index, ops);
    EXPECT_EQ(dst[0], c.background) << std::hex << c.rop;
    EXPECT_EQ(dst[1], rop3::Evaluate(index, pat, src, dst0)) << std::hex << c.rop;
  }
}

TEST(Rop3Kernels, TransparentBackgroundOperationsIgnoreThePattern) {
  for (int index = 0; index < 256; ++index) {
    const std::uint8_t back = rop3::TransparentBackgroundIndex(index);
    EXPECT_EQ(back >> 4, back & 0x0F) << "index " << index;
    // An operation that does not read the pattern is the same on the background.
    if (!Rop3UsesPattern(Rop3(index) << 16)) {
      EXPECT_EQ(back, index);
    }
  }
}

// The operations that use the brush at two origins reduce to their own truth table when both
// patterns agree.
TEST(Rop3Evaluate, TwoPatternTablesAgreeWithTheCodeWhenThePatternsAgree) {
  std::mt19937 rng(13);
  int with_table = 0;
  for (int index = 0; index < 256; ++index) {
    const std::uint16_t table = rop3::TwoPatternTable(index);
    if (table == 0) continue;
    ++with_table;
    for (int i = 0; i < 8; ++i) {
      const Pixel p = rng(), s = rng(), d = rng();
      ASSERT_EQ(rop3::EvaluateTwoPatterns(table, p, p, s, d), TruthTable(index, p, s, d))
          << "index " << index;
    }
  }
  EXPECT_EQ(with_table, 21);
  EXPECT_EQ(rop3::TwoPatternTable(Rop3Index(MERGECOPY)), 0);
}

// The generic row kernel against the evaluator for every code, with and without a source and a
// row pattern.
TEST(Rop3Kernels, GenericRowFollowsTheEvaluatorForEveryCode) {
  std::mt19937 rng(17);
  Rows r = RandomRows(rng, 37);
  const Pixel solid = rng();
  for (int index = 0; index < 256; ++index) {
    for (const bool with_source : {true, false}) {
      for (const bool with_pattern : {true, false}) {
        std::vector<Pixel> dst = r.dst;
        rop3::RowOperands ops;
        ops.dst = dst.data();
        ops.src = with_source ? r.src.data() : nullptr;
        ops.pattern = with_pattern ? r.pattern.data() : nullptr;
        ops.solid = solid;
        ops.count = dst.size();
        rop3::GenericRow(index, ops);
        for (std::size_t i = 0; i < dst.size(); ++i) {
          const Pixel p = with_pattern ? r.pattern[i] : solid;
          const Pixel s = with_source ? r.src[i] : 0;
          ASSERT_EQ(dst[i], TruthTable(index, p, s, r.dst[i])) << "index " << index << " at " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace gdi
