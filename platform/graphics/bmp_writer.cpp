#include "bmp_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>

#include "gdi/pixel_memory.h"

#include "row_bands.h"

namespace graphics {
namespace {

constexpr std::uint32_t kHeaders = 14 + 40;
constexpr std::size_t kBmpPieceBytes = std::size_t{4} << 20;

void Put16(std::uint8_t*& p, std::uint32_t v) {
  *p++ = std::uint8_t(v);
  *p++ = std::uint8_t(v >> 8);
}
// The low half goes first, giving little-endian fields on any machine. Both helpers advance the
// caller's pointer, so the order of calls in WriteHeaders is the file's layout.
void Put32(std::uint8_t*& p, std::uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p, v >> 16);
}
void Store32(std::uint8_t* p, std::uint32_t v) {
  std::memcpy(p, &v, 4);
}

// Rounds the row up to a multiple of four bytes, as the format requires: 5 pixels at 24 bits take
// 15 bytes and give (15 + 3) & ~3 = 16.
std::size_t Stride(const gdi::Surface& surface, const BmpLayout& layout) {
  const std::size_t bytes_per_pixel = layout.depth == BmpDepth::k32 ? 4 : 3;
  return (std::size_t(surface.width()) * bytes_per_pixel + 3) & ~std::size_t{3};
}

void WriteHeaders(std::uint8_t* p, const gdi::Surface& surface, const BmpLayout& layout,
                  std::size_t image) {
  *p++ = 'B';
  *p++ = 'M';
  Put32(p, std::uint32_t(kHeaders + image));
  Put32(p, 0);  // reserved
  Put32(p, kHeaders);
  Put32(p, 40);
  Put32(p, std::uint32_t(surface.width()));
  Put32(p, std::uint32_t(surface.height()));  // positive: bottom-up rows
  Put16(p, 1);                                // planes
  // The enumerator's value itself is stored as the bit count.
  Put16(p, std::uint32_t(layout.depth));
  Put32(p, 0);  // BI_RGB
  Put32(p, std::uint32_t(image));
  Put32(p, layout.pixels_per_metre);
  Put32(p, layout.pixels_per_metre);
  Put32(p, 0);  // colours used
  Put32(p, 0);  // colours important
}

// One row and its padding, stride bytes.
void WriteRow(const gdi::Pixel* row, std::int32_t width, BmpDepth depth, std::uint8_t* q,
              std::size_t stride) {
  // Taken before q moves, as it marks where the padding must stop.
  std::uint8_t* const end = q + stride;
  if (depth == BmpDepth::k32) {
    std::memcpy(q, row, std::size_t(width) * 4);
    return;  // no padding at 32 bits
  }
  // Four pixels into three 32-bit stores; the rest byte by byte.
  std::int32_t x = 0;
  for (; x + 4 <= width; x += 4, q += 12) {
    // The top bytes must be cleared, or they would be mixed into the blue of the next pixel when
    // the four are joined.
    const std::uint32_t a = row[x] & 0x00FFFFFF, b = row[x + 1] & 0x00FFFFFF,
                        c = row[x + 2] & 0x00FFFFFF, d = row[x + 3] & 0x00FFFFFF;
    Store32(q, a | b << 24);
    Store32(q + 4, b >> 8 | c << 16);
    Store32(q + 8, c >> 16 | d << 8);
  }
  for (; x < width; ++x) {
    const gdi::Pixel px = row[x];
    *q++ = std::uint8_t(px);
    *q++ = std::uint8_t(px >> 8);
    *q++ = std::uint8_t(px >> 16);
  }
  while (q < end) *q++ = 0;
}

}  // namespace

std::size_t EncodedBmpSize(const gdi::Surface& surface, const BmpLayout& layout) {
  return kHeaders + Stride(surface, layout) * std::size_t(surface.height());
}

