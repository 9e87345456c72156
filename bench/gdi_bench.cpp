// Block transfers, fills and figures of the raster core on large surfaces, side by side with
// memcpy and memset of the same bytes and with pixman's blt, fill and SRC composite. Compare
// the rates within one run: a fast path should stay within 1.5 times its bound.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/constants.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/rop3.h"

namespace {

constexpr std::int32_t kSide = 4096;
constexpr std::int32_t kBox = 4000;
constexpr std::size_t kBytes = std::size_t(kSide) * kSide * sizeof(gdi::Pixel);

gdi::Surface MakeSurface(std::uint32_t seed) {
  gdi::Surface s(kSide, kSide);
  for (std::int32_t y = 0; y < kSide; ++y) {
    gdi::Pixel* p = s.MutableRow(y);
    for (std::size_t x = 0; x < std::size_t(kSide); ++x)
      p[x] = ((std::size_t(y) * kSide + x) * 2654435761u) ^ seed;
  }
  return s;
}

// The peers work on one contiguous block of the same pixels.
std::vector<gdi::Pixel> MakeBlock(std::uint32_t seed) {
  std::vector<gdi::Pixel> p(std::size_t(kSide) * kSide);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = gdi::Pixel(i * 2654435761u) ^ seed;
  return p;
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Memcpy(benchmark::State& state) {
  const std::vector<gdi::Pixel> src = MakeBlock(1);
  std::vector<gdi::Pixel> dst = MakeBlock(2);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kBytes);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kBytes);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_Memset(benchmark::State& state) {
  std::vector<gdi::Pixel> dst = MakeBlock(2);
  for (auto _ : state) {
    std::memset(dst.data(), 0x5A, kBytes);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kBytes);
}
BENCHMARK(BM_Memset)->Unit(benchmark::kMillisecond);

// One full-surface transfer per iteration: BitBlt from a second surface for codes that read a
// source, PatBlt for the others, with a solid brush as the pattern.
void BM_Rop3(benchmark::State& state) {
  const auto rop = static_cast<gdi::Rop3>(state.range(0));
  const bool fast = state.range(1) != 0;
  gdi::rop3::SetFastPathsEnabled(fast);
  const gdi::Surface src = MakeSurface(1);
  gdi::Surface dst = MakeSurface(2);
  gdi::DeviceContext dc(dst);
  dc.SelectBrush(gdi::SolidBrush(0x00C08040));
  for (auto _ : state) {
    const bool ok = gdi::Rop3UsesSource(rop) ? dc.BitBlt(0, 0, kSide, kSide, &src, 0, 0, rop)
                                             : dc.PatBlt(0, 0, kSide, kSide, rop);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  gdi::rop3::SetFastPathsEnabled(true);
  SetBytes(state, kBytes);
}

void Rop3Codes(benchmark::internal::Benchmark* b) {
  for (gdi::Rop3 rop : {gdi::SRCCOPY, gdi::SRCAND, gdi::SRCPAINT, gdi::SRCINVERT,
                        gdi::NOTSRCCOPY, gdi::MERGECOPY, gdi::PATCOPY, gdi::PATINVERT,
                        gdi::DSTINVERT, gdi::BLACKNESS, gdi::WHITENESS})
    b->Args({static_cast<std::int64_t>(rop), 1});
  // The generic evaluator on two codes, for scale.
  b->Args({static_cast<std::int64_t>(gdi::SRCAND), 0});
  b->Args({static_cast<std::int64_t>(gdi::MERGECOPY), 0});
}
BENCHMARK(BM_Rop3)->Apply(Rop3Codes)->ArgNames({"rop", "fast"})->Unit(benchmark::kMillisecond);

// A MERGECOPY with a hatch brush: the row pattern path.
void BM_MergeCopyHatch(benchmark::State& state) {
  const gdi::Surface src = MakeSurface(1);
  gdi::Surface dst = MakeSurface(2);
  gdi::DeviceContext dc(dst);
  dc.SelectBrush(gdi::HatchBrush(gdi::HS_DIAGCROSS, 0x000000FF));
  for (auto _ : state) {
    benchmark::DoNotOptimize(dc.BitBlt(0, 0, kSide, kSide, &src, 0, 0, gdi::MERGECOPY));
    benchmark::ClobberMemory();
  }
  SetBytes(state, kBytes);
}
BENCHMARK(BM_MergeCopyHatch)->Unit(benchmark::kMillisecond);

// memset of the 4000 x 4000 box inside the surface, the bound for the filled figures.
void BM_MemsetBox(benchmark::State& state) {
  std::vector<gdi::Pixel> dst = MakeBlock(2);
  for (auto _ : state) {
    gdi::Pixel* p = dst.data();
    for (std::int32_t y = 0; y < kBox; ++y)
      std::memset(p + std::size_t(y) * kSide, 0x5A, kBox * sizeof(gdi::Pixel));
    benchmark::ClobberMemory();
  }
  SetBytes(state, std::size_t(kBox) * kBox * sizeof(gdi::Pixel));
}
BENCHMARK(BM_MemsetBox)->Unit(benchmark::kMillisecond);

void BM_FillRectBox(benchmark::State& state) {
  gdi::Surface dst = MakeSurface(2);
  gdi::DeviceContext dc(dst);
  const gdi::Brush brush = gdi::SolidBrush(0x00336699);
  for (auto _ : state) {
    dc.FillRect({0, 0, kBox, kBox}, brush);
    benchmark::ClobberMemory();
  }
  SetBytes(state, std::size_t(kBox) * kBox * sizeof(gdi::Pixel));
}
BENCHMARK(BM_FillRectBox)->Unit(benchmark::kMillisecond);

void BM_RectangleBox(benchmark::State& state) {
  gdi::Surface dst = MakeSurface(2);
  gdi::DeviceContext dc(dst);
  dc.SelectBrush(gdi::SolidBrush(0x00336699));
  for (auto _ : state) {
    dc.Rectangle(0, 0, kBox, kBox);
    benchmark::ClobberMemory();
  }
  SetBytes(state, std::size_t(kBox) * kBox * sizeof(gdi::Pixel));
}
BENCHMARK(BM_RectangleBox)->Unit(benchmark::kMillisecond);

void BM_EllipseBox(benchmark::State& state) {
  gdi::Surface dst = MakeSurface(2);
  gdi::DeviceContext dc(dst);
  dc.SelectBrush(gdi::SolidBrush(0x00336699));
  for (auto _ : state) {
    dc.Ellipse(0, 0, kBox, kBox);
    benchmark::ClobberMemory();
  }
  SetBytes(state, std::size_t(kBox) * kBox * sizeof(gdi::Pixel));
}
BENCHMARK(BM_EllipseBox)->Unit(benchmark::kMillisecond);

// pixman on the same pixels: blt and fill on raw 32-bit rows, and a SRC composite.
void BM_PixmanBlt(benchmark::State& state) {
  std::vector<gdi::Pixel> src = MakeBlock(1);
  std::vector<gdi::Pixel> dst = MakeBlock(2);
  const int stride = kSide;  // in uint32_t units
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixman_blt(src.data(), dst.data(),
                                        stride, stride, 32, 32, 0, 0, 0, 0, kSide, kSide));
    benchmark::ClobberMemory();
  }
  SetBytes(state, kBytes);
}
BENCHMARK(BM_PixmanBlt)->Unit(benchmark::kMillisecond);

