#include "graphics/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>

namespace graphics {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, the header chunk's length and type, and its width and height.
constexpr std::size_t kSizeBytes = 8 + 8 + 8;
// No ancillary chunk (a colour profile, compressed text) is inflated beyond this.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{8} << 20;
// Nor are more than this many of them kept.
constexpr png_uint_32 kMaxCachedChunks = 256;

[[nodiscard]] std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

void ReadInput(png_structp png, png_bytep out, std::size_t count) {
  auto* in = static_cast<Input*>(png_get_io_ptr(png));
  if (count > in->size - in->at) png_error(png, "data ends early");
  std::memcpy(out, in->data + in->at, count);
  in->at += count;
}

void JumpBack(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The header stage: reads the chunks up to the pixels and sets the transformations that give
// four bytes per pixel in the surface's order (blue, green, red, unused). Holds nothing that
// needs destroying, so that libpng's jump back from a failure skips nothing. Returns the number
// of interlace passes, or 0 after a failure.
int ReadHeader(png_structp png, png_infop info, PngSize* size) {
  if (setjmp(png_jmpbuf(png))) return 0;
  png_read_info(png, info);
  const int colour = png_get_color_type(png, info);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
    png_set_expand_gray_1_2_4_to_8(png);
  }
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  if (colour & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
  png_set_scale_16(png);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  size->width = png_get_image_width(png, info);
  size->height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != png_size_t{size->width} * 4) png_error(png, "row layout");
  return passes;
}

// Where the rows go: each pass of an interlaced file adds its pixels to rows that hold the
// earlier passes' pixels.
struct Rows {
  gdi::Surface* surface;
};

png_bytep RowFor(const Rows* rows, png_uint_32 y) {
  return reinterpret_cast<png_bytep>(rows->surface->MutableRow(static_cast<std::int32_t>(y)));
}

// The pixel stage, in a frame as bare as the header stage's.
bool ReadRows(png_structp png, const Rows* rows, int passes, png_uint_32 height) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, RowFor(rows, y), nullptr);
  }
  return true;
}

// libpng's structures, freed on every way out.
class Reader {
 public:
  Reader() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpBack, IgnoreWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~Reader() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  [[nodiscard]] png_structp png() const { return png_; }
  [[nodiscard]] png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

}  // namespace

Result<PngSize> ReadPngSize(std::span<const std::uint8_t> file) {
  if (file.size() < kSizeBytes) return Fail(DecodeFailure::kTruncated, "header chunk");
  if (std::memcmp(file.data(), kSignature, sizeof kSignature) != 0) {
    return Fail(DecodeFailure::kBadSignature, "not PNG");
  }
  if (std::memcmp(file.data() + 12, "IHDR", 4) != 0) {
    return Fail(DecodeFailure::kBadHeader, "no header chunk");
  }
  return PngSize{BigEndian32(file.data() + 16), BigEndian32(file.data() + 20)};
}

Result<gdi::Surface> DecodePng(std::span<const std::uint8_t> file) {
  Result<PngSize> declared = ReadPngSize(file);
  if (!declared) return declared.error();
  if (!gdi::Surface::SizeAllowed(declared.value().width, declared.value().height)) {
    return Fail(DecodeFailure::kTooLarge, "dimensions");
  }
  Reader reader;
  if (reader.info() == nullptr) return Fail(DecodeFailure::kTooLarge, "out of memory");
  Input input{file.data(), file.size(), 0};
  png_set_read_fn(reader.png(), &input, ReadInput);
  png_set_user_limits(reader.png(), gdi::kMaxSurfaceDimension, gdi::kMaxSurfaceDimension);
  png_set_chunk_malloc_max(reader.png(), kMaxChunkBytes);
  png_set_chunk_cache_max(reader.png(), kMaxCachedChunks);
  PngSize size;
  const int passes = ReadHeader(reader.png(), reader.info(), &size);
  if (passes == 0) return Fail(DecodeFailure::kBadHeader, "header");
  std::optional<gdi::Surface> surface = gdi::Surface::Uninitialized(
      static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height));
  if (!surface) return Fail(DecodeFailure::kTooLarge, "out of memory");
  if (surface->empty()) return *std::move(surface);
  const Rows rows{&*surface};
  if (!ReadRows(reader.png(), &rows, passes, size.height)) {
    return Fail(DecodeFailure::kBadData, "image data");
  }
  return *std::move(surface);
}

}  // namespace graphics
