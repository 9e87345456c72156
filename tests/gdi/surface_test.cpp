// Banded copy-on-write: a copy shares every band, a write gives the writer its own copy of the
// bands it lands in and nothing else, and no write through one surface shows in another.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "gdi/background_release.h"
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

// 1000 pixels wide: 64 rows a band, so 300 rows are four full bands and a short fifth one.
constexpr std::int32_t kWidth = 1000;
constexpr std::int32_t kHeight = 300;

struct EditCase {
  const char* name;
  std::function<void(Surface&)> edit;
  std::size_t bands_copied;  // out of five
};

class BandedEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(BandedEdit, LeavesTheSnapshotIntactAndCopiesOnlyTheBandsWritten) {
  const EditCase& c = GetParam();
  Surface live = Noise(kWidth, kHeight, 5);
  ASSERT_EQ(live.band_shift(), 6);
  ASSERT_EQ(BandCount(live), 5u);
  const Surface original = Unshared(live);
  const Surface snapshot = live;
  ASSERT_TRUE(snapshot.SharesPixelsWith(live));

  Surface expected = Unshared(live);
  c.edit(expected);
  c.edit(live);

  EXPECT_EQ(FirstDifference(snapshot, original), "") << "the snapshot changed";
  EXPECT_EQ(FirstDifference(live, expected), "") << "the edit went wrong on a shared surface";
  EXPECT_EQ(live.SharedBandsWith(snapshot), 5u - c.bands_copied);
}

void FillRows(Surface& s, std::int32_t top, std::int32_t bottom) {
  DeviceContext dc(s);
  dc.FillRect({10, top, 700, bottom}, SolidBrush(0x00123456));
}