void BM_PixmanFill(benchmark::State& state) {
  std::vector<gdi::Pixel> dst = MakeBlock(2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixman_fill(dst.data(), kSide, 32, 0, 0, kSide, kSide, 0x00336699));
    benchmark::ClobberMemory();
  }
  SetBytes(state, kBytes);
}
BENCHMARK(BM_PixmanFill)->Unit(benchmark::kMillisecond);

void BM_PixmanFillBox(benchmark::State& state) {
  std::vector<gdi::Pixel> dst = MakeBlock(2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixman_fill(dst.data(), kSide, 32, 0, 0, kBox, kBox, 0x00336699));
    benchmark::ClobberMemory();
  }
  SetBytes(state, std::size_t(kBox) * kBox * sizeof(gdi::Pixel));
}
BENCHMARK(BM_PixmanFillBox)->Unit(benchmark::kMillisecond);

void BM_PixmanCompositeSrc(benchmark::State& state) {
  std::vector<gdi::Pixel> src = MakeBlock(1);
  std::vector<gdi::Pixel> dst = MakeBlock(2);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSide, kSide, src.data(),
                                               kSide * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSide, kSide, dst.data(),
                                               kSide * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kSide, kSide);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  SetBytes(state, kBytes);
}
BENCHMARK(BM_PixmanCompositeSrc)->Unit(benchmark::kMillisecond);

