// The pixel stage of the BMP reader for uncompressed rows: each row converted straight into the
// surface by a table-driven converter, large pictures in bands of rows on several threads.
#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "bmp_format.h"
#include "bmp_rows.h"
#include "row_bands.h"

namespace graphics::bmp {
namespace {

// Rows are fetched in pieces of about this size, so that a file read in pieces needs only a
// piece per thread in memory.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

struct RowGeometry {
  std::uint64_t row_bytes = 0;  // the pixels of one row
  std::uint64_t stride = 0;     // a row with its padding to four bytes
};

// Converts the source rows [first, last) into their surface rows.
std::optional<DecodeError> DecodeBand(const Info& info, const PixelSource& source,
                                      const RowConverter& converter, const RowGeometry& g,
                                      std::int32_t first, std::int32_t last,
                                      const std::vector<gdi::Pixel*>& rows) {
  const auto rows_per_piece =
      std::int32_t(std::clamp<std::uint64_t>(kPieceBytes / g.stride, 1, INT32_MAX));
  std::vector<std::uint8_t> scratch;
  if (!source.InMemory()) {
    scratch.resize(std::size_t(g.stride * std::uint64_t(std::min(rows_per_piece, last - first))));
  }
  for (std::int32_t r = first; r < last; r += rows_per_piece) {
    const std::int32_t n = std::min(rows_per_piece, last - r);
    // The last row of the data may lack its padding.
    const std::size_t count = std::size_t(g.stride * std::uint64_t(n - 1) + g.row_bytes);
    const std::uint8_t* bytes = source.Fetch(g.stride * std::uint64_t(r), count, scratch.data());
    if (bytes == nullptr) return Fail(DecodeFailure::kTruncated, "pixel data could not be read");
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t source_row = r + i;
      const std::int32_t y = info.top_down ? source_row : info.height - 1 - source_row;
      if (!converter.Convert(bytes + g.stride * std::uint64_t(i), rows[std::size_t(y)])) {
        return Fail(DecodeFailure::kBadData, "colour index past the table");
      }
    }
  }
  return std::nullopt;
}

[[nodiscard]] RowGeometry GeometryOf(const Info& info) {
  RowGeometry g;
  g.row_bytes = (std::uint64_t(info.width) * info.bit_count + 7) / 8;
  g.stride = (std::uint64_t(info.width) * info.bit_count + 31) / 32 * 4;
  return g;
}

// Whether the source holds every row the header promises (the last one may lack its padding).
[[nodiscard]] std::optional<DecodeError> CheckRowData(const Info& info, const PixelSource& source) {
  const RowGeometry g = GeometryOf(info);
  if (g.stride * std::uint64_t(info.height - 1) + g.row_bytes > source.size()) {
    return Fail(DecodeFailure::kTruncated, "pixel data");
  }
  return std::nullopt;
}

}  // namespace

Result<gdi::Surface> DecodeRows(const Info& info, const PixelSource& source, int threads,
                                gdi::Surface surface) {
  if (auto error = CheckRowData(info, source)) return *error;
  const RowGeometry g = GeometryOf(info);
  const RowConverter converter(info);
  // Row pointers are taken here, once, so that the threads never touch the surface object.
  std::vector<gdi::Pixel*> rows(std::size_t(info.height));
  for (std::int32_t y = 0; y < info.height; ++y) rows[std::size_t(y)] = surface.MutableRow(y);

  const int count = BandCount(info.width, info.height, threads);
  std::vector<std::optional<DecodeError>> errors(static_cast<std::size_t>(count));
  try {
    ForEachBand(count, info.height, [&](int i, std::int32_t first, std::int32_t last) {
      errors[std::size_t(i)] = DecodeBand(info, source, converter, g, first, last, rows);
    });
  } catch (const std::bad_alloc&) {
    return Fail(DecodeFailure::kTooLarge, "out of memory");
  }
  // The first failure in file order, as one thread would have met it.
  for (const std::optional<DecodeError>& error : errors) {
    if (error) return *error;
  }
  return surface;
}

Result<gdi::Surface> DecodePixels(const Info& info, const PixelSource& source, int threads) {
  const bool run_length = info.compression == BI_RLE8 || info.compression == BI_RLE4;
  // Data too short for the rows it declares is refused before the surface is taken: a header
  // that lies about a gigapixel costs no gigabyte.
  if (!run_length && info.width > 0 && info.height > 0) {
    if (auto error = CheckRowData(info, source)) return *error;
  }
  std::optional<gdi::Surface> surface = gdi::Surface::Uninitialized(info.width, info.height);
  if (!surface) return Fail(DecodeFailure::kTooLarge, "out of memory");
  if (surface->empty()) return *std::move(surface);
  if (run_length) {
    return DecodeRunLength(info, source, *std::move(surface));
  }
  return DecodeRows(info, source, threads, *std::move(surface));
}

}  // namespace graphics::bmp
