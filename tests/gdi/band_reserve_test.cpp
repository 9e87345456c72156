// The reserve of warm band memory: a piece handed back still holds the pixels of the surface
// that had it, so every write that takes one must leave no old byte of it readable; the reserve
// stays within its cap however many copies are made, and every piece comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gdi/background_release.h"
#include "gdi/band_reserve.h"
#include "gdi/constants.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "surface_testing.h"

namespace gdi {
namespace {

using testing::BandCount;
using testing::FirstDifference;
using testing::Noise;
using testing::Unshared;

// 1000 pixels wide: a band is 64 rows of 256,000 bytes, one piece each; five bands.
constexpr std::int32_t kWidth = 1000;
constexpr std::int32_t kHeight = 300;
constexpr std::size_t kAllPieces = kBandReserveCapBytes / kBandPieceBytes;
// What a piece holds when it comes back in these tests: no pixel of the surfaces below.
constexpr Pixel kPoison = 0xFFDEAD01;

// Holds every piece the reserve has or may cut, so that the next taker gets exactly the pieces
// handed back through it.
class AllPiecesHeld {
 public:
  AllPiecesHeld() {
    WaitForWarmBandReserve();
    (void)TakeBandPieces(kAllPieces, pieces_);
  }
  ~AllPiecesHeld() {
    for (void* piece : pieces_) ReturnBandPiece(piece);
  }
  // Hands back `count` pieces filled with kPoison.
  void ReturnPoisoned(std::size_t count) {
    for (std::size_t i = 0; i < count && !pieces_.empty(); ++i) {
      std::fill_n(static_cast<Pixel*>(pieces_.back()), kBandPieceBytes / sizeof(Pixel), kPoison);
      ReturnBandPiece(pieces_.back());
      pieces_.pop_back();
    }
  }

 private:
  std::vector<void*> pieces_;
};

struct ReuseCase {
  const char* name;
  std::function<void(Surface&)> edit;
  std::size_t bands_copied;  // out of five
};

class ReusedPiece : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(ReusedPiece, ShowsNoneOfItsOldPixels) {
  const ReuseCase& c = GetParam();
  Surface live = Noise(kWidth, kHeight, 21);
  ASSERT_EQ(BandCount(live), 5u);
  const Surface original = Unshared(live);
  Surface expected = Unshared(live);
  c.edit(expected);
  const Surface snapshot = live;