// Outlines only (no brush) with a pen of width range(0) on a box of range(1): the wide pen's
// cost should grow with the outline's length and stay within a few times the 1-pixel pen's.
void Outline(benchmark::State& state, bool round_rect) {
  // Every page touched before the clock runs, so that neither pen's first pass pays the faults.
  gdi::Surface dst = MakeSurface(2);
  gdi::DeviceContext dc(dst);
  gdi::Brush null_brush;
  null_brush.style = gdi::BS_NULL;
  dc.SelectBrush(null_brush);
  gdi::Pen pen;
  pen.width = static_cast<std::int32_t>(state.range(0));
  dc.SelectPen(pen);
  dc.SetROP2(gdi::R2_NOT);
  const auto box = static_cast<std::int32_t>(state.range(1));
  for (auto _ : state) {
    if (round_rect)
      dc.RoundRect(40, 40, 40 + box, 40 + box, box / 4, box / 4);
    else
      dc.Ellipse(40, 40, 40 + box, 40 + box);
    benchmark::ClobberMemory();
  }
}
void BM_EllipseOutline(benchmark::State& state) {
  Outline(state, false);
}
void BM_RoundRectOutline(benchmark::State& state) {
  Outline(state, true);
}
BENCHMARK(BM_EllipseOutline)
    ->ArgsProduct({{1, 9}, {1000, 4000}})
    ->ArgNames({"pen", "box"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundRectOutline)
    ->ArgsProduct({{1, 9}, {1000, 4000}})
    ->ArgNames({"pen", "box"})
    ->Unit(benchmark::kMicrosecond);

// Hatch brushes over the whole surface: PatBlt for pattern-only codes, BitBlt for codes that read
// a source; range(1) 1 for TRANSPARENT mode, range(2) 0 for the generic evaluator over whole
// rows (what every transparent hatch took before it had fast paths).
void BM_HatchBlt(benchmark::State& state) {
  const auto rop = static_cast<gdi::Rop3>(state.range(0));
  gdi::rop3::SetFastPathsEnabled(state.range(2) != 0);
  const gdi::Surface src = MakeSurface(1);
  gdi::Surface dst = MakeSurface(2);
  gdi::DeviceContext dc(dst);
  dc.SelectBrush(gdi::HatchBrush(gdi::HS_DIAGCROSS, 0x000000FF));
  dc.SetBkMode(state.range(1) != 0 ? gdi::TRANSPARENT : gdi::OPAQUE);
  for (auto _ : state) {
    const bool ok = gdi::Rop3UsesSource(rop) ? dc.BitBlt(0, 0, kSide, kSide, &src, 0, 0, rop)
                                             : dc.PatBlt(0, 0, kSide, kSide, rop);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  gdi::rop3::SetFastPathsEnabled(true);
  SetBytes(state, kBytes);
}
void HatchCodes(benchmark::internal::Benchmark* b) {
  for (gdi::Rop3 rop : {gdi::PATCOPY, gdi::PATINVERT, gdi::MERGECOPY, gdi::Rop3(0x00B8074A)})
    for (int transparent : {1, 0})
      for (int fast : {1, 0}) b->Args({static_cast<std::int64_t>(rop), transparent, fast});
}
BENCHMARK(BM_HatchBlt)
    ->Apply(HatchCodes)
    ->ArgNames({"rop", "transparent", "fast"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
