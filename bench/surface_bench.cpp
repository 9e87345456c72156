// Banded copy-on-write on an 8000 x 8000 card (256 MB): the first small edit after a snapshot,
// a whole-card pass after a snapshot and the release of a large surface, each beside what one
// contiguous buffer costs for the same job (a fresh buffer plus memcpy of the whole card, as a
// surface that shares its pixels as one block must do; a delete[] of the same size on the
// calling thread), and pixels scattered over a window's rows after a snapshot beside a memcpy
// of those rows. Compare within one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "gdi/background_release.h"
#include "gdi/constants.h"
#include "gdi/dc.h"
#include "gdi/objects.h"

namespace {

constexpr std::int32_t kSide = 8000;
constexpr std::size_t kPixels = std::size_t(kSide) * kSide;
constexpr std::size_t kBytes = kPixels * sizeof(gdi::Pixel);

gdi::Surface Card() {
  gdi::Surface card(kSide, kSide);
  for (std::int32_t y = 0; y < kSide; ++y) {
    gdi::Pixel* row = card.MutableRow(y);
    for (std::int32_t x = 0; x < kSide; ++x) row[x] = gdi::Pixel(x * 2654435761u + y);
  }
  return card;
}

// A 20 x 20 stamp somewhere in the middle, as a click of a drawing tool makes.
void SmallEdit(gdi::Surface& card, int step) {
  gdi::DeviceContext dc(card);
  const std::int32_t at = 1000 + (step % 50) * 100;
  dc.FillRect({at, at, at + 20, at + 20}, gdi::SolidBrush(0x00336699));
}

// Snapshot (as Undo, Copy and the object editor's overview take one), then one small edit; the
// snapshot of the step before is let go of at the same time.
void BM_SnapshotThenSmallEdit(benchmark::State& state) {
  gdi::Surface card = Card();
  gdi::Surface snapshot;
  int step = 0;
  for (auto _ : state) {
    snapshot = card;
    SmallEdit(card, step++);
    benchmark::ClobberMemory();
  }
  snapshot = {};
  gdi::WaitForBackgroundReleases();
}
BENCHMARK(BM_SnapshotThenSmallEdit)->Unit(benchmark::kMillisecond);

// What a surface sharing its pixels as one block pays for the same step: a fresh 256 MB buffer
// and a copy of the whole card into it, then the old one freed.
void BM_WholeCopyThenSmallEdit(benchmark::State& state) {
  std::unique_ptr<gdi::Pixel[]> card(new gdi::Pixel[kPixels]);
  std::memset(card.get(), 0x5A, kBytes);
  for (auto _ : state) {
    std::unique_ptr<gdi::Pixel[]> own(new gdi::Pixel[kPixels]);
    std::memcpy(own.get(), card.get(), kBytes);
    own[std::size_t(kSide) * 1000 + 1000] = 0;
    card = std::move(own);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}
BENCHMARK(BM_WholeCopyThenSmallEdit)->Unit(benchmark::kMillisecond);

// A whole-card pass right after a snapshot: every band must be copied before it is written.
void BM_SnapshotThenWholeCardInvert(benchmark::State& state) {
  gdi::Surface card = Card();
  gdi::Surface snapshot;
  for (auto _ : state) {
    snapshot = card;
    gdi::DeviceContext dc(card);
    benchmark::DoNotOptimize(dc.PatBlt(0, 0, kSide, kSide, gdi::DSTINVERT));
    benchmark::ClobberMemory();
  }
  snapshot = {};
  gdi::WaitForBackgroundReleases();
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}
BENCHMARK(BM_SnapshotThenWholeCardInvert)->Unit(benchmark::kMillisecond);

// The same with one contiguous buffer: copy the whole card, then invert it in place.
void BM_WholeCopyThenInvert(benchmark::State& state) {
  std::unique_ptr<gdi::Pixel[]> card(new gdi::Pixel[kPixels]);
  std::memset(card.get(), 0x5A, kBytes);
  for (auto _ : state) {
    std::unique_ptr<gdi::Pixel[]> own(new gdi::Pixel[kPixels]);
    std::memcpy(own.get(), card.get(), kBytes);
    for (std::size_t i = 0; i < kPixels; ++i) own[i] = ~own[i];
    card = std::move(own);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}
BENCHMARK(BM_WholeCopyThenInvert)->Unit(benchmark::kMillisecond);

// A figure over the whole card right after a snapshot: its spans reach the bands one row at a
// time, so each band is copied when the figure first reaches it.
void BM_SnapshotThenWholeCardEllipse(benchmark::State& state) {
  gdi::Surface card = Card();
  gdi::Surface snapshot;
  gdi::DeviceContext dc(card);
  dc.SelectBrush(gdi::SolidBrush(0x00336699));
  for (auto _ : state) {
    snapshot = card;
    dc.Ellipse(0, 0, kSide, kSide);
    benchmark::ClobberMemory();
  }
  snapshot = {};
  gdi::WaitForBackgroundReleases();
}
BENCHMARK(BM_SnapshotThenWholeCardEllipse)->Unit(benchmark::kMillisecond);

// The same figure on a card that shares nothing, after a whole copy of the card into a fresh
// contiguous buffer (the copy a surface sharing its pixels as one block makes first).
void BM_WholeCopyThenEllipse(benchmark::State& state) {
  gdi::Surface card = Card();
  gdi::DeviceContext dc(card);
  dc.SelectBrush(gdi::SolidBrush(0x00336699));
  std::unique_ptr<gdi::Pixel[]> block(new gdi::Pixel[kPixels]);
  std::memset(block.get(), 0x5A, kBytes);
  for (auto _ : state) {
    std::unique_ptr<gdi::Pixel[]> own(new gdi::Pixel[kPixels]);
    std::memcpy(own.get(), block.get(), kBytes);
    block = std::move(own);
    dc.Ellipse(0, 0, kSide, kSide);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WholeCopyThenEllipse)->Unit(benchmark::kMillisecond);

// A whole-card pass on a card that shares nothing: banding must cost nothing here.
void BM_WholeCardInvert(benchmark::State& state) {
  gdi::Surface card = Card();
  gdi::DeviceContext dc(card);
  for (auto _ : state) {
    benchmark::DoNotOptimize(dc.PatBlt(0, 0, kSide, kSide, gdi::DSTINVERT));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}
BENCHMARK(BM_WholeCardInvert)->Unit(benchmark::kMillisecond);

void BM_MemcpyCard(benchmark::State& state) {
  std::vector<gdi::Pixel> from(kPixels, 1), to(kPixels, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}
BENCHMARK(BM_MemcpyCard)->Unit(benchmark::kMillisecond);

// The time the caller spends letting go of a card it drew on (the whole card touched).
void BM_ReleaseCard(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto card = std::make_unique<gdi::Surface>(kSide, kSide, 0x00123456);
    state.ResumeTiming();
    card.reset();
    state.PauseTiming();
    gdi::WaitForBackgroundReleases();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReleaseCard)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DeleteBuffer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<gdi::Pixel[]> card(new gdi::Pixel[kPixels]);
    std::memset(card.get(), 0x12, kBytes);
    state.ResumeTiming();
    card.reset();
  }
}
BENCHMARK(BM_DeleteBuffer)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// Thousands of pixels scattered over the rows a window shows (1280 x 960), right after a
// snapshot, as the sprays of the Effects menu set them: every band of those rows is copied
// once. Beside it, a memcpy of the same rows' bytes into a buffer already in memory, the bound
// for any copy of them.
constexpr std::int32_t kScreenWidth = 1280;
constexpr std::int32_t kScreenHeight = 960;
constexpr std::size_t kScreenRowBytes = std::size_t(kSide) * kScreenHeight * sizeof(gdi::Pixel);

void BM_SnapshotThenScreenOfPixels(benchmark::State& state) {
  gdi::Surface card = Card();
  std::vector<gdi::PixelPlacement> pixels;
  std::uint32_t seed = 1;
  for (int i = 0; i < 29997; ++i) {
    seed = seed * 1664525u + 1013904223u;
    pixels.push_back({std::int32_t((seed >> 8) % kScreenWidth),
                      std::int32_t((seed >> 4) % kScreenHeight), 0x00FFFFFF});
  }
  gdi::Surface snapshot;
  for (auto _ : state) {
    snapshot = card;
    gdi::DeviceContext(card).SetPixels(pixels);
    benchmark::ClobberMemory();
  }
  snapshot = {};
  gdi::WaitForBackgroundReleases();
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kScreenRowBytes));
}
BENCHMARK(BM_SnapshotThenScreenOfPixels)->Unit(benchmark::kMillisecond);

void BM_MemcpyScreenRows(benchmark::State& state) {
  std::vector<gdi::Pixel> from(kScreenRowBytes / sizeof(gdi::Pixel), 0x123456);
  std::vector<gdi::Pixel> to(from.size(), 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kScreenRowBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kScreenRowBytes));
}
BENCHMARK(BM_MemcpyScreenRows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
