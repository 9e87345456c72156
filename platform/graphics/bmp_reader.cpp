#include "bmp_reader.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>

#include "bmp_format.h"
#include "byte_reader.h"
#include "picture_file.h"

namespace graphics {
namespace {

using bmp::Info;

constexpr std::size_t kFileHeaderSize = 14;
// The headers, the masks and a colour table of 256 entries (more are never read) all lie in the
// first 1,178 bytes of a file; a file read in pieces starts with this many.
constexpr std::size_t kHeadBytes = 4096;
// No real file declares more colours than this, whatever its depth.
constexpr std::uint32_t kMaxPaletteEntries = 1 << 16;
// Densities beyond a million pixels per metre (25400 per inch) describe no real device.
constexpr std::int32_t kMaxDensity = 1000000;

DecodeError Truncated(const char* what) {
  return Fail(DecodeFailure::kTruncated, what);
}

// Where the pixels and the colour table lie, once the info header is read.
struct Layout {
  Info info;
  std::size_t header_size = 0;
  std::size_t table_offset = 0;   // the colour table, after the header and any masks
  std::size_t entry_size = 4;     // 3 for the OS/2 1.x header
  std::uint32_t colors_used = 0;  // 0: as many as the depth implies
};

bool KnownHeaderSize(std::uint32_t size) {
  // OS/2 2.x headers may stop after any 32-bit field from 16 to 64 bytes.
  const bool os2_v2 = size >= 16 && size <= 64 && size % 4 == 0;
  return size == 12 || os2_v2 || size == 108 || size == 124;
}

bool IsOs2V2(std::uint32_t size) {
  return size >= 16 && size <= 64 && size != 40 && size != 52 && size != 56;
}

// The fields every header has: dimensions, planes and depth, and for the longer headers the
// compression, the densities and the colour count. Fields a shortened OS/2 2.x header leaves out
// count as zero.
struct HeaderFields {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint16_t planes = 0;
};

Result<HeaderFields> ReadFields(const ByteReader& in, std::uint64_t total, std::size_t at,
                                std::uint32_t size, Layout& out) {
  Info& info = out.info;
  HeaderFields f;
  if (size == 12) {
    f.width = *in.U16(at + 4);
    f.height = *in.U16(at + 6);
    f.planes = *in.U16(at + 8);
    info.bit_count = *in.U16(at + 10);
    out.entry_size = 3;
    return f;
  }
  f.width = *in.S32(at + 4);
  f.height = *in.S32(at + 8);
  f.planes = *in.U16(at + 12);
  info.bit_count = *in.U16(at + 14);
  const auto field = [&](std::size_t offset) -> std::uint32_t {
    return offset + 4 <= size ? *in.U32(at + offset) : 0;
  };
  info.compression = field(16);
  const std::uint32_t image_size = field(20);
  const auto x_density = std::int32_t(field(24));
  const auto y_density = std::int32_t(field(28));
  out.colors_used = field(32);
  if (x_density > kMaxDensity || y_density > kMaxDensity) {
    return Fail(DecodeFailure::kBadHeader, "density");
  }
  // The image size is the pixel data's size; more than the file holds is a lie.
  if (image_size > total) return Fail(DecodeFailure::kBadHeader, "image size");
  if (IsOs2V2(size) && info.compression != bmp::BI_RGB && info.compression != bmp::BI_RLE8 &&
      info.compression != bmp::BI_RLE4) {
    // OS/2 2.x uses 3 and 4 for Huffman and RLE24 coding, which are not read.
    return Fail(DecodeFailure::kUnsupported, "OS/2 compression");
  }
  return f;
}

std::optional<DecodeError> CheckDimensions(const HeaderFields& f, Info& info) {
  if (f.planes != 1) return Fail(DecodeFailure::kBadHeader, "planes");
  // A size of zero is an empty picture, as the writer stores one; a negative width means
  // nothing.
  if (f.width < 0 || f.height == INT32_MIN) {
    return Fail(DecodeFailure::kBadDimensions, "width or height");
  }
  info.top_down = f.height < 0;
  const std::int64_t height = info.top_down ? -f.height : f.height;
  if (f.width > kMaxBmpDimension || height > kMaxBmpDimension || f.width * height > kMaxBmpPixels) {
    return Fail(DecodeFailure::kTooLarge, "dimensions");
  }
  info.width = std::int32_t(f.width);
  info.height = std::int32_t(height);
  return std::nullopt;
}

// Which depths each compression allows.
std::optional<DecodeError> CheckCompression(const Info& info) {
  switch (info.compression) {
    case bmp::BI_RGB:
      if (info.bit_count != 1 && info.bit_count != 2 && info.bit_count != 4 &&
          info.bit_count != 8 && info.bit_count != 16 && info.bit_count != 24 &&
          info.bit_count != 32) {
        return Fail(DecodeFailure::kUnsupported, "bit count");
      }
      return std::nullopt;
    case bmp::BI_RLE8:
    case bmp::BI_RLE4:
      if (info.bit_count != (info.compression == bmp::BI_RLE8 ? 8 : 4)) {
        return Fail(DecodeFailure::kBadHeader, "bit count for run-length coding");
      }
      // Run-length coded rows run bottom-up only.
      if (info.top_down) return Fail(DecodeFailure::kBadHeader, "top-down run-length coding");
      return std::nullopt;
    case bmp::BI_BITFIELDS:
    case bmp::BI_ALPHABITFIELDS:
      if (info.bit_count != 16 && info.bit_count != 32) {
        return Fail(DecodeFailure::kBadHeader, "bit count for bit fields");
      }
      return std::nullopt;
    default:
      return Fail(DecodeFailure::kUnsupported, "compression " + std::to_string(info.compression));
  }
}

// The channel masks, and where the colour table starts after them. The masks lie inside headers
// of 52 bytes and more, and after a 40-byte header otherwise; 16 and 32-bit pixels without them
// have fixed ones.
std::optional<DecodeError> ReadMasks(const ByteReader& in, std::size_t at, std::uint32_t size,
                                     Layout& out) {
  Info& info = out.info;
  const std::size_t masks_at = at + 40;
  std::size_t after_masks = at + size;
  const bool bitfields =
      info.compression == bmp::BI_BITFIELDS || info.compression == bmp::BI_ALPHABITFIELDS;
  if (bitfields && size == 40) {
    after_masks += info.compression == bmp::BI_ALPHABITFIELDS ? 16 : 12;
    if (!in.Has(masks_at, 12)) return Truncated("bit-field masks");
  }
  if (bitfields) {
    for (int c = 0; c < 3; ++c) {
      info.channels[c] = bmp::MakeChannel(*in.U32(masks_at + 4 * c));
      if (info.channels[c].mask == 0) return Fail(DecodeFailure::kBadHeader, "empty mask");
    }
  } else if (info.bit_count == 16) {
    info.channels = {bmp::MakeChannel(0x7C00), bmp::MakeChannel(0x03E0), bmp::MakeChannel(0x001F)};
  } else if (info.bit_count == 32) {
    info.channels = {bmp::MakeChannel(0xFF0000), bmp::MakeChannel(0x00FF00),
                     bmp::MakeChannel(0x0000FF)};
  }
  out.table_offset = after_masks;
  return std::nullopt;
}

Result<Layout> ReadInfoHeader(const ByteReader& in, std::uint64_t total, std::size_t at) {
  const auto size = in.U32(at);
  if (!size) return Truncated("info header size");
  if (!KnownHeaderSize(*size)) {
    return Fail(DecodeFailure::kBadHeader, "info header of " + std::to_string(*size) + " bytes");
  }
  if (!in.Has(at, *size)) return Truncated("info header");
  Layout out;
  out.header_size = *size;
  Result<HeaderFields> fields = ReadFields(in, total, at, *size, out);
  if (!fields) return fields.error();
  if (auto error = CheckDimensions(fields.value(), out.info)) return *error;
  if (auto error = CheckCompression(out.info)) return *error;
  if (auto error = ReadMasks(in, at, *size, out)) return *error;
  return out;
}

// Reads the colour table between its offset and the pixels. A table that declares more entries
// than the depth can index is cut to that many; a declared count that does not fit before the
// pixels is refused, while an implied full table may come short (OS/2 files do that).
Result<std::vector<gdi::Pixel>> ReadColorTable(const ByteReader& in, const Layout& layout,
                                               std::size_t pixels_at) {
  const Info& info = layout.info;
  if (layout.colors_used > kMaxPaletteEntries) {
    return Fail(DecodeFailure::kBadHeader, "colour count");
  }
  const std::size_t room =
      pixels_at > layout.table_offset ? (pixels_at - layout.table_offset) / layout.entry_size : 0;
  if (layout.colors_used != 0 && layout.colors_used > room) {
    return Fail(DecodeFailure::kBadHeader, "colour table does not fit");
  }
  std::vector<gdi::Pixel> palette;
  if (info.bit_count > 8) return palette;
  const std::size_t indexable = std::size_t{1} << info.bit_count;
  std::size_t count = layout.colors_used != 0 ? layout.colors_used : indexable;
  count = std::min({count, indexable, room});
  if (count == 0) return Fail(DecodeFailure::kBadHeader, "no colour table");
  palette.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t e = layout.table_offset + i * layout.entry_size;
    const auto b = in.U8(e), g = in.U8(e + 1), r = in.U8(e + 2);
    if (!b || !g || !r) return Truncated("colour table");
    palette.push_back(gdi::Pixel(*r) << 16 | gdi::Pixel(*g) << 8 | *b);
  }
  return palette;
}

// The header stages. head holds the file's first bytes (all of them up to the colour table's
// end, when the file has them), total is the size of the whole data.
struct Headers {
  Info info;
  std::uint64_t pixels_at = 0;
};

Result<Headers> ReadHeaders(const ByteReader& head, std::uint64_t total, std::size_t info_at,
                            std::optional<std::uint64_t> pixels_at) {
  Result<Layout> layout = ReadInfoHeader(head, total, info_at);
  if (!layout) return layout.error();
  Layout& l = layout.value();
  if (!pixels_at) {
    // A packed bitmap: the pixels follow the full colour table.
    std::size_t entries = l.colors_used;
    if (entries == 0 && l.info.bit_count <= 8) entries = std::size_t{1} << l.info.bit_count;
    if (entries > kMaxPaletteEntries) return Fail(DecodeFailure::kBadHeader, "colour count");
    pixels_at = l.table_offset + entries * l.entry_size;
  }
  if (*pixels_at < l.table_offset || *pixels_at > total) {
    return Fail(DecodeFailure::kBadHeader, "pixel offset");
  }
  Result<std::vector<gdi::Pixel>> palette = ReadColorTable(head, l, std::size_t(*pixels_at));
  if (!palette) return palette.error();
  l.info.palette = palette.take();
  return Headers{std::move(l.info), *pixels_at};
}

std::optional<DecodeError> CheckFileHeader(const ByteReader& head, std::uint64_t total) {
  if (!head.Has(0, kFileHeaderSize)) return Truncated("file header");
  if (*head.U8(0) != 'B' || *head.U8(1) != 'M') return Fail(DecodeFailure::kBadSignature, "not BM");
  // The file size may be too small (some writers put the header size there) but not larger than
  // the data: that file was cut short.
  if (*head.U32(2) > total) return Truncated("shorter than its declared size");
  return std::nullopt;
}

// The pixels of a file read in pieces, from the pixel offset on.
class FileSource final : public bmp::PixelSource {
 public:
  FileSource(const PictureFile& file, std::uint64_t start) : file_(file), start_(start) {}
  [[nodiscard]] std::uint64_t size() const override { return file_.size() - start_; }
  [[nodiscard]] bool InMemory() const override { return false; }
  [[nodiscard]] const std::uint8_t* Fetch(std::uint64_t offset, std::size_t count,
                                          std::uint8_t* scratch) const override {
    return file_.ReadAt(start_ + offset, count, scratch) ? scratch : nullptr;
  }

