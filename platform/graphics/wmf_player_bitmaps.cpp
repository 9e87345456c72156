// The player's block transfers.
#include <cmath>
#include <cstdlib>

#include "bmp_reader.h"
#include "wmf_playback.h"

namespace graphics::wmf::detail {

namespace {

// Whether a packed DIB stores its rows bottom-up, in which case the source coordinates of
// every DIB transfer record count from its last row.
bool BottomUp(std::span<const std::uint8_t> dib) {
  ParamReader in(dib);
  const std::uint32_t header = in.U32();
  if (header < 40) return true;  // the 12-byte core header has no top-down form
  in.Skip(4);
  // The height follows the width, and its sign gives the row order: 50 is bottom-up, -50 top-down.
  return static_cast<std::int32_t>(in.U32()) > 0;
}

}  // namespace

// Reads the dimensions from the header first, so that a bitmap of more than kMaxDibPixels pixels
// is turned away before DecodePackedDib is called. On an empty result the transfer records draw
// nothing and a pattern brush falls back to a solid one.
std::optional<gdi::Surface> DecodeRecordDib(std::span<const std::uint8_t> dib) {
  ParamReader in(dib);
  const std::uint32_t header = in.U32();
  std::int64_t w = 0, h = 0;
  if (header == 12) {
    w = in.U16();
    h = in.U16();
  } else {
    w = static_cast<std::int32_t>(in.U32());
    h = static_cast<std::int32_t>(in.U32());
  }
  if (in.failed() || w == INT32_MIN || h == INT32_MIN) return std::nullopt;
  // The product is taken in 64 bits and cannot overflow: two magnitudes below 2^31 multiply to
  // less than 2^62.
  if (std::llabs(w) * std::llabs(h) > kMaxDibPixels) return std::nullopt;
  auto decoded = DecodePackedDib(dib);
  if (!decoded) return std::nullopt;
  return decoded.take();
}

// Returns true for every transfer function handled here, even when the record is too short or its
// DIB cannot be decoded and nothing is drawn; false means the function code is not a block
// transfer.
bool Playback::BitmapRecord(std::uint16_t function, ParamReader& in) {
  // Destination rectangle in logical units onto device pixels, extents kept signed.
  const auto blit = [&](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                        const gdi::Surface* source, std::int32_t sx, std::int32_t sy,
                        std::int32_t sw, std::int32_t sh, gdi::Rop3 rop) {
    // Both corners are mapped and the device extents are their difference, so blocks that share a
    // logical edge share a device edge whatever the rounding.
    const gdi::Point a = Map(x, y), b = Map(x + w, y + h);
    ExtendBox(x, y, x + w, y + h);
    if (source == nullptr || !gdi::Rop3UsesSource(rop)) {
      dc_.PatBlt(a.x, a.y, b.x - a.x, b.y - a.y, rop);
    } else {
      dc_.StretchBlt(a.x, a.y, b.x - a.x, b.y - a.y, source, sx, sy, sw, sh, rop);
    }
  };
  switch (function) {
    case kPatBlt: {
      const gdi::Rop3 rop = in.U32();
      const std::int32_t h = in.I16(), w = in.I16(), y = in.I16(), x = in.I16();
      if (!in.failed()) blit(x, y, w, h, nullptr, 0, 0, 0, 0, rop);
      return true;
    }
    case kBitBlt:
    case kDibBitBlt: {
      // Must be tested before any read shortens remaining(): 4 bytes of raster operation, 4 of
      // source origin, 2 skipped and 8 of destination make 18.
      const bool no_source = in.remaining() == 18;
      const gdi::Rop3 rop = in.U32();
      const std::int32_t sy = in.I16(), sx = in.I16();
      if (no_source) in.Skip(2);
      const std::int32_t h = in.I16(), w = in.I16(), y = in.I16(), x = in.I16();
      if (in.failed()) return true;
      if (no_source || function == kBitBlt) {
        // A device-dependent source bitmap is not read; only the source-free part applies.
        if (no_source || !gdi::Rop3UsesSource(rop)) blit(x, y, w, h, nullptr, 0, 0, 0, 0, rop);
        return true;
      }
      auto dib = DecodeRecordDib(in.rest());
      if (!dib) return true;
      // A bottom-up sy counts from the last row, but the surface is addressed from the top: with
      // 100 rows, sy 10 and h 20, the block starts at row 70.
      const std::int32_t top = BottomUp(in.rest()) ? dib->height() - sy - h : sy;
      blit(x, y, w, h, &*dib, sx, top, w, h, rop);
      return true;
    }
    case kStretchBlt:
    case kDibStretchBlt: {
      // Two more source fields than above: 4 + 8 + 2 + 8 = 22 bytes.
      const bool no_source = in.remaining() == 22;
      const gdi::Rop3 rop = in.U32();
      const std::int32_t sh = in.I16(), sw = in.I16(), sy = in.I16(), sx = in.I16();
      if (no_source) in.Skip(2);
      const std::int32_t h = in.I16(), w = in.I16(), y = in.I16(), x = in.I16();
      if (in.failed()) return true;
      if (no_source || function == kStretchBlt) {
        if (no_source || !gdi::Rop3UsesSource(rop)) blit(x, y, w, h, nullptr, 0, 0, 0, 0, rop);
        return true;
      }
      auto dib = DecodeRecordDib(in.rest());
      if (!dib) return true;
      // The flip takes the source height sh, since h is a destination extent and may differ.
      const std::int32_t top = BottomUp(in.rest()) ? dib->height() - sy - sh : sy;
      blit(x, y, w, h, &*dib, sx, top, sw, sh, rop);
      return true;
    }
    case kStretchDib: {
      const gdi::Rop3 rop = in.U32();
      in.Skip(2);  // colour usage
      const std::int32_t sh = in.I16(), sw = in.I16(), sy = in.I16(), sx = in.I16();
      const std::int32_t h = in.I16(), w = in.I16(), y = in.I16(), x = in.I16();
      if (in.failed()) return true;
      auto dib = DecodeRecordDib(in.rest());
      if (!dib) return true;
      const std::int32_t top = BottomUp(in.rest()) ? dib->height() - sy - sh : sy;
      blit(x, y, w, h, &*dib, sx, top, sw, sh, rop);
      return true;
    }
    case kSetDibToDev: {
      in.Skip(2);  // colour usage
      in.Skip(2);  // scan count
      in.Skip(2);  // start scan
      const std::int32_t sy = in.I16(), sx = in.I16();
      const std::int32_t h = in.I16(), w = in.I16(), y = in.I16(), x = in.I16();
      if (in.failed()) return true;
      auto dib = DecodeRecordDib(in.rest());
      if (!dib) return true;
      const std::int32_t top = BottomUp(in.rest()) ? dib->height() - sy - h : sy;
      // The record has no raster operation and a single pair of extents: w by h source pixels go
      // onto w by h logical units, so a scaling mapping still stretches them.
      blit(x, y, w, h, &*dib, sx, top, w, h, gdi::SRCCOPY);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace graphics::wmf::detail
