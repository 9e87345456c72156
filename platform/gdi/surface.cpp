#include "surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace gdi {

bool Surface::SizeAllowed(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxSurfaceDimension &&
         height <= kMaxSurfaceDimension && width * height <= kMaxSurfacePixels;
}

bool Surface::Allocate(std::int32_t width, std::int32_t height) {
  if (!SizeAllowed(width, height)) return false;
  const std::size_t count = std::size_t(width) * std::size_t(height);
  if (count != 0) {
    std::optional<PixelMemory> memory = PixelMemory::Allocate(count);
    if (!memory) return false;
    buffer_ = std::make_shared<Buffer>();
    buffer_->pixels = *std::move(memory);
  }
  width_ = width;
  height_ = height;
  if (count != 0) dirty_ = bounds();
  return true;
}

Surface::Surface(std::int32_t width, std::int32_t height, Pixel fill) {
  if (!Allocate(width, height)) throw std::bad_alloc();
  if (buffer_) std::fill_n(buffer_->pixels.data(), buffer_->pixels.count(), fill);
}

std::optional<Surface> Surface::TryCreate(std::int32_t width, std::int32_t height, Pixel fill) {
  if (!SizeAllowed(width, height)) return std::nullopt;
  try {
    return Surface(width, height, fill);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<Surface> Surface::Uninitialized(std::int32_t width, std::int32_t height) {
  Surface surface;
  try {
    if (!surface.Allocate(width, height)) return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return surface;
}

std::uint64_t Surface::NewContentStamp() {
  // One sequence for the whole process, so that no two contents ever share a stamp; surfaces
  // may be made on any thread.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Pixel* Surface::MutableData() {
  if (!buffer_) return nullptr;
  content_stamp_ = NewContentStamp();
  if (buffer_.use_count() > 1) {
    std::optional<PixelMemory> memory = PixelMemory::Allocate(buffer_->pixels.count());
    if (!memory) throw std::bad_alloc();
    auto own = std::make_shared<Buffer>();
    own->pixels = *std::move(memory);
    std::memcpy(own->pixels.data(), buffer_->pixels.data(), own->pixels.count() * sizeof(Pixel));
    buffer_ = std::move(own);
  }
  return buffer_->pixels.data();
}

void Surface::Fill(Pixel p) {
  if (Pixel* d = MutableData()) std::fill_n(d, buffer_->pixels.count(), p);
  MarkDirty(bounds());
}

void Surface::MarkDirty(const Rect& r) {
  dirty_ = dirty_.Union(r.Intersect(bounds()));
}

}  // namespace gdi
