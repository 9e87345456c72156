// A 32-bit pixel surface shared copy-on-write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "pixel_memory.h"
#include "types.h"

namespace gdi {

// Limits checked before a surface is allocated, so that no input can make the core allocate
// without bound. 2^28 pixels are one GiB.
inline constexpr std::int32_t kMaxSurfaceDimension = 1 << 20;
inline constexpr std::int64_t kMaxSurfacePixels = std::int64_t{1} << 28;

// Rows of width pixels, top row first, no padding: the layout of a top-down 32-bit DIB. Copying a
// surface shares its pixels; the first write through a copy gives that copy its own pixels.
// A surface of width or height zero is valid and holds no pixels.
class Surface {
 public:
  Surface() = default;
  // Throws std::bad_alloc when the size is negative or beyond the limits above.
  Surface(std::int32_t width, std::int32_t height, Pixel fill = 0x00FFFFFF);

  [[nodiscard]] static std::optional<Surface> TryCreate(std::int32_t width, std::int32_t height,
                                                        Pixel fill = 0x00FFFFFF);
  // A surface whose pixels are undefined until written, for code that writes every pixel anyway
  // (a decoder, a copy): it skips the fill, and its pages are first touched by that code.
  [[nodiscard]] static std::optional<Surface> Uninitialized(std::int32_t width,
                                                            std::int32_t height);
  [[nodiscard]] static bool SizeAllowed(std::int64_t width, std::int64_t height);

  [[nodiscard]] std::int32_t width() const { return width_; }
  [[nodiscard]] std::int32_t height() const { return height_; }
  [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }
  [[nodiscard]] Rect bounds() const { return {0, 0, width_, height_}; }

  [[nodiscard]] const Pixel* Row(std::int32_t y) const { return data() + std::size_t(y) * width_; }
  // Gives this surface its own pixels first if they are shared.
  [[nodiscard]] Pixel* MutableRow(std::int32_t y) {
    return MutableData() + std::size_t(y) * width_;
  }
  [[nodiscard]] const Pixel* data() const { return buffer_ ? buffer_->pixels.data() : nullptr; }
  [[nodiscard]] Pixel* MutableData();

  [[nodiscard]] Pixel At(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }
  void Set(std::int32_t x, std::int32_t y, Pixel p) { MutableRow(y)[x] = p; }
  void Fill(Pixel p);

  [[nodiscard]] bool SharesPixelsWith(const Surface& other) const {
    return buffer_ && buffer_ == other.buffer_;
  }

  // A number for the pixels' content: a copy keeps it, a new surface and every write access
  // (MutableData, MutableRow, Set, Fill) take one never used before, so two surfaces with the
  // same stamp hold the same pixels. Code that keeps something derived from a surface compares
  // stamps to see whether the pixels changed, without reading them.
  [[nodiscard]] std::uint64_t ContentStamp() const { return content_stamp_; }

  // The part changed since display code last took it. Drawing code marks what it touches.
  void MarkDirty(const Rect& r);
  [[nodiscard]] Rect dirty() const { return dirty_; }
  Rect TakeDirty() {
    Rect r = dirty_;
    dirty_ = {};
    return r;
  }

 private:
  struct Buffer {
    PixelMemory pixels;
  };
  // Sizes the surface and gives it count uninitialised pixels; false when they cannot be had.
  [[nodiscard]] bool Allocate(std::int32_t width, std::int32_t height);
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::shared_ptr<Buffer> buffer_;
  Rect dirty_;
  std::uint64_t content_stamp_ = NewContentStamp();

  [[nodiscard]] static std::uint64_t NewContentStamp();
};

}  // namespace gdi
