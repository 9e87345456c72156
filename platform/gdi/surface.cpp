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

Surface::Surface(std::int32_t width, std::int32_t height, Pixel fill) {
  if (!SizeAllowed(width, height)) throw std::bad_alloc();
  width_ = width;
  height_ = height;
  const std::size_t count = std::size_t(width) * std::size_t(height);
  if (count == 0) return;
  buffer_ = std::make_shared<Buffer>();
  buffer_->pixels.reset(new Pixel[count]);
  buffer_->count = count;
  std::fill_n(buffer_->pixels.get(), count, fill);
  dirty_ = bounds();
}

std::optional<Surface> Surface::TryCreate(std::int32_t width, std::int32_t height, Pixel fill) {
  if (!SizeAllowed(width, height)) return std::nullopt;
  try {
    return Surface(width, height, fill);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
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
    auto own = std::make_shared<Buffer>();
    own->pixels.reset(new Pixel[buffer_->count]);
    own->count = buffer_->count;
    std::memcpy(own->pixels.get(), buffer_->pixels.get(), own->count * sizeof(Pixel));
    buffer_ = std::move(own);
  }
  return buffer_->pixels.get();
}

void Surface::Fill(Pixel p) {
  if (Pixel* d = MutableData()) std::fill_n(d, buffer_->count, p);
  MarkDirty(bounds());
}

void Surface::MarkDirty(const Rect& r) {
  dirty_ = dirty_.Union(r.Intersect(bounds()));
}

}  // namespace gdi
