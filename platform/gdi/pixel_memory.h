// Memory for the pixels of a surface, handed out uninitialised.
#pragma once

#include <cstddef>
#include <optional>

#include "types.h"

namespace gdi {

// From this size on, pixels live in their own anonymous mapping, aligned to 2 MiB and marked for
// transparent huge pages: the first touch of a fresh 256 MB surface then costs a fraction of what
// 62,500 faults on small pages cost, and the memory goes back to the kernel when it is released.
inline constexpr std::size_t kLargePixelBytes = std::size_t{4} << 20;
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks the kernel for huge pages for the whole 2 MiB pages inside [start, start + bytes) of
// memory not touched yet, such as a large buffer just reserved: only advice, which the kernel
// may ignore. Small ranges are left alone.
void AdviseHugePages(void* start, std::size_t bytes);

// An anonymous mapping of bytes (a whole number of small pages) starting on a 2 MiB boundary and
// advised to take huge pages; null when the system has no memory to map. Its pages are not
// present until touched. Given back with UnmapPixels.
[[nodiscard]] void* MapOnHugePages(std::size_t bytes);
void UnmapPixels(void* start, std::size_t bytes);

// Whether a large allocation may take memory readied ahead for a change (see ReadyLargeMemory):
// memory made ahead of time for something else leaves it to the change it was readied for.
enum class ReadiedMemory { kTake, kLeave };

// Owns count pixels whose contents are undefined until written. Move only.
class PixelMemory {
 public:
  PixelMemory() = default;
  ~PixelMemory() { Release(); }
  PixelMemory(PixelMemory&& other) noexcept;
  PixelMemory& operator=(PixelMemory&& other) noexcept;
  PixelMemory(const PixelMemory&) = delete;
  PixelMemory& operator=(const PixelMemory&) = delete;

  // Nothing when the memory cannot be had; a count of zero gives an empty block.
  [[nodiscard]] static std::optional<PixelMemory> Allocate(
      std::size_t count, ReadiedMemory readied = ReadiedMemory::kTake);

  [[nodiscard]] Pixel* data() const { return pixels_; }
  [[nodiscard]] std::size_t count() const { return count_; }
  // Whether the block is one of the large mappings (tests and benchmarks look).
  [[nodiscard]] bool mapped() const { return mapped_bytes_ != 0; }

 private:
  void Release();

  Pixel* pixels_ = nullptr;
  std::size_t count_ = 0;
  std::size_t mapped_bytes_ = 0;  // 0: from the heap
};

}  // namespace gdi
