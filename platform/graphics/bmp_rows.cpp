/*
 * Converts the rows of one uncompressed picture to 0x00RRGGBB pixels. The constructor does the
 * work that depends on depth, palette and masks and leaves the results in lookup tables; Convert
 * then picks a loop by depth and only reads those tables. The indexed depths can fail, when a
 * pixel names a colour the palette lacks, while the 16, 24 and 32-bit paths always return true.
 * With the reference kernel no tables are built and every pixel is worked out from the palette or
 * the masks.
 */
#include "bmp_rows.h"

#include <algorithm>
#include <cstring>

namespace graphics::bmp {
namespace {

// The widest channel given a table of its own; wider ones (which no common writer produces) are
// scaled pixel by pixel.
constexpr int kMaxTabledChannelBits = 12;

gdi::Pixel FromFields(std::uint32_t raw, const std::array<Channel, 3>& ch) {
  return ScaleChannel(raw, ch[0]) << 16 | ScaleChannel(raw, ch[1]) << 8 | ScaleChannel(raw, ch[2]);
}

// Copies through memcpy because pixel data need not be aligned to four bytes. The value has the
// machine's byte order, and the shifts in the callers count on the first byte being the lowest.
std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

// Adding half of max before dividing rounds to nearest: a 5-bit 16 gives (16 * 255 + 15) / 31 =
// 132. The product needs 64 bits for wide channels, and the mask must not be empty, since max
// would then be 0 and the division would fail.
std::uint32_t ScaleChannel(std::uint32_t raw, const Channel& c) {
  const std::uint64_t v = (raw & c.mask) >> c.shift;
  const std::uint64_t max = (std::uint64_t{1} << c.bits) - 1;
  return std::uint32_t((v * 255 + max / 2) / max);
}

RowConverter::RowConverter(const Info& info, RowKernel kernel)
    : width_(info.width),
      bits_(info.bit_count),
      kernel_(kernel),
      channels_(info.channels),
      palette_(info.palette) {
  // Reference reads only the palette and the channels, so the tables stay empty.
  if (kernel_ == RowKernel::kReference) return;
  if (bits_ <= 8) {
    palette_complete_ = palette_.size() >= (std::size_t{1} << bits_);
  }
  if (bits_ < 8) {
    const int per_byte = 8 / bits_;
    const unsigned mask = (1u << bits_) - 1;
    table_.resize(256 * std::size_t(per_byte));
    for (unsigned b = 0; b < 256; ++b) {
      byte_valid_[b] = true;
      for (int i = 0; i < per_byte; ++i) {
        // The leftmost pixel sits in the highest bits. At 2 bits, byte 0x1B gives shifts 6, 4, 2,
        // 0 and indices 0, 1, 2, 3.
        const unsigned index = (b >> (8 - bits_ * (i + 1))) & mask;
        const bool known = index < palette_.size();
        byte_valid_[b] = byte_valid_[b] && known;
        // The 0 only fills the slot: Packed refuses such a byte before copying its pixels.
        table_[b * per_byte + i] = known ? palette_[index] : 0;
      }
    }
  } else if (bits_ == 8) {
    table_.assign(256, 0);
    std::copy_n(palette_.begin(), std::min<std::size_t>(palette_.size(), 256), table_.begin());
  } else if (bits_ == 16) {
    table_.resize(1 << 16);
    for (std::uint32_t v = 0; v < table_.size(); ++v) table_[v] = FromFields(v, channels_);
  } else if (bits_ == 32) {
    // These masks already match the output layout, so clearing the top byte is all Convert has to
    // do.
    plain32_ =
        channels_[0].mask == 0xFF0000 && channels_[1].mask == 0xFF00 && channels_[2].mask == 0xFF;
    bool tabled = !plain32_;
    // One channel that is too wide leaves all three without tables; Fields32 relies on this when
    // it tests only the first.
    for (const Channel& c : channels_) tabled = tabled && c.bits <= kMaxTabledChannelBits;
    for (int i = 0; tabled && i < 3; ++i) {
      const Channel& c = channels_[std::size_t(i)];
      std::vector<std::uint8_t>& scale = scales_[std::size_t(i)];
      scale.resize(std::size_t{1} << c.bits);
      for (std::uint32_t v = 0; v < scale.size(); ++v) {
        // Shifting v back to the channel's place lets ScaleChannel mask and shift it as it would a
        // raw pixel.
        scale[v] = std::uint8_t(ScaleChannel(v << c.shift, c));
      }
    }
  }
}

bool RowConverter::Convert(const std::uint8_t* src, gdi::Pixel* dst) const {
  if (kernel_ == RowKernel::kReference) return Reference(src, dst);
  switch (bits_) {
    case 1:
      return Packed<1>(src, dst);
    case 2:
      return Packed<2>(src, dst);
    case 4:
      return Packed<4>(src, dst);
    case 8:
      return Indexed8(src, dst);
    case 16:
      for (std::int32_t x = 0; x < width_; ++x) {
        dst[x] = table_[std::uint32_t(src[2 * x]) | std::uint32_t(src[2 * x + 1]) << 8];
      }
      return true;
    case 24: {
      // Four pixels from three 32-bit loads; the rest byte by byte.
      std::int32_t x = 0;
      // Each pass reads exactly 12 bytes, the size of four pixels, so the loop never reads past
      // the row's own bytes.
      for (; x + 4 <= width_; x += 4, src += 12) {
        const std::uint32_t a = Load32(src), b = Load32(src + 4), c = Load32(src + 8);
        dst[x] = a & 0x00FFFFFF;
        // Pixel 1 starts at byte 3: its blue is the top byte of a, its green and red the two low
        // bytes of b.
        dst[x + 1] = (a >> 24 | b << 8) & 0x00FFFFFF;
        dst[x + 2] = (b >> 16 | c << 16) & 0x00FFFFFF;
        dst[x + 3] = c >> 8;
      }
      for (; x < width_; ++x, src += 3) {
        dst[x] = gdi::Pixel(src[2]) << 16 | gdi::Pixel(src[1]) << 8 | src[0];
      }
      return true;
    }
    default:  // 32
      if (plain32_) {
        for (std::int32_t x = 0; x < width_; ++x) dst[x] = Load32(src + 4 * x) & 0x00FFFFFF;
        return true;
      }
      return Fields32(src, dst);
  }
}

template <int kBits>
bool RowConverter::Packed(const std::uint8_t* src, gdi::Pixel* dst) const {
  constexpr int kPerByte = 8 / kBits;
  const std::int32_t whole = width_ / kPerByte;
  for (std::int32_t i = 0; i < whole; ++i) {
    const unsigned b = src[i];
    // Every pixel of a whole byte is wanted, so one bad index refuses the row. Pixels before it
    // have already been written to dst.
    if (!palette_complete_ && !byte_valid_[b]) return false;
    std::memcpy(dst + i * kPerByte, &table_[b * kPerByte], kPerByte * sizeof(gdi::Pixel));
  }
  // The last byte's unused low bits are padding, whatever index they would make.
  const std::int32_t rest = width_ - whole * kPerByte;
  // At 4 bits and width 5, whole is 2 and rest is 1, so only the high half of src[2] is checked
  // and used. When rest is 0, src[whole] is not touched.
  for (std::int32_t i = 0; i < rest; ++i) {
    const unsigned index = (src[whole] >> (8 - kBits * (i + 1))) & ((1u << kBits) - 1);
    if (index >= palette_.size()) return false;
    dst[whole * kPerByte + i] = palette_[index];
  }
  return true;
}

bool RowConverter::Indexed8(const std::uint8_t* src, gdi::Pixel* dst) const {
  if (palette_complete_) {
    for (std::int32_t x = 0; x < width_; ++x) dst[x] = table_[src[x]];
    return true;
  }
  const std::size_t count = palette_.size();
  for (std::int32_t x = 0; x < width_; ++x) {
    // The table is padded with zeros, so without this test a bad index would come out as black.
    if (src[x] >= count) return false;
    dst[x] = table_[src[x]];
  }
  return true;
}

bool RowConverter::Fields32(const std::uint8_t* src, gdi::Pixel* dst) const {
  // Empty scales mean that some channel was too wide for a table, so each pixel is scaled by
  // division.
  if (scales_[0].empty()) {
    for (std::int32_t x = 0; x < width_; ++x) dst[x] = FromFields(Load32(src + 4 * x), channels_);
    return true;
  }
  const Channel &r = channels_[0], &g = channels_[1], &b = channels_[2];
  for (std::int32_t x = 0; x < width_; ++x) {
    const std::uint32_t raw = Load32(src + 4 * x);
    dst[x] = gdi::Pixel(scales_[0][(raw & r.mask) >> r.shift]) << 16 |
             gdi::Pixel(scales_[1][(raw & g.mask) >> g.shift]) << 8 |
             scales_[2][(raw & b.mask) >> b.shift];
  }
  return true;
}

// The converter the fast ones are checked against: each pixel on its own, as the format
// describes it.
bool RowConverter::Reference(const std::uint8_t* src, gdi::Pixel* dst) const {
  for (std::int32_t x = 0; x < width_; ++x) {
    switch (bits_) {
      case 16:
        dst[x] =
            FromFields(std::uint32_t(src[2 * x]) | std::uint32_t(src[2 * x + 1]) << 8, channels_);
        break;
      case 24:
        dst[x] = gdi::Pixel(src[3 * x + 2]) << 16 | gdi::Pixel(src[3 * x + 1]) << 8 | src[3 * x];
        break;
      case 32:
        dst[x] = FromFields(Load32(src + 4 * x), channels_);
        break;
      default: {
        const int per_byte = 8 / bits_;
        // At 4 bits, x = 3 falls in byte 1 with shift 8 - 4 * 2 = 0, the low half.
        const int shift = 8 - bits_ * (x % per_byte + 1);
        const unsigned index = (src[x / per_byte] >> shift) & ((1u << bits_) - 1);
        if (index >= palette_.size()) return false;
        dst[x] = palette_[index];
      }
    }
  }
  return true;
}

}  // namespace graphics::bmp
