// Pixel memory and uninitialised surfaces: large blocks on 2 MiB boundaries, every pixel
// writable, copies that stay independent, sizes beyond the limits refused.
#include <gtest/gtest.h>

#include <cstdint>

#include "gdi/pixel_memory.h"
#include "gdi/surface.h"

namespace {

TEST(PixelMemoryTest, LargeBlocksAreAlignedMappingsSmallOnesComeFromTheHeap) {
  struct Case {
    std::size_t count;
    bool mapped;
  };
  const Case cases[] = {
      {2, false},
      {gdi::kLargePixelBytes / sizeof(gdi::Pixel) - 1, false},
      {gdi::kLargePixelBytes / sizeof(gdi::Pixel), true},
      {3'000'017, true},  // not a multiple of a huge page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::optional<gdi::PixelMemory> memory = gdi::PixelMemory::Allocate(c.count);
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->count(), c.count);
    EXPECT_EQ(memory->mapped(), c.mapped);
    if (c.mapped) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory->data()) % gdi::kHugePageBytes, 0u);
    }
    // The first and the last pixel belong to the block.
    memory->data()[0] = 1;
    memory->data()[c.count - 1] = 2;
    EXPECT_EQ(memory->data()[0] + memory->data()[c.count - 1], 3u);

    gdi::PixelMemory moved = *std::move(memory);
    EXPECT_EQ(moved.count(), c.count);
    EXPECT_EQ(memory->data(), nullptr);
  }
  std::optional<gdi::PixelMemory> empty = gdi::PixelMemory::Allocate(0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->data(), nullptr);
  EXPECT_FALSE(gdi::PixelMemory::Allocate(SIZE_MAX / 2));
}

TEST(PixelMemoryTest, UninitializedSurfaceTakesWritesAndCopiesStayIndependent) {
  // 2000 x 1500 pixels are a mapped block; 3 x 2 come from the heap.
  for (const auto& [w, h] : {std::pair{2000, 1500}, std::pair{3, 2}}) {
    std::optional<gdi::Surface> s = gdi::Surface::Uninitialized(w, h);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width(), w);
    EXPECT_EQ(s->height(), h);
    for (std::int32_t y = 0; y < h; ++y) {
      gdi::Pixel* row = s->MutableRow(y);
      for (std::int32_t x = 0; x < w; ++x) row[x] = gdi::Pixel(y * w + x);
    }
    gdi::Surface copy = *s;
    copy.Set(w - 1, h - 1, 0x00ABCDEF);
    EXPECT_EQ(s->At(w - 1, h - 1), gdi::Pixel(h * w - 1));
    EXPECT_EQ(copy.At(w - 1, h - 1), 0x00ABCDEFu);
    EXPECT_EQ(copy.At(0, 0), 0u);
    EXPECT_EQ(copy.At(w - 2, h - 1), gdi::Pixel(h * w - 2));
  }
}

TEST(PixelMemoryTest, UninitializedRefusesWhatTheLimitsRefuse) {
  EXPECT_FALSE(gdi::Surface::Uninitialized(-1, 5));
  EXPECT_FALSE(gdi::Surface::Uninitialized(gdi::kMaxSurfaceDimension + 1, 1));
  EXPECT_FALSE(gdi::Surface::Uninitialized(1 << 15, 1 << 14));  // 2^29 pixels
  std::optional<gdi::Surface> empty = gdi::Surface::Uninitialized(0, 7);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(empty->height(), 7);
}

}  // namespace