INSTANTIATE_TEST_SUITE_P(
    Surface, BandedEdit,
    ::testing::Values(
        EditCase{"OnePixel", [](Surface& s) { s.Set(3, 130, 0x00ABCDEF); }, 1},
        EditCase{"OneBandFill", [](Surface& s) { FillRows(s, 64, 128); }, 1},
        EditCase{"LastShortBand", [](Surface& s) { FillRows(s, 290, 300); }, 1},
        EditCase{"AcrossTwoBands", [](Surface& s) { FillRows(s, 60, 70); }, 2},
        EditCase{"LineAcrossThreeBands",
                 [](Surface& s) {
                   DeviceContext dc(s);
                   dc.MoveTo(0, 20);
                   (void)dc.LineTo(900, 150);
                 },
                 3},
        // A move inside the surface reads the bands it writes: the rows read must be the old ones.
        EditCase{"ScrollDown",
                 [](Surface& s) {
                   DeviceContext dc(s);
                   (void)dc.BitBlt(0, 40, kWidth, 200, &s, 0, 0, SRCCOPY);
                 },
                 4},
        EditCase{"StretchOntoItself",
                 [](Surface& s) {
                   DeviceContext dc(s);
                   (void)dc.StretchBlt(0, 0, kWidth, kHeight, &s, 100, 50, 400, 100, SRCCOPY);
                 },
                 5},
        EditCase{"WholeCardInvert",
                 [](Surface& s) {
                   DeviceContext dc(s);
                   (void)dc.PatBlt(0, 0, kWidth, kHeight, DSTINVERT);
                 },
                 5},
        EditCase{"WholeCardFill", [](Surface& s) { s.Fill(0x00FF00FF); }, 5},
        EditCase{"PreparedThenWritten",
                 [](Surface& s) {
                   s.PrepareRows(100, 200);
                   for (std::int32_t y = 100; y < 200; ++y) s.MutableRow(y)[y] = 0;
                 },
                 3}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Three surfaces on one set of bands: a write through the middle one changes neither of the
// others, which go on sharing everything with each other.
TEST(SurfaceSharing, WriteThroughOneOfThreeCopies) {
  const Surface first = Noise(kWidth, kHeight, 9);
  Surface second = first;
  const Surface third = second;
  const Surface original = Unshared(first);
  for (std::int32_t y = 0; y < kHeight; y += 50) second.Set(y, y, 0x00000001);
  EXPECT_EQ(FirstDifference(first, original), "");
  EXPECT_EQ(FirstDifference(third, original), "");
  EXPECT_TRUE(first.SharesPixelsWith(third));
  EXPECT_FALSE(second.SharesPixelsWith(first));
  EXPECT_EQ(second.At(50, 50), 0x00000001u);
}

// Letting go of a surface whose bands were partly replaced by copies frees those bands' pages
// inside a block that still holds live bands: the live bands next to them keep their pixels.
// 8000 pixels wide, a band is 8 rows of 256,000 bytes, which is not a whole number of pages.
TEST(SurfaceSharing, DroppingASnapshotKeepsTheNeighbouringBandsOfItsBlock) {
  for (const std::int32_t height : {80, 160}) {  // released at once, and on the background thread
    SCOPED_TRACE(height);
    Surface live = Noise(8000, height, 3);
    ASSERT_EQ(live.band_shift(), 3);
    const Surface original = Unshared(live);
    auto snapshot = std::make_unique<Surface>(live);
    for (std::int32_t y = 0; y < height; y += 16) live.Set(7999, y, 0);  // every other band
    snapshot.reset();
    WaitForBackgroundReleases();
    Surface expected = Unshared(original);
    for (std::int32_t y = 0; y < height; y += 16) expected.Set(7999, y, 0);
    EXPECT_EQ(FirstDifference(live, expected), "");
  }
}

TEST(SurfaceSharing, ALargeSurfaceLetGoOfLeavesItsCopyIntact) {
  auto big = std::make_unique<Surface>(Noise(2000, 1000, 4));
  const Surface copy = *big;
  const Surface original = Unshared(copy);
  big->Set(0, 0, 1);
  big.reset();
  WaitForBackgroundReleases();
  EXPECT_EQ(FirstDifference(copy, original), "");
}

// Copies read on other threads while the original is written and let go of: every copy keeps
// the pixels it was taken with.
TEST(SurfaceSharing, CopiesOnOtherThreadsKeepTheirPixels) {
  Surface card(3000, 2000, 0);
  for (Pixel round = 1; round <= 6; ++round) {
    std::vector<std::thread> readers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 3; ++t) {
      readers.emplace_back([copy = Surface(card), expected = round - 1, &wrong] {
        for (std::int32_t y = 0; y < copy.height(); y += 5)
          for (std::int32_t x = y % 7; x < copy.width(); x += 97)
            if (copy.At(x, y) != expected) ++wrong;
      });
    }
    for (std::int32_t y = 0; y < card.height(); ++y)
      std::fill_n(card.MutableRow(y), card.width(), round);
    const Surface snapshot = card;
    card = Surface(3000, 2000, round);
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0) << "round " << round;
  }
  WaitForBackgroundReleases();
}

TEST(SurfaceSharing, SurfacesWithoutPixels) {
  for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
    Surface a(w, h);
    const Surface b = a;
    Surface c(w, h);
    EXPECT_FALSE(a.SharesPixelsWith(b));
    EXPECT_FALSE(a.SharesPixelsWith(c));
    a.Fill(0);
    for (std::int32_t y = 0; y < h; ++y) {
      (void)a.Row(y);
      (void)a.MutableRow(y);
    }
    EXPECT_TRUE(a.dirty().IsEmpty());
  }
}

// The rows of one band follow each other in memory, which the display relies on to show a band
// as one image; every row is in exactly one run.
TEST(SurfaceLayout, ContiguousRunsCoverEveryRowOnce) {
  for (const std::int32_t width : {1, 3, 1000, 8000, 70000}) {
    SCOPED_TRACE(width);
    Surface s(width, 100);
    Surface copy = s;
    copy.Set(0, 17, 0);  // a band of its own in the middle of the shared ones
    std::int32_t rows = 0;
    for (std::int32_t y = 0; y < copy.height(); y += copy.ContiguousRowsFrom(y)) {
      const std::int32_t run = copy.ContiguousRowsFrom(y);
      ASSERT_GT(run, 0);
      for (std::int32_t k = 1; k < run; ++k) ASSERT_EQ(copy.Row(y + k), copy.Row(y) + k * width);
      rows += run;
    }
    EXPECT_EQ(rows, 100);
    EXPECT_EQ(copy.IsContiguous(), copy.ContiguousRowsFrom(0) == 100);
  }
}

}  // namespace
}  // namespace gdi
