// Memory readied ahead for a large write: it is taken from the front in whole huge pages while
// enough is left, serves the next large pixel block, and is given back when asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "gdi/background_release.h"
#include "gdi/pixel_memory.h"
#include "gdi/ready_memory.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

class ReadyMemoryTest : public testing::Test {
 protected:
  void SetUp() override { gdi::ReleaseReadyMemory(); }
  void TearDown() override {
    gdi::ReleaseReadyMemory();
    gdi::WaitForBackgroundReleases();
  }
};

TEST_F(ReadyMemoryTest, TakesFromTheFrontInWholeHugePagesWhileEnoughIsLeft) {
  gdi::ReadyLargeMemory(24 * kMiB);
  gdi::WaitForReadyMemory();
  ASSERT_EQ(gdi::ReadyMemoryBytes(), 24 * kMiB);
  struct Step {
    std::size_t asked;
    std::size_t taken;  // 0: nothing given
    std::size_t left;
  };
  const Step steps[] = {
      {5 * kMiB + 4096, 6 * kMiB, 18 * kMiB},  // rounded up to whole huge pages
      {2 * kMiB, 2 * kMiB, 16 * kMiB},
      {17 * kMiB, 0, 16 * kMiB},  // more than is left: nothing, and nothing used up
      {16 * kMiB, 16 * kMiB, 0},
      {4096, 0, 0},
  };
  unsigned char* expected = nullptr;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.asked);
    std::size_t taken = 0;
    auto* start = static_cast<unsigned char*>(gdi::TakeReadyMemory(step.asked, taken));
    EXPECT_EQ(start != nullptr, step.taken != 0);
    EXPECT_EQ(gdi::ReadyMemoryBytes(), step.left);
    if (start == nullptr) continue;
    EXPECT_EQ(taken, step.taken);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(start) % gdi::kHugePageBytes, 0u);
    // One piece after the other from the same mapping.
    if (expected != nullptr) EXPECT_EQ(start, expected);
    expected = start + taken;
    std::memset(start, 0x5A, taken);
    EXPECT_EQ(start[taken - 1], 0x5A);
    gdi::UnmapPixels(start, taken);
  }
}

TEST_F(ReadyMemoryTest, AskingForLessKeepsWhatIsReadyAndForMoreReplacesIt) {
  gdi::ReadyLargeMemory(8 * kMiB);
  gdi::ReadyLargeMemory(6 * kMiB);
  EXPECT_EQ(gdi::ReadyMemoryBytes(), 8 * kMiB);
  gdi::ReadyLargeMemory(9 * kMiB);
  EXPECT_EQ(gdi::ReadyMemoryBytes(), 10 * kMiB);
  // Small requests are no large write: nothing changes.
  gdi::ReadyLargeMemory(gdi::kLargePixelBytes - 1);
  EXPECT_EQ(gdi::ReadyMemoryBytes(), 10 * kMiB);
  gdi::ReleaseReadyMemory();
  EXPECT_EQ(gdi::ReadyMemoryBytes(), 0u);
}

TEST_F(ReadyMemoryTest, ALargePixelBlockTakesTheReadyMemoryAndASmallOneDoesNot) {
  gdi::ReadyLargeMemory(16 * kMiB);
  gdi::WaitForReadyMemory();
  const std::optional<gdi::PixelMemory> small = gdi::PixelMemory::Allocate(1000);
  ASSERT_TRUE(small);
  EXPECT_EQ(gdi::ReadyMemoryBytes(), 16 * kMiB);
  const std::size_t count = 10 * kMiB / sizeof(gdi::Pixel);
  std::optional<gdi::PixelMemory> large = gdi::PixelMemory::Allocate(count);
  ASSERT_TRUE(large);
  EXPECT_TRUE(large->mapped());
  EXPECT_EQ(gdi::ReadyMemoryBytes(), 6 * kMiB);
  for (std::size_t i = 0; i < count; i += 4096) large->data()[i] = gdi::Pixel(i);
  EXPECT_EQ(large->data()[4096], 4096u);
  // A block larger than what is left gets a mapping of its own.
  std::optional<gdi::PixelMemory> other = gdi::PixelMemory::Allocate(count);
  ASSERT_TRUE(other);
  EXPECT_EQ(gdi::ReadyMemoryBytes(), 6 * kMiB);
}

TEST_F(ReadyMemoryTest, PopulatingInParallelKeepsWhatIsThere) {
  // Pages supplied without being written: what a taker wrote meanwhile stays.
  const std::size_t bytes = 40 * kMiB;
  auto* start = static_cast<unsigned char*>(gdi::MapOnHugePages(bytes));
  ASSERT_NE(start, nullptr);
  start[0] = 7;
  start[bytes - 1] = 9;
  gdi::PopulateInParallel(start, bytes);
  EXPECT_EQ(start[0], 7);
  EXPECT_EQ(start[bytes - 1], 9);
  EXPECT_EQ(start[bytes / 2], 0);
  gdi::UnmapPixels(start, bytes);
}

}  // namespace
