// Writes a surface as a bottom-up BI_RGB Windows bitmap file with the 54-byte header and rows
// padded to four bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bmp_reader.h"
#include "file_io.h"
#include "gdi/surface.h"

namespace graphics {

// How a written file stores its pixels. At 32 bits the pixel's fourth byte is written as it is.
enum class BmpDepth { k24 = 24, k32 = 32 };

struct BmpLayout {
  BmpDepth depth = BmpDepth::k24;
  // Both resolution fields; 3780 per metre is 96 pixels per inch.
  std::uint32_t pixels_per_metre = 3780;
};

// The picture files the programs save: 24 bits at 96 pixels per inch.
[[nodiscard]] std::vector<std::uint8_t> EncodeBmp(const gdi::Surface& surface);
// Appends the file to out.
void EncodeBmp(const gdi::Surface& surface, std::vector<std::uint8_t>& out);
void EncodeBmp(const gdi::Surface& surface, const BmpLayout& layout,
               std::vector<std::uint8_t>& out);

// The size of the file EncodeBmp writes.
[[nodiscard]] std::size_t EncodedBmpSize(const gdi::Surface& surface, const BmpLayout& layout);
// Writes the file into out, which holds exactly EncodedBmpSize bytes and may be uninitialised
// (every byte is written, none read): a buffer that was never zero-filled, such as a clipboard
// offer's. threads as for the reader.
void EncodeBmpInto(const gdi::Surface& surface, const BmpLayout& layout,
                   std::span<std::uint8_t> out, int threads = kThreadsBySize);

// The file EncodeBmp writes, handed to a save in pieces of a few megabytes as its rows are
// converted, so that the whole file is never in memory beside the surface.
class BmpFileContents final : public FileContents {
 public:
  explicit BmpFileContents(const gdi::Surface& surface, BmpLayout layout = {},
                           int threads = kThreadsBySize)
      : surface_(surface), layout_(layout), threads_(threads) {}
  [[nodiscard]] bool WriteTo(const PieceWriter& write) const override;

 private:
  const gdi::Surface& surface_;
  BmpLayout layout_;
  int threads_;
};

}  // namespace graphics
