// Turns one row of uncompressed BMP pixels of any depth into 0x00RRGGBB pixels. The tables a
// depth needs (colours per byte value, a 16-bit lookup, channel scales) are built once per
// picture, so the per-pixel work is a load, a table look-up and a store.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bmp_format.h"

namespace graphics::bmp {

// Which converter serves a row: the table-driven one, or the plain per-pixel one it is checked
// against in the tests.
enum class RowKernel { kFast, kReference };

class RowConverter {
 public:
  explicit RowConverter(const Info& info, RowKernel kernel = RowKernel::kFast);

  // Converts width pixels from src to dst; false when a colour index lies past the table.
  // src holds the row's bytes without padding; safe to call from several threads at once.
  [[nodiscard]] bool Convert(const std::uint8_t* src, gdi::Pixel* dst) const;

 private:
  [[nodiscard]] bool Reference(const std::uint8_t* src, gdi::Pixel* dst) const;
  template <int kBits>
  [[nodiscard]] bool Packed(const std::uint8_t* src, gdi::Pixel* dst) const;
  [[nodiscard]] bool Indexed8(const std::uint8_t* src, gdi::Pixel* dst) const;
  [[nodiscard]] bool Fields32(const std::uint8_t* src, gdi::Pixel* dst) const;

  std::int32_t width_;
  int bits_;
  RowKernel kernel_;
  std::array<Channel, 3> channels_;
  std::vector<gdi::Pixel> palette_;  // the file's table, as many entries as it has
  // 1, 2 and 4 bits: the pixels of each byte value, 8 / bits of them per value, and whether all
  // of its indices lie in the table. 8 bits: the table padded to 256 entries. 16 bits: every
  // value's colour.
  std::vector<gdi::Pixel> table_;
  std::array<bool, 256> byte_valid_{};
  bool palette_complete_ = false;
  // 32 bits with masks: each channel's scaled value for each of its raw values (when it has at
  // most 12 bits).
  std::array<std::vector<std::uint8_t>, 3> scales_;
  bool plain32_ = false;
};

// A channel's bits scaled to eight, rounding to the nearest value.
[[nodiscard]] std::uint32_t ScaleChannel(std::uint32_t raw, const Channel& c);

}  // namespace graphics::bmp
