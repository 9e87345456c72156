// Band copies made ahead of a copy of the surface: the copy that takes them holds exactly the
// surface's pixels and owns those bands, the surface then writes there without copying a band,
// and copies made of other pixels are never taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gdi/background_release.h"
#include "gdi/band_reserve.h"
#include "gdi/pixel_memory.h"
#include "gdi/ready_memory.h"
#include "surface_testing.h"

namespace gdi {
namespace {

using testing::BandCount;
using testing::FirstDifference;
using testing::Noise;
using testing::Unshared;

// 300 pixels wide: 128 rows a band, so 500 rows are three full bands and a short fourth one.
constexpr std::int32_t kWidth = 300;
constexpr std::int32_t kHeight = 500;
constexpr std::int32_t kBandRows = 128;

struct Rows {
  std::int32_t top, bottom;
};

std::string Name(const Rows& rows) {
  return std::to_string(rows.top) + ".." + std::to_string(rows.bottom);
}

// Whether the band holding row y lies within the rows, widened to the band edges.
bool InBandsOf(const Rows& rows, std::int32_t y) {
  return y / kBandRows >= rows.top / kBandRows && y / kBandRows <= (rows.bottom - 1) / kBandRows;
}

TEST(SpareBands, ACopyTakingThemOwnsTheirBandsAndTheSurfaceThenWritesInPlace) {
  // Whole bands, rows cutting bands, one row, the short last band, beyond the surface.
  for (const Rows rows :
       {Rows{0, kHeight}, Rows{130, 250}, Rows{0, 1}, Rows{400, 500}, Rows{-20, 900}}) {
    SCOPED_TRACE(Name(rows));
    Surface card = Noise(kWidth, kHeight, 7);
    // Another holder of the pixels, as the clipboard or an older snapshot is.
    const Surface other = card;
    const Surface before = Unshared(card);
    (void)card.TakeDirty();
    card.MarkDirty({3, 4, 5, 6});
    const std::uint64_t stamp = card.ContentStamp();

    card.UnshareRows(rows.top, rows.bottom);
    SpareBands spare = card.CopyBands(rows.top, rows.bottom);
    EXPECT_EQ(card.ContentStamp(), stamp);
    EXPECT_EQ(card.dirty(), (Rect{3, 4, 5, 6}));
    EXPECT_EQ(spare.stamp(), stamp);
    EXPECT_EQ(spare.top(), std::max(0, rows.top) / kBandRows * kBandRows);

    const Surface snapshot = card.CopyTakingSpare(std::move(spare));
    EXPECT_EQ(FirstDifference(before, snapshot), "");
    EXPECT_EQ(snapshot.ContentStamp(), stamp);
    std::vector<const Pixel*> card_rows;
    for (std::int32_t y = 0; y < kHeight; ++y) {
      card_rows.push_back(card.Row(y));
      ASSERT_EQ(card.SharesRowWith(snapshot, y), !InBandsOf(rows, y)) << "row " << y;
      ASSERT_EQ(card.SharesRowWith(other, y), !InBandsOf(rows, y)) << "row " << y;
    }

    // Every row written: those of the spare's bands stay where they are, the others are copied.
    for (std::int32_t y = 0; y < kHeight; ++y) card.Set(y % kWidth, y, 0x123456);
    for (std::int32_t y = 0; y < kHeight; ++y)
      ASSERT_EQ(card.Row(y) == card_rows[std::size_t(y)], InBandsOf(rows, y)) << "row " << y;
    EXPECT_EQ(FirstDifference(before, snapshot), "");
    EXPECT_EQ(FirstDifference(before, other), "");
    EXPECT_NE(card.ContentStamp(), stamp);
  }
}

TEST(SpareBands, OnlyASpareOfTheSamePixelsIsTaken) {
  struct Case {
    const char* name;
    bool taken;
    // Between the copy of the bands and the copy of the surface.
    void (*between)(Surface& card, SpareBands& spare);
  };
  const Case cases[] = {
      {"nothing", true, [](Surface&, SpareBands&) {}},
      // Outside the spare's rows: its rows still match, but the content is another.
      {"a pixel written below", false, [](Surface& card, SpareBands&) { card.Set(1, 450, 0); }},
      {"a pixel written inside", false, [](Surface& card, SpareBands&) { card.Set(1, 10, 0); }},
      {"a write that changes nothing", false,
       [](Surface& card, SpareBands&) { (void)card.MutableRow(10); }},
      {"new pixels", false, [](Surface& card, SpareBands&) { card = Noise(kWidth, kHeight, 8); }},
      {"the same pixels again", false, [](Surface& card, SpareBands&) { card = Unshared(card); }},
      {"an equal copy's spare", true,
       [](Surface& card, SpareBands& spare) {
         const Surface copy = card;
         spare = copy.CopyBands(0, 200);
       }},
      {"another size's spare", false,
       [](Surface& card, SpareBands& spare) {
         const Surface taller = Noise(kWidth, kHeight + 1, 7);
         spare = taller.CopyBands(0, 200);
         (void)card;
       }},
      {"no spare", false, [](Surface&, SpareBands& spare) { spare = SpareBands(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface card = Noise(kWidth, kHeight, 7);
    SpareBands spare = card.CopyBands(0, 200);
    c.between(card, spare);
    const Surface expected = Unshared(card);

    const Surface snapshot = card.CopyTakingSpare(std::move(spare));
    EXPECT_EQ(FirstDifference(expected, snapshot), "");
    EXPECT_EQ(snapshot.ContentStamp(), card.ContentStamp());
    EXPECT_EQ(snapshot.SharedBandsWith(card), c.taken ? BandCount(card) - 2 : BandCount(card));
  }
}

// Rows shared with a copy about to go need no copy of their own where that copy is their only
// other holder through one band table: once it goes, which takes no background thread, the
// surface writes them in place. Any other holder, or sharing band by band, copies them as
// UnshareRows does.
TEST(SpareBands, RowsSharedOnlyWithACopyAboutToGoAreLeftAlone) {
  struct Case {
    const char* name;
    void (*make)(const Surface& card, Surface& going, Surface& other);
    bool copied;
  };
  const Case cases[] = {
      {"the copy alone", [](const Surface& card, Surface& going, Surface&) { going = card; },
       false},
      {"the copy and another",
       [](const Surface& card, Surface& going, Surface& other) {
         going = card;
         other = card;
       },
       true},
      // The copy's own table, as a copy written once has: its bands may go later, elsewhere.
      {"the copy band by band",
       [](const Surface& card, Surface& going, Surface&) {
         going = card;
         going.Set(0, kHeight - 1, 0);
       },
       true},
      {"nobody", [](const Surface&, Surface& going, Surface&) { going = Noise(kWidth, 9, 2); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface card = Noise(kWidth, kHeight, 7);
    const Surface before = Unshared(card);
    Surface going;
    Surface other;
    c.make(card, going, other);
    const Pixel* first = card.Row(0);
    const std::uint64_t stamp = card.ContentStamp();

    card.UnshareRowsBeyond(0, 200, going);
    EXPECT_EQ(card.Row(0) != first, c.copied);
    EXPECT_EQ(card.ContentStamp(), stamp);
    going = Surface();
    const Pixel* settled = card.Row(0);
    card.Set(5, 0, 0x123456);
    EXPECT_EQ(card.Row(0), settled);
    EXPECT_EQ(FirstDifference(before, other.empty() ? before : other), "");
  }
}

// Made ahead, while nothing waits for them, the copies take memory already present where the
// band reserve has free pieces, and otherwise memory of exactly their size: no new chunk of the
// reserve, which would round them up to whole chunks and have the reserve fill itself up again
// beside them, and none of the memory readied for a change, which is the change's. The pixels
// are the surface's all the same.
TEST(SpareBands, TheirMemoryIsPresentAlreadyOrExactlyTheirSize) {
  // 2000 pixels wide: 32 rows a band of 256,000 bytes; 960 rows hold 7.7 MB.
  constexpr std::int32_t kWide = 2000;
  constexpr std::int32_t kRows = 960;
  constexpr std::size_t kSpareBands = kRows / 32;
  struct Case {
    const char* name;
    std::size_t readied;  // memory readied for a change before the copy
    bool warm_reserve;    // the reserve filled up with free pieces before the copy
  };
  const Case cases[] = {
      {"nothing readied", 0, false},
      {"memory readied", std::size_t{64} << 20, false},
      {"free pieces in the reserve", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Uninitialised: a surface made filled asks the reserve to fill up.
    std::optional<Surface> made = Surface::Uninitialized(kWide, 1200);
    ASSERT_TRUE(made.has_value());
    Surface card = *std::move(made);
    for (std::int32_t y = 0; y < card.height(); ++y)
      std::fill_n(card.MutableRow(y), kWide, Pixel(0x010203u * std::uint32_t(y % 77)));
    WaitForWarmBandReserve();
    ReleaseFreeBandChunks();
    ASSERT_EQ(CurrentBandReserve().chunk_bytes, 0u);
    if (c.warm_reserve) {
      WarmBandReserve();
      WaitForWarmBandReserve();
    }
    const BandReserveState reserve = CurrentBandReserve();
    ReleaseReadyMemory();
    WaitForBackgroundReleases();
    ReadyLargeMemory(c.readied);
    const std::size_t ready = ReadyMemoryBytes();

    SpareBands spare = card.CopyBands(0, kRows);
    WaitForWarmBandReserve();
    EXPECT_EQ(CurrentBandReserve().chunk_bytes, reserve.chunk_bytes);
    const std::size_t pieces = std::min(kSpareBands, reserve.free_bytes / kBandPieceBytes);
    EXPECT_EQ(CurrentBandReserve().free_bytes, reserve.free_bytes - pieces * kBandPieceBytes);
    EXPECT_EQ(ReadyMemoryBytes(), ready);
    // Nor does the snapshot that takes them have an empty reserve fill up: nothing writes it,
    // and the card writes the spare's rows in place. One chunk at most, for bands at the spare's
    // edge. (A reserve asked to fill up before fills up again to what it was asked.)
    const Surface snapshot = card.CopyTakingSpare(std::move(spare));
    WaitForWarmBandReserve();
    if (!c.warm_reserve) {
      EXPECT_LE(CurrentBandReserve().chunk_bytes, kHugePageBytes);
    }
    EXPECT_EQ(FirstDifference(card, snapshot), "");
    EXPECT_EQ(snapshot.SharedBandsWith(card), BandCount(card) - kSpareBands);
    ReleaseReadyMemory();
    WaitForBackgroundReleases();
  }
}

TEST(SpareBands, SurfacesWithoutPixels) {
  for (const Rows size : {Rows{0, 0}, Rows{0, 10}, Rows{10, 0}}) {
    const Surface empty(size.top, size.bottom);
    SpareBands spare = empty.CopyBands(0, 10);
    EXPECT_TRUE(spare.empty());
    const Surface copy = empty.CopyTakingSpare(std::move(spare));
    EXPECT_EQ(copy.width(), size.top);
    EXPECT_EQ(copy.height(), size.bottom);
  }
}

}  // namespace
}  // namespace gdi
