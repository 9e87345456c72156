#include "pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <utility>

#include "huge_page_policy.h"
#include "ready_memory.h"

namespace gdi {
namespace {

// An anonymous mapping of bytes (whole small pages) starting on a 2 MiB boundary: a larger
// mapping is made and its unaligned head and tail are given back. The part after the last whole
// huge page stays on small pages, so no more than a small page is wasted.
void* MapAligned(std::size_t bytes) {
  const std::size_t padded = bytes + kHugePageBytes;
  void* raw = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const std::size_t head = aligned - start;
  if (head != 0) ::munmap(raw, head);
  const std::size_t tail = padded - head - bytes;
  if (tail != 0) ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  // Only advice: where the kernel has no huge pages to give, small pages serve as before.
  if (HugePagesWithoutStalls(bytes))
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* MapOnHugePages(std::size_t bytes) {
  return MapAligned(bytes);
}

void UnmapPixels(void* start, std::size_t bytes) {
  ::munmap(start, bytes);
}

void AdviseHugePages(void* start, std::size_t bytes) {
  if (bytes < kLargePixelBytes || !HugePagesWithoutStalls(bytes)) return;
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t begin = (first + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const std::uintptr_t end = (first + bytes) & ~(kHugePageBytes - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      mapped_bytes_(std::exchange(other.mapped_bytes_, 0)) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
  if (this != &other) {
    Release();
    pixels_ = std::exchange(other.pixels_, nullptr);
    count_ = std::exchange(other.count_, 0);
    mapped_bytes_ = std::exchange(other.mapped_bytes_, 0);
  }
  return *this;
}

std::optional<PixelMemory> PixelMemory::Allocate(std::size_t count, ReadiedMemory readied) {
  PixelMemory memory;
  if (count == 0) return memory;
  if (count > SIZE_MAX / sizeof(Pixel) - kHugePageBytes) return std::nullopt;
  const std::size_t bytes = count * sizeof(Pixel);
  if (bytes >= kLargePixelBytes) {
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    std::size_t rounded = (bytes + page - 1) & ~(page - 1);
    // Memory readied ahead for a large write serves first: its pages are there already.
    void* p = readied == ReadiedMemory::kTake ? TakeReadyMemory(rounded, rounded) : nullptr;
    if (p == nullptr) p = MapAligned(rounded);
    if (p == nullptr) return std::nullopt;
    memory.pixels_ = static_cast<Pixel*>(p);
    memory.mapped_bytes_ = rounded;
  } else {
    memory.pixels_ = new (std::nothrow) Pixel[count];
    if (memory.pixels_ == nullptr) return std::nullopt;
  }
  memory.count_ = count;
  return memory;
}

void PixelMemory::Release() {
  if (pixels_ == nullptr) return;
  if (mapped_bytes_ != 0) {
    ::munmap(pixels_, mapped_bytes_);
  } else {
    delete[] pixels_;
  }
  pixels_ = nullptr;
  count_ = 0;
  mapped_bytes_ = 0;
}

}  // namespace gdi
