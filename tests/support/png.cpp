/*
 * Builds PNG files in memory around a single zlib stream. Samples or ready-packed rows become
 * scanlines led by a filter byte, each scanline is deflated as soon as it is complete, and the
 * chunks are written around the compressed bytes at the end. Interlaced passes follow one another
 * in that same stream.
 */
#include "support/png.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace testsupport {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the body alone but the CRC covers type and body, so the start is noted after
// the length is written. IEND has length 0 and a CRC over its four letters.
void Chunk(std::vector<std::uint8_t>& out, const std::string& type,
           const std::vector<std::uint8_t>& body) {
  Put32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t from = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, static_cast<std::uint32_t>(
                 crc32(0, out.data() + from, static_cast<uInt>(out.size() - from))));
}

// Deflates the rows as they are added.
class Deflater {
 public:
  explicit Deflater(int level) {
    if (deflateInit(&stream_, level) != Z_OK) throw std::runtime_error("deflateInit");
  }
  ~Deflater() { deflateEnd(&stream_); }
  void Add(const std::uint8_t* data, std::size_t size, int flush = Z_NO_FLUSH) {
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    std::array<std::uint8_t, 1 << 16> buffer{};
    // A buffer filled to the end may mean that more output is pending, so deflate runs again until
    // it leaves room. Without a flush it may also keep a row's data back and output nothing yet.
    do {
      stream_.next_out = buffer.data();
      stream_.avail_out = static_cast<uInt>(buffer.size());
      deflate(&stream_, flush);
      out_.insert(out_.end(), buffer.data(), buffer.data() + (buffer.size() - stream_.avail_out));
    } while (stream_.avail_out == 0 || (flush == Z_FINISH && stream_.avail_in > 0));
  }
  // Ends the stream and moves the bytes out, so it is called once, after the last row.
  [[nodiscard]] std::vector<std::uint8_t> Finish() {
    Add(nullptr, 0, Z_FINISH);
    return std::move(out_);
  }

 private:
  z_stream stream_{};
  std::vector<std::uint8_t> out_;
};

[[nodiscard]] std::vector<std::uint8_t> File(const PngHeader& header,
                                             const std::vector<std::uint8_t>& deflated,
                                             const PngChunks& chunks) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  Put32(ihdr, header.width);
  Put32(ihdr, header.height);
  ihdr.insert(ihdr.end(), {header.depth, header.colour_type, 0, 0,
                           static_cast<std::uint8_t>(header.interlaced ? 1 : 0)});
  Chunk(out, "IHDR", ihdr);
  for (const auto& [type, body] : chunks) Chunk(out, type, body);
  Chunk(out, "IDAT", deflated);
  Chunk(out, "IEND", {});
  return out;
}

// Packs samples of the depth into bytes, most significant bits first.
class RowPacker {
 public:
  explicit RowPacker(int depth) : depth_(depth) {}
  void Add(std::uint16_t sample) {
    if (depth_ == 16) {
      row_.push_back(static_cast<std::uint8_t>(sample >> 8));
      row_.push_back(static_cast<std::uint8_t>(sample));
      return;
    }
    if (depth_ == 8) {
      row_.push_back(static_cast<std::uint8_t>(sample));
      return;
    }
    // Depths 1, 2 and 4 share bytes. At depth 2, samples 3 and 1 are shifted by 6 and 4, giving
    // 0xC0 and then 0xD0. A sample must fit its depth, or its high bits land in its neighbour's
    // place.
    if (used_ == 0) row_.push_back(0);
    used_ += depth_;
    row_.back() |= static_cast<std::uint8_t>(sample << (8 - used_));
    if (used_ == 8) used_ = 0;
  }
  // Leaves a fresh filter byte for the next row. Clearing the bit count makes that row start on a
  // new byte, with the unused low bits of this one left zero.
  [[nodiscard]] std::vector<std::uint8_t> Take() {
    used_ = 0;
    return std::exchange(row_, {0});
  }

 private:
  int depth_;
  int used_ = 0;
  std::vector<std::uint8_t> row_{0};  // the filter byte: none
};

}  // namespace

std::vector<std::uint8_t> MakePng(const PngHeader& header, const PngSamples& samples,
                                  const PngChunks& chunks) {
  // Adam7: each pass's first column and row, and its steps.
  struct Pass {
    std::uint32_t x0, y0, dx, dy;
  };
  const std::vector<Pass> passes =
      header.interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                        : std::vector<Pass>{{0, 0, 1, 1}};
  Deflater deflater(6);
  RowPacker packer(header.depth);
  for (const Pass& pass : passes) {
    // A pass without columns has no scanlines at all, so not even filter bytes may be written for
    // it. A picture 4 wide skips the second pass, which starts at column 4. A pass without rows
    // needs no check, as its loop never runs.
    if (pass.x0 >= header.width) continue;
    for (std::uint32_t y = pass.y0; y < header.height; y += pass.dy) {
      for (std::uint32_t x = pass.x0; x < header.width; x += pass.dx) {
        for (std::uint16_t sample : samples(x, y)) packer.Add(sample);
      }
      const std::vector<std::uint8_t> row = packer.Take();
      deflater.Add(row.data(), row.size());
    }
  }
  return File(header, deflater.Finish(), chunks);
}

// The row must already have the length that the header implies: 10 grey pixels at depth 1 take 2
// bytes.
std::vector<std::uint8_t> MakeUniformPng(const PngHeader& header,
                                         const std::vector<std::uint8_t>& row) {
  std::vector<std::uint8_t> filtered{0};
  filtered.insert(filtered.end(), row.begin(), row.end());
  // The fastest level: a large picture's rows are many, and alike.
  Deflater deflater(1);
  for (std::uint32_t y = 0; y < header.height; ++y) deflater.Add(filtered.data(), filtered.size());
  return File(header, deflater.Finish(), {});
}

}  // namespace testsupport