  AllPiecesHeld held;
  ASSERT_EQ(CurrentBandReserve().free_bytes, 0u);
  ASSERT_EQ(CurrentBandReserve().chunk_bytes, kBandReserveCapBytes);
  held.ReturnPoisoned(5);
  c.edit(live);
  // The bands copied went into the poisoned pieces, not into memory of their own.
  EXPECT_EQ(CurrentBandReserve().free_bytes, (5 - c.bands_copied) * kBandPieceBytes);
  EXPECT_EQ(FirstDifference(live, expected), "");
  EXPECT_EQ(FirstDifference(snapshot, original), "");
}

INSTANTIATE_TEST_SUITE_P(
    BandReserve, ReusedPiece,
    ::testing::Values(
        ReuseCase{"OnePixel", [](Surface& s) { s.Set(3, 130, 0x00ABCDEF); }, 1},
        ReuseCase{"RowsPrepared",
                  [](Surface& s) {
                    s.PrepareRows(100, 200);
                    for (std::int32_t y = 100; y < 200; ++y) s.MutableRow(y)[y] = 0;
                  },
                  3},
        ReuseCase{"WholeFill", [](Surface& s) { s.Fill(0x00FF00FF); }, 5},
        ReuseCase{"PassReadingTheOldRows",
                  [](Surface& s) {
                    PendingBands pending = s.PrepareRowsInTurn(0, kHeight, OldRows::kRead);
                    for (std::int32_t y = 0; y < kHeight; ++y) {
                      pending.Ready(y);
                      Pixel* row = s.MutableRow(y);
                      for (std::int32_t x = 0; x < kWidth; x += 7) row[x] ^= 0x00FFFFFF;
                    }
                  },
                  5},
        // Rows 30 to 63 are overwritten, rows 0 to 29 of their band must keep their pixels.
        ReuseCase{"PassOverwritingAllButTheTop",
                  [](Surface& s) {
                    PendingBands pending = s.PrepareRowsInTurn(30, kHeight, OldRows::kOverwritten);
                    for (std::int32_t y = 30; y < kHeight; ++y) {
                      pending.Ready(y);
                      std::fill_n(s.MutableRow(y), kWidth, Pixel(y));
                    }
                  },
                  5},
        ReuseCase{"ScatteredPixels",
                  [](Surface& s) {
                    std::mt19937 rng(3);
                    std::vector<PixelPlacement> pixels;
                    for (int i = 0; i < 3000; ++i)
                      pixels.push_back({std::int32_t(rng() % kWidth), std::int32_t(rng() % 200),
                                        ColorRef(rng() & 0x00FFFFFF)});
                    DeviceContext(s).SetPixels(pixels);
                  },
                  4},
        ReuseCase{
            "WholeCardInvert",
            [](Surface& s) { (void)DeviceContext(s).PatBlt(0, 0, kWidth, kHeight, DSTINVERT); },
            5}),
    [](const ::testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.name); });

// Rows prepared in one go for more bands than the caches hold are copied around the caches:
// the copy holds every pixel, whether its bands sit in pieces of the reserve (4096 wide) or,
// wider than a piece, one row a band in a block where most of them start off the 16-byte grid
// and end in a pixel or three beyond it (70001 and 70003 wide).
TEST(BandReserve, LargeCopiesGiveEveryPixel) {
  struct Case {
    std::int32_t width, height;
  };
  for (const Case c : {Case{4096, 300}, Case{70001, 20}, Case{70003, 19}}) {
    SCOPED_TRACE(c.width);
    Surface live = Noise(c.width, c.height, 7);
    const Surface original = Unshared(live);
    const Surface snapshot = live;
    live.PrepareRows(0, c.height);
    EXPECT_EQ(live.SharedBandsWith(snapshot), 0u);
    EXPECT_EQ(FirstDifference(live, original), "");
    live.Set(c.width - 1, c.height - 1, 0);
    EXPECT_EQ(FirstDifference(snapshot, original), "");
  }
}

// Snapshot after snapshot of a card, each followed by a write into every band, copies far more
// than the cap: the reserve never holds more than the cap, every snapshot keeps its pixels, and
// once all are gone every piece is back and can be returned to the system.
TEST(BandReserve, StaysWithinItsCapAndGetsEveryPieceBack) {
  constexpr std::int32_t kSide = 4096;
  constexpr std::int32_t kRows = 1024;  // 64 bands of 256 KiB: 16 MiB copied a round
  constexpr int kRounds = 6;
  auto live = std::make_unique<Surface>(kSide, kRows, 0x00102030);
  std::vector<Surface> snapshots;
  for (int round = 0; round < kRounds; ++round) {
    snapshots.push_back(*live);
    for (std::int32_t y = 0; y < kRows; y += 16) live->Set(round, y, Pixel(round + 1));
    EXPECT_LE(CurrentBandReserve().chunk_bytes, kBandReserveCapBytes);
  }
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    for (std::int32_t y = 0; y < kRows; y += 16) {
      for (int x = 0; x < kRounds; ++x)
        ASSERT_EQ(snapshots[round].At(x, y), x < round ? Pixel(x + 1) : 0x00102030u) << y;
    }
  }
  snapshots.clear();
  live.reset();
  WaitForBackgroundReleases();
  WaitForWarmBandReserve();
  const BandReserveState state = CurrentBandReserve();
  EXPECT_GT(state.chunk_bytes, 0u);
  EXPECT_EQ(state.free_bytes, state.chunk_bytes);
  ReleaseFreeBandChunks();
  EXPECT_EQ(CurrentBandReserve().chunk_bytes, 0u);
}

// A large surface gets the reserve filled ahead, at least to its target. Then neither a copy of
// a whole card too large for the reserve nor a copy of a surface of small bands takes from it:
// they would waste it.
TEST(BandReserve, IsFilledAheadAndKeptForSmallCopies) {
  const Surface big(4096, 2304);  // 36 MiB, more than the reserve fills up to
  WaitForWarmBandReserve();
  const std::size_t free = CurrentBandReserve().free_bytes;
  EXPECT_GE(free, kBandReserveTargetBytes);

  Surface whole = big;
  (void)DeviceContext(whole).PatBlt(0, 0, whole.width(), whole.height(), DSTINVERT);
  EXPECT_EQ(whole.SharedBandsWith(big), 0u);
  Surface small(100, 100);
  const Surface small_snapshot = small;
  small.Set(0, 0, 0);
  EXPECT_FALSE(small.SharesPixelsWith(small_snapshot));
  EXPECT_EQ(CurrentBandReserve().free_bytes, free);
}

// A program whose surfaces are small keeps only what their copies take, not the memory that
// the copies of a large card want.
TEST(BandReserve, StaysSmallForSmallSurfaces) {
  WaitForBackgroundReleases();
  WaitForWarmBandReserve();
  ReleaseFreeBandChunks();
  ASSERT_EQ(CurrentBandReserve().chunk_bytes, 0u);
  Surface live = Noise(kWidth, kHeight, 8);
  const Surface snapshot = live;
  live.Set(0, 0, 0);
  live.Set(0, 100, 0);
  WaitForWarmBandReserve();
  EXPECT_GT(CurrentBandReserve().chunk_bytes, 0u);
  EXPECT_LE(CurrentBandReserve().chunk_bytes, std::size_t{4} << 20);  // two chunks
}

}  // namespace
}  // namespace gdi