 private:
  const PictureFile& file_;
  std::uint64_t start_;
};

}  // namespace

Result<gdi::Surface> DecodeBmp(std::span<const std::uint8_t> file, int threads) {
  const ByteReader in(file);
  if (auto error = CheckFileHeader(in, file.size())) return *error;
  Result<Headers> headers = ReadHeaders(in, file.size(), kFileHeaderSize, *in.U32(10));
  if (!headers) return headers.error();
  const bmp::MemorySource source(file.subspan(std::size_t(headers.value().pixels_at)));
  return bmp::DecodePixels(headers.value().info, source, threads);
}

Result<gdi::Surface> DecodeBmpFile(const PictureFile& file, int threads) {
  std::vector<std::uint8_t> head(std::size_t(std::min<std::uint64_t>(file.size(), kHeadBytes)));
  if (!file.ReadAt(0, head.size(), head.data())) return Truncated("file could not be read");
  const ByteReader in(head);
  if (auto error = CheckFileHeader(in, file.size())) return *error;
  Result<Headers> headers = ReadHeaders(in, file.size(), kFileHeaderSize, *in.U32(10));
  if (!headers) return headers.error();
  const FileSource source(file, headers.value().pixels_at);
  return bmp::DecodePixels(headers.value().info, source, threads);
}

Result<gdi::Surface> DecodePackedDib(std::span<const std::uint8_t> dib) {
  const ByteReader in(dib);
  Result<Headers> headers = ReadHeaders(in, dib.size(), 0, std::nullopt);
  if (!headers) return headers.error();
  const bmp::MemorySource source(dib.subspan(std::size_t(headers.value().pixels_at)));
  return bmp::DecodePixels(headers.value().info, source);
}

namespace bmp {

Channel MakeChannel(std::uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (mask == 0) return c;
  c.shift = std::countr_zero(mask);
  c.bits = std::bit_width(mask >> c.shift);
  return c;
}

}  // namespace bmp
}  // namespace graphics