// The caller provides at least EncodedBmpSize bytes in out, for the same surface and layout.
void EncodeBmpInto(const gdi::Surface& surface, const BmpLayout& layout,
                   std::span<std::uint8_t> out, int threads) {
  const std::int32_t width = surface.width();
  const std::int32_t height = surface.height();
  const std::size_t stride = Stride(surface, layout);
  WriteHeaders(out.data(), surface, layout, stride * std::size_t(height));
  std::uint8_t* const pixels = out.data() + kHeaders;
  ForEachBand(BandCount(width, height, threads), height,
              [&](int, std::int32_t first, std::int32_t last) {
                // The file's rows run bottom-up.
                for (std::int32_t y = first; y < last; ++y) {
                  // Surface row 0 goes to the last stride of the file, and row height - 1 directly
                  // after the headers.
                  WriteRow(surface.Row(y), width, layout.depth,
                           pixels + stride * std::size_t(height - 1 - y), stride);
                }
              });
}

namespace {

// The file's rows [first, last) (counted from the bottom, as the file stores them) into out.
void EncodeFileRows(const gdi::Surface& surface, const BmpLayout& layout, std::int32_t first,
                    std::int32_t last, std::uint8_t* out, int threads) {
  const std::int32_t width = surface.width();
  const std::int32_t height = surface.height();
  const std::size_t stride = Stride(surface, layout);
  ForEachBand(BandCount(width, last - first, threads), last - first,
              [&](int, std::int32_t begin, std::int32_t end) {
                for (std::int32_t r = begin; r < end; ++r) {
                  WriteRow(surface.Row(height - 1 - (first + r)), width, layout.depth,
                           out + stride * std::size_t(r), stride);
                }
              });
}

}  // namespace

bool BmpFileContents::WriteTo(const PieceWriter& write) const {
  const std::size_t stride = Stride(surface_, layout_);
  const std::int32_t height = surface_.height();
  std::uint8_t headers[kHeaders];
  WriteHeaders(headers, surface_, layout_, stride * std::size_t(height));
  if (!write(std::span<const std::uint8_t>(headers, kHeaders))) return false;
  if (height == 0 || stride == 0) return true;
  // Pieces large enough that a write call and the threads' start cost little beside them, small
  // enough to stay in the caches between conversion and write. While one piece is written the
  // next is converted, so that the save takes about as long as the writing alone.
  const auto rows_per_piece =
      std::int32_t(std::clamp<std::size_t>(kBmpPieceBytes / stride, 1, std::size_t(height)));
  std::array<std::vector<std::uint8_t>, 2> pieces;
  for (std::vector<std::uint8_t>& piece : pieces)
    piece.resize(stride * std::size_t(rows_per_piece));
  const auto encode = [&](std::int32_t first, std::vector<std::uint8_t>& piece) {
    EncodeFileRows(surface_, layout_, first, std::min(height, first + rows_per_piece), piece.data(),
                   threads_);
  };
  encode(0, pieces[0]);
  for (std::int32_t first = 0, index = 0; first < height; first += rows_per_piece, index ^= 1) {
    const std::int32_t next = first + rows_per_piece;
    std::thread converting;
    if (next < height) {
      try {
        converting = std::thread(encode, next, std::ref(pieces[std::size_t(index ^ 1)]));
      } catch (const std::system_error&) {
        encode(next, pieces[std::size_t(index ^ 1)]);  // no thread to be had: one after the other
      }
    }
    const std::int32_t rows = std::min(height, next) - first;
    const bool written = write(std::span<const std::uint8_t>(pieces[std::size_t(index)].data(),
                                                             stride * std::size_t(rows)));
    if (converting.joinable()) converting.join();
    if (!written) return false;
  }
  return true;
}

void EncodeBmp(const gdi::Surface& surface, const BmpLayout& layout,
               std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  const std::size_t end = start + EncodedBmpSize(surface, layout);
  if (end > out.capacity()) {
    // A vector zero-fills what it grows by; on huge pages that first touch costs far less.
    out.reserve(end);
    gdi::AdviseHugePages(out.data() + start, end - start);
  }
  out.resize(end);
  EncodeBmpInto(surface, layout, std::span(out).subspan(start));
}

void EncodeBmp(const gdi::Surface& surface, std::vector<std::uint8_t>& out) {
  EncodeBmp(surface, BmpLayout{}, out);
}

std::vector<std::uint8_t> EncodeBmp(const gdi::Surface& surface) {
  std::vector<std::uint8_t> out;
  EncodeBmp(surface, out);
  return out;
}

}  // namespace graphics
