// Bands that die while their block lives on leave their memory warm: the next copy of bands
// takes it, with the right pixels, until it is handed back.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "gdi/background_release.h"
#include "gdi/surface.h"
#include "gdi/warm_bands.h"

namespace {

using gdi::Pixel;
using gdi::Surface;

// Half the rows hold more than a copy takes from the band reserve (32 MiB).
constexpr int kWidth = 4096;
constexpr int kHeight = 6144;

Surface Numbered() {
  Surface s(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    Pixel* row = s.MutableRow(y);
    for (int x = 0; x < kWidth; x += 97) row[x] = Pixel(y * 31 + x);
  }
  return s;
}

class WarmBandsTest : public testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    gdi::WaitForBackgroundReleases();
    gdi::ReleaseWarmBands();
    gdi::WaitForBackgroundReleases();
  }
};

TEST_F(WarmBandsTest, TheRowsOfAReplacedCopyServeTheNextCopyOfAsManyRows) {
  // A card, a restore point sharing it, and the card's top half given memory of its own, as a
  // whole-card change after a snapshot does it.
  std::optional<Surface> restore(Numbered());
  Surface card = *restore;
  const Pixel* old_top = restore->Row(0);
  card.PrepareRows(0, kHeight / 2);
  card.MutableRow(5)[1] = 0xABCDEF;
  ASSERT_NE(card.Row(0), old_top);

  // The restore point is replaced by the card: its own top half dies, in a block whose bottom
  // half the card still holds.
  restore = card;
  gdi::WaitForBackgroundReleases();
  EXPECT_GE(gdi::WarmBandBytes(), std::size_t{kWidth} * (kHeight / 2) * sizeof(Pixel));

  // The next change of the card's top half takes that memory, and holds the card's pixels.
  card.PrepareRows(0, kHeight / 2);
  EXPECT_EQ(card.Row(0), old_top);
  EXPECT_EQ(gdi::WarmBandBytes(), 0u);
  const Surface expected = Numbered();
  for (int y = 0; y < kHeight; y += 61) {
    for (int x = 0; x < kWidth; x += 97) {
      const Pixel want = y == 5 && x == 1 ? 0xABCDEF : expected.At(x, y);
      ASSERT_EQ(card.At(x, y), want) << x << ", " << y;
    }
  }
  EXPECT_EQ(card.At(1, 5), 0xABCDEFu);
  EXPECT_FALSE(card.SharesRowWith(*restore, 0));
  EXPECT_TRUE(card.SharesRowWith(*restore, kHeight - 1));
}

TEST_F(WarmBandsTest, WhatIsHandedBackIsNotTakenAgain) {
  std::optional<Surface> restore(Numbered());
  Surface card = *restore;
  const Pixel* old_top = restore->Row(0);
  card.PrepareRows(0, kHeight / 2);
  restore = card;
  gdi::WaitForBackgroundReleases();
  ASSERT_GT(gdi::WarmBandBytes(), 0u);

  gdi::ReleaseWarmBands();
  EXPECT_EQ(gdi::WarmBandBytes(), 0u);
  gdi::WaitForBackgroundReleases();
  card.PrepareRows(0, kHeight / 2);
  EXPECT_NE(card.Row(0), old_top);
  EXPECT_EQ(card.At(97, 3), Numbered().At(97, 3));
}

TEST_F(WarmBandsTest, ASurfaceLetGoOfAsAWholeKeepsNothing) {
  // Every band of the block dies: the block goes with its mapping, nothing stays warm.
  std::optional<Surface> card(Numbered());
  card.reset();
  gdi::WaitForBackgroundReleases();
  EXPECT_EQ(gdi::WarmBandBytes(), 0u);

  // The same once some of its bands were kept while the block lived on.
  std::optional<Surface> restore(Numbered());
  std::optional<Surface> copy = *restore;
  copy->PrepareRows(0, kHeight / 2);
  restore.reset();
  gdi::WaitForBackgroundReleases();
  EXPECT_GT(gdi::WarmBandBytes(), 0u);
  copy.reset();
  gdi::WaitForBackgroundReleases();
  EXPECT_EQ(gdi::WarmBandBytes(), 0u);
}

TEST_F(WarmBandsTest, SmallRangesAreNotKept) {
  int owner = 0;
  std::shared_ptr<const void> block(std::shared_ptr<const void>{}, &owner);
  Pixel pixels[100];
  gdi::KeepWarmBand(block, pixels, 100);
  EXPECT_EQ(gdi::WarmBandBytes(), 0u);
  std::shared_ptr<const void> taken;
  EXPECT_EQ(gdi::TakeWarmBand(100, taken), nullptr);
}

}  // namespace
