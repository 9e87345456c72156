#include "graphics/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace graphics {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The PNG row filter that stores each byte as its difference from the byte one pixel left.
constexpr std::uint8_t kFilterSub = 1;
// Rows of a band below which a band is not worth a thread of its own.
constexpr std::int32_t kMinRowsPerBand = 64;
// The largest IDAT chunk written; any size works, this keeps each CRC pass in cache.
constexpr std::size_t kMaxChunk = std::size_t{1} << 20;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
           std::size_t size) {
  Put32(out, static_cast<std::uint32_t>(size));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0L, out.data() + type_at, static_cast<uInt>(size + 4));
  Put32(out, static_cast<std::uint32_t>(crc));
}

// One row as the PNG stores it: the filter byte, then R, G, B per pixel under Sub.
void FilterRow(const gdi::Pixel* from, std::int32_t width, std::uint8_t* to) {
  *to++ = kFilterSub;
  std::uint8_t r0 = 0, g0 = 0, b0 = 0;
  for (std::int32_t x = 0; x < width; ++x) {
    const gdi::Pixel p = from[x];
    const auto r = static_cast<std::uint8_t>(p >> 16);
    const auto g = static_cast<std::uint8_t>(p >> 8);
    const auto b = static_cast<std::uint8_t>(p);
    to[0] = static_cast<std::uint8_t>(r - r0);
    to[1] = static_cast<std::uint8_t>(g - g0);
    to[2] = static_cast<std::uint8_t>(b - b0);
    r0 = r;
    g0 = g;
    b0 = b;
    to += 3;
  }
}

// A band of rows deflated as raw deflate data that the next band's data can follow: it ends on
// a byte boundary (a sync flush), or with the final block for the last band.
struct Band {
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  bool last = false;
  std::vector<std::uint8_t> deflated;
  uLong adler = 1;
  std::size_t filtered_size = 0;
  bool failed = false;
};

// Runs deflate over the input given, growing the output while deflate fills it.
[[nodiscard]] bool Deflate(z_stream& stream, std::vector<std::uint8_t>& out, std::size_t& used,
                           int flush) {
  for (;;) {
    if (used == out.size()) out.resize(out.size() + out.size() / 2 + 4096);
    stream.next_out = out.data() + used;
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - used, 1u << 30));
    const uInt before = stream.avail_out;
    const int status = deflate(&stream, flush);
    used += before - stream.avail_out;
    if (status == Z_STREAM_ERROR) return false;
    // Done once the input is taken and deflate had room to spare for what the flush asked.
    if (stream.avail_in == 0 && stream.avail_out != 0) return true;
  }
}

void DeflateBandOrThrow(const gdi::Surface& surface, int level, Band& band) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    band.failed = true;
    return;
  }
  const std::size_t row_size = 1 + std::size_t(surface.width()) * 3;
  std::vector<std::uint8_t> row(row_size);
  band.filtered_size = row_size * std::size_t(band.bottom - band.top);
  // Room for what deflate may make at worst, so that it rarely grows; untouched pages of it
  // cost nothing.
  band.deflated.resize(deflateBound(&stream, static_cast<uLong>(band.filtered_size)) + 64);
  std::size_t used = 0;
  // The first band carries the zlib stream's header.
  if (band.top == 0) {
    band.deflated[used++] = 0x78;
    band.deflated[used++] = 0x01;
  }
  for (std::int32_t y = band.top; y < band.bottom && !band.failed; ++y) {
    FilterRow(surface.Row(y), surface.width(), row.data());
    band.adler = adler32(band.adler, row.data(), static_cast<uInt>(row_size));
    stream.next_in = row.data();
    stream.avail_in = static_cast<uInt>(row_size);
    band.failed = !Deflate(stream, band.deflated, used, Z_NO_FLUSH);
  }
  stream.avail_in = 0;
  if (!band.failed) {
    band.failed = !Deflate(stream, band.deflated, used, band.last ? Z_FINISH : Z_SYNC_FLUSH);
  }
  band.deflated.resize(used);
  deflateEnd(&stream);
}

// Runs on a thread of its own, where nothing may be thrown: a band that runs out of memory
// fails the file, which EncodePng reports.
void DeflateBand(const gdi::Surface& surface, int level, Band& band) noexcept {
  try {
    DeflateBandOrThrow(surface, level, band);
  } catch (...) {
    band.failed = true;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const gdi::Surface& surface, const PngOptions& options) {
  const std::int32_t width = surface.width();
  const std::int32_t height = surface.height();
  const int level = std::clamp(options.level, 1, 9);
  const int bands = std::clamp<std::int64_t>(
      std::min<std::int64_t>(options.threads, height / kMinRowsPerBand), 1, 64);

  std::vector<Band> parts(static_cast<std::size_t>(bands));
  for (int i = 0; i < bands; ++i) {
    parts[i].top = static_cast<std::int32_t>(std::int64_t{height} * i / bands);
    parts[i].bottom = static_cast<std::int32_t>(std::int64_t{height} * (i + 1) / bands);
    parts[i].last = i + 1 == bands;
  }
  if (bands == 1) {
    DeflateBand(surface, level, parts[0]);
  } else {
    std::vector<std::thread> workers;
    workers.reserve(parts.size() - 1);
    std::size_t started = 1;
    try {
      for (; started < parts.size(); ++started) {
        workers.emplace_back(
            [&surface, level, &part = parts[started]] { DeflateBand(surface, level, part); });
      }
    } catch (const std::system_error&) {
      // No thread to be had: the bands left over are deflated here.
    }
    DeflateBand(surface, level, parts[0]);
    for (std::size_t i = started; i < parts.size(); ++i) DeflateBand(surface, level, parts[i]);
    for (std::thread& worker : workers) worker.join();
  }

  // The zlib stream: the header in the first band, the bands' deflate data in order, and the
  // checksum of all rows after the last.
  uLong adler = 1;
  std::size_t total = 4;
  for (const Band& part : parts) {
    if (part.failed) throw std::runtime_error("PNG deflate failed");
    adler = adler32_combine(adler, part.adler, static_cast<z_off_t>(part.filtered_size));
    total += part.deflated.size();
  }
  for (int shift = 24; shift >= 0; shift -= 8) {
    parts.back().deflated.push_back(static_cast<std::uint8_t>(adler >> shift));
  }

  std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
  out.reserve(total + total / kMaxChunk * 12 + 64);
  std::array<std::uint8_t, 13> header{};
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
    header[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
  }
  header[8] = 8;  // bits per channel
  header[9] = 2;  // colour type: RGB
  Chunk(out, "IHDR", header.data(), header.size());
  for (Band& part : parts) {
    const std::vector<std::uint8_t>& data = part.deflated;
    for (std::size_t at = 0; at < data.size(); at += kMaxChunk) {
      Chunk(out, "IDAT", data.data() + at, std::min(kMaxChunk, data.size() - at));
    }
    std::vector<std::uint8_t>().swap(part.deflated);
  }
  Chunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace graphics
