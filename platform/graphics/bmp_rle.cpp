// The pixel stage of the BMP reader for BI_RLE8 and BI_RLE4. Runs and literal groups that would
// leave the row or the bitmap are refused, not cut; pixels the data skips get the first table
// colour. The coded data only moves forward through the picture, so every pixel is written once:
// skipped stretches are filled when the next group starts and at the end.
#include <algorithm>
#include <array>
#include <vector>

#include "bmp_format.h"

namespace graphics::bmp {
namespace {

// The coded bytes are read through a window of this size when they come from a file; it holds
// the longest group (two bytes and 255 literal indices) with room to spare.
constexpr std::size_t kWindowBytes = std::size_t{1} << 16;

class CodeReader {
 public:
  explicit CodeReader(const PixelSource& source) : source_(source) {
    if (!source.InMemory()) scratch_.resize(kWindowBytes);
  }

  // The next count bytes (at most 257), without moving past them; nullptr when the data ends
  // before them or cannot be read.
  [[nodiscard]] const std::uint8_t* Peek(std::size_t count) {
    if (position_ + count <= window_end_) return window_ + (position_ - window_start_);
    const std::uint64_t size = source_.size();
    if (position_ > size || count > size - position_) return nullptr;
    const std::uint64_t left = size - position_;
    const auto n =
        std::size_t(source_.InMemory() ? left : std::min<std::uint64_t>(left, kWindowBytes));
    const std::uint8_t* bytes = source_.Fetch(position_, n, scratch_.data());
    if (bytes == nullptr) return nullptr;
    window_ = bytes;
    window_start_ = position_;
    window_end_ = position_ + n;
    return window_;
  }
  void Skip(std::uint64_t count) { position_ += count; }

 private:
  const PixelSource& source_;
  std::vector<std::uint8_t> scratch_;
  const std::uint8_t* window_ = nullptr;
  std::uint64_t window_start_ = 0;
  std::uint64_t window_end_ = 0;
  std::uint64_t position_ = 0;
};

// Writes the decoded groups. Positions count in the data's order: row 0 is the bottom row.
class RunWriter {
 public:
  RunWriter(const Info& info, gdi::Surface& surface)
      : width_(info.width), height_(info.height), background_(info.palette[0]) {
    rows_.resize(std::size_t(height_));
    for (std::int32_t y = 0; y < height_; ++y) {
      rows_[std::size_t(y)] = surface.MutableRow(height_ - 1 - y);
    }
  }

  // Where a group of count pixels at (x, y) goes, after the pixels skipped before it are
  // filled. The caller has checked that the group lies inside the picture.
  [[nodiscard]] gdi::Pixel* Group(std::int64_t x, std::int64_t y, std::int64_t count) {
    const std::int64_t at = y * width_ + x;
    FillTo(at);
    filled_ = at + count;
    return rows_[std::size_t(y)] + x;
  }

  // Fills every pixel not written yet before the linear position end (the picture's end at
  // most).
  void FillTo(std::int64_t end) {
    end = std::min(end, std::int64_t(width_) * height_);
    while (filled_ < end) {
      const std::int64_t y = filled_ / width_, x = filled_ % width_;
      const std::int64_t n = std::min(width_ - x, end - filled_);
      std::fill_n(rows_[std::size_t(y)] + x, n, background_);
      filled_ += n;
    }
  }
  void Finish() { FillTo(std::int64_t(width_) * height_); }

 private:
  std::int64_t width_, height_;
  gdi::Pixel background_;
  std::vector<gdi::Pixel*> rows_;
  std::int64_t filled_ = 0;
};

DecodeError BadIndex() {
  return Fail(DecodeFailure::kBadData, "colour index past the table");
}

}  // namespace

Result<gdi::Surface> DecodeRunLength(const Info& info, const PixelSource& source,
                                     gdi::Surface surface) {
  const bool four = info.compression == BI_RLE4;
  const std::vector<gdi::Pixel>& palette = info.palette;
  const std::size_t count = palette.size();
  // The table padded to every index, so that a complete table needs no check per pixel.
  std::array<gdi::Pixel, 256> colors{};
  std::copy_n(palette.begin(), std::min<std::size_t>(count, 256), colors.begin());
  const bool complete = count >= (four ? 16u : 256u);
  const auto known = [&](unsigned index) { return complete || index < count; };

  CodeReader in(source);
  RunWriter out(info, surface);
  const DecodeError overrun = Fail(DecodeFailure::kBadData, "run leaves the bitmap");
  std::int64_t x = 0, y = 0;
  for (;;) {
    const std::uint8_t* op = in.Peek(2);
    if (op == nullptr) return Fail(DecodeFailure::kTruncated, "run-length data");
    const unsigned first = op[0], second = op[1];
    in.Skip(2);
    if (first > 0) {  // a run of one index, or of two alternating ones
      if (y >= info.height || x + first > info.width) return overrun;
      const unsigned a = four ? second >> 4 : second, b = four ? second & 0xF : second;
      if (!known(a) || (first > 1 && !known(b))) return BadIndex();
      gdi::Pixel* d = out.Group(x, y, first);
      if (a == b) {
        std::fill_n(d, first, colors[a]);
      } else {
        for (unsigned i = 0; i + 1 < first; i += 2) {
          d[i] = colors[a];
          d[i + 1] = colors[b];
        }
        if (first % 2 != 0) d[first - 1] = colors[a];
      }
      x += first;
    } else if (second == 0) {  // end of line
      x = 0;
      ++y;
    } else if (second == 1) {  // end of bitmap
      break;
    } else if (second == 2) {  // move right and up
      const std::uint8_t* delta = in.Peek(2);
      if (delta == nullptr) return Fail(DecodeFailure::kTruncated, "run-length delta");
      x += delta[0];
      y += delta[1];
      in.Skip(2);
      if (x > info.width || y > info.height) return overrun;
    } else {  // literal indices, padded to a 16-bit boundary
      const std::size_t bytes = four ? (second + 1) / 2 : second;
      const std::uint8_t* p = in.Peek(bytes);
      if (p == nullptr) return Fail(DecodeFailure::kTruncated, "run-length literal");
      if (y >= info.height || x + second > info.width) return overrun;
      gdi::Pixel* d = out.Group(x, y, second);
      for (unsigned i = 0; i < second; ++i) {
        const unsigned index = four ? (i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 0xF) : p[i];
        if (!known(index)) return BadIndex();
        d[i] = colors[index];
      }
      in.Skip((bytes + 1) & ~std::size_t{1});
      x += second;
    }
  }
  out.Finish();
  return surface;
}

}  // namespace graphics::bmp
