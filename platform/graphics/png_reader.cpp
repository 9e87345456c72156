#include "graphics/png_reader.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <vector>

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

// What the header says about the rows.
struct Header {
  PngSize size;
  int passes = 0;    // 0: the header could not be read
  bool raw = false;  // rows come as the file stores them, for RawRows to convert
  int colour = 0;
  int depth = 0;
  std::array<gdi::Pixel, 256> palette{};
};

// The header stage: reads the chunks up to the pixels. The rows of a plain file come as they are
// stored and are converted by a table of our own; an interlaced file's passes are merged by
// libpng, whose transformations then give four bytes per pixel in the surface's order (blue,
// green, red, unused). Holds nothing that needs destroying, so that libpng's jump back from a
// failure skips nothing.
void ReadHeader(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) {
    header->passes = 0;
    return;
  }
  png_read_info(png, info);
  const int colour = png_get_color_type(png, info);
  header->colour = colour;
  header->depth = png_get_bit_depth(png, info);
  header->size = {png_get_image_width(png, info), png_get_image_height(png, info)};
  if (colour == PNG_COLOR_TYPE_PALETTE) {
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &entries, &count) == 0) png_error(png, "no palette");
    for (int i = 0; i < count && i < 256; ++i) {
      header->palette[std::size_t(i)] =
          gdi::Pixel(entries[i].red) << 16 | gdi::Pixel(entries[i].green) << 8 | entries[i].blue;
    }
  }
  if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
    header->raw = true;
    header->passes = 1;
    png_read_update_info(png, info);
    return;
  }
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
  header->passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != png_size_t{header->size.width} * 4) {
    png_error(png, "row layout");
  }
}

[[nodiscard]] gdi::Pixel Grey(std::uint32_t level) {
  return level * 0x010101u;
}

// A 16-bit sample rounded to 8 bits, as v * 255 / 65535.
[[nodiscard]] std::uint32_t Scale16(const std::uint8_t* sample) {
  const std::uint32_t v = std::uint32_t{sample[0]} << 8 | sample[1];
  return (v * 255 + 32895) >> 16;
}

// Converts the rows of a plain file as it stores them: samples of less than a byte through a
// table of the pixels of every byte value, the others sample by sample. Alpha is left out.
class RawRows {
 public:
  explicit RawRows(const Header& header) : colour_(header.colour), depth_(header.depth) {
    if (depth_ >= 8) {
      palette_ = header.palette;
      return;
    }
    // The colours of the values of one sample, then the pixels of each byte.
    std::array<gdi::Pixel, 16> colours{};
    const std::uint32_t levels = 1u << depth_;
    for (std::uint32_t v = 0; v < levels; ++v) {
      colours[v] =
          colour_ == PNG_COLOR_TYPE_PALETTE ? header.palette[v] : Grey(v * 255 / (levels - 1));
    }
    per_byte_ = 8 / depth_;
    bytes_table_.resize(256 * std::size_t(per_byte_));
    for (std::uint32_t b = 0; b < 256; ++b) {
      for (int i = 0; i < per_byte_; ++i) {
        const std::uint32_t v = (b >> (8 - depth_ * (i + 1))) & (levels - 1);
        bytes_table_[b * std::size_t(per_byte_) + std::size_t(i)] = colours[v];
      }
    }
  }

  void Convert(const std::uint8_t* in, gdi::Pixel* out, std::uint32_t width) const {
    if (depth_ < 8) {
      const std::uint32_t whole = width / std::uint32_t(per_byte_);
      for (std::uint32_t b = 0; b < whole; ++b) {
        std::memcpy(out + b * std::uint32_t(per_byte_),
                    &bytes_table_[in[b] * std::size_t(per_byte_)],
                    sizeof(gdi::Pixel) * std::size_t(per_byte_));
      }
      const std::uint32_t left = width - whole * std::uint32_t(per_byte_);
      if (left > 0) {
        std::memcpy(out + whole * std::uint32_t(per_byte_),
                    &bytes_table_[in[whole] * std::size_t(per_byte_)], sizeof(gdi::Pixel) * left);
      }
      return;
    }
    const bool wide = depth_ == 16;
    switch (colour_) {
      case PNG_COLOR_TYPE_PALETTE:
        for (std::uint32_t x = 0; x < width; ++x) out[x] = palette_[in[x]];
        return;
      case PNG_COLOR_TYPE_GRAY:
      case PNG_COLOR_TYPE_GRAY_ALPHA: {
        const std::size_t step = (colour_ == PNG_COLOR_TYPE_GRAY ? 1 : 2) * (wide ? 2 : 1);
        for (std::uint32_t x = 0; x < width; ++x, in += step)
          out[x] = Grey(wide ? Scale16(in) : *in);
        return;
      }
      default: {
        const std::size_t step = (colour_ == PNG_COLOR_TYPE_RGB ? 3 : 4) * (wide ? 2 : 1);
        for (std::uint32_t x = 0; x < width; ++x, in += step) {
          out[x] = wide ? Scale16(in) << 16 | Scale16(in + 2) << 8 | Scale16(in + 4)
                        : std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
        }
        return;
      }
    }
  }

 private:
  int colour_;
  int depth_;
  int per_byte_ = 0;
  std::array<gdi::Pixel, 256> palette_{};
  std::vector<gdi::Pixel> bytes_table_;
};

// Where the rows go: each pass of an interlaced file adds its pixels to rows that hold the
// earlier passes' pixels; the rows of a plain file are read into the scratch row and converted.
struct Rows {
  gdi::Surface* surface;
  const RawRows* raw;     // null: libpng writes the surface's rows itself
  std::uint8_t* scratch;  // a stored row, for raw
  std::uint32_t width;
};

png_bytep RowFor(const Rows* rows, png_uint_32 y) {
  return reinterpret_cast<png_bytep>(rows->surface->MutableRow(static_cast<std::int32_t>(y)));
}

// The pixel stage, in a frame as bare as the header stage's.
bool ReadRows(png_structp png, const Rows* rows, int passes, png_uint_32 height) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (rows->raw != nullptr) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, rows->scratch, nullptr);
      rows->raw->Convert(rows->scratch, reinterpret_cast<gdi::Pixel*>(RowFor(rows, y)),
                         rows->width);
    }
    return true;
  }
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
  Header header;
  ReadHeader(reader.png(), reader.info(), &header);
  if (header.passes == 0) return Fail(DecodeFailure::kBadHeader, "header");
  const PngSize size = header.size;
  std::optional<gdi::Surface> surface = gdi::Surface::Uninitialized(
      static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height));
  if (!surface) return Fail(DecodeFailure::kTooLarge, "out of memory");
  if (surface->empty()) return *std::move(surface);
  std::optional<RawRows> raw;
  std::vector<std::uint8_t> scratch;
  if (header.raw) {
    raw.emplace(header);
    scratch.resize(png_get_rowbytes(reader.png(), reader.info()));
  }
  const Rows rows{&*surface, raw ? &*raw : nullptr, scratch.data(), size.width};
  if (!ReadRows(reader.png(), &rows, header.passes, size.height)) {
    return Fail(DecodeFailure::kBadData, "image data");
  }
  return *std::move(surface);
}

}  // namespace graphics
