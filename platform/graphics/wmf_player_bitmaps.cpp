// The player's block transfers and the text records.
#include <cmath>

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
  return static_cast<std::int32_t>(in.U32()) > 0;
}

}  // namespace

bool Playback::BitmapRecord(std::uint16_t function, ParamReader& in) {
  // Destination rectangle in logical units onto device pixels, extents kept signed.
  const auto blit = [&](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                        const gdi::Surface* source, std::int32_t sx, std::int32_t sy,
                        std::int32_t sw, std::int32_t sh, gdi::Rop3 rop) {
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
      auto dib = DecodePackedDib(in.rest());
      if (!dib) return true;
      const std::int32_t top = BottomUp(in.rest()) ? dib.value().height() - sy - h : sy;
      blit(x, y, w, h, &dib.value(), sx, top, w, h, rop);
      return true;
    }
    case kStretchBlt:
    case kDibStretchBlt: {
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
      auto dib = DecodePackedDib(in.rest());
      if (!dib) return true;
      const std::int32_t top = BottomUp(in.rest()) ? dib.value().height() - sy - sh : sy;
      blit(x, y, w, h, &dib.value(), sx, top, sw, sh, rop);
      return true;
    }
    case kStretchDib: {
      const gdi::Rop3 rop = in.U32();
      in.Skip(2);  // colour usage
      const std::int32_t sh = in.I16(), sw = in.I16(), sy = in.I16(), sx = in.I16();
      const std::int32_t h = in.I16(), w = in.I16(), y = in.I16(), x = in.I16();
      if (in.failed()) return true;
      auto dib = DecodePackedDib(in.rest());
      if (!dib) return true;
      const std::int32_t top = BottomUp(in.rest()) ? dib.value().height() - sy - sh : sy;
      blit(x, y, w, h, &dib.value(), sx, top, sw, sh, rop);
      return true;
    }
    case kSetDibToDev: {
      in.Skip(2);  // colour usage
      in.Skip(2);  // scan count
      in.Skip(2);  // start scan
      const std::int32_t sy = in.I16(), sx = in.I16();
      const std::int32_t h = in.I16(), w = in.I16(), y = in.I16(), x = in.I16();
      if (in.failed()) return true;
      auto dib = DecodePackedDib(in.rest());
      if (!dib) return true;
      const std::int32_t top = BottomUp(in.rest()) ? dib.value().height() - sy - h : sy;
      blit(x, y, w, h, &dib.value(), sx, top, w, h, gdi::SRCCOPY);
      return true;
    }
    default:
      return false;
  }
}

bool Playback::TextRecord(std::uint16_t function, ParamReader& in) {
  if (function != kTextOut && function != kExtTextOut) return false;
  gdi::TextRun run;
  std::int32_t x = 0, y = 0;
  std::size_t count = 0;
  if (function == kTextOut) {
    count = in.U16();
    const auto text = in.Bytes(count + (count & 1));
    y = in.I16();
    x = in.I16();
    if (in.failed()) return true;
    run.text.assign(text.begin(), text.begin() + count);
  } else {
    y = in.I16();
    x = in.I16();
    count = in.U16();
    run.options = in.U16();
    if (run.options & (gdi::ETO_OPAQUE | gdi::ETO_CLIPPED)) {
      const std::int32_t l = in.I16(), t = in.I16(), r = in.I16(), b = in.I16();
      run.box = MapRect(l, t, r, b);
    }
    const auto text = in.Bytes(count);
    if (in.failed()) return true;
    run.text.assign(text.begin(), text.end());
    if (count & 1) in.Skip(1);
    // The advances are optional; when present there is one for each character.
    if (!in.failed() && in.remaining() >= count * 2) {
      double pos = 0;
      std::int32_t last = 0;
      for (std::size_t i = 0; i < count; ++i) {
        pos += in.I16() * ScaleX();
        const auto device = static_cast<std::int32_t>(std::lround(pos));
        run.advances.push_back(device - last);
        last = device;
      }
    }
  }
  if (text_ == nullptr) return true;
  run.align = state_.text_align;
  const gdi::Point origin = Map(x, y);
  run.origin = (run.align & gdi::TA_UPDATECP) ? dc_.state().position : origin;
  gdi::Font font = state_.font ? state_.font->font : gdi::Font{};
  font.height = static_cast<std::int32_t>(std::lround(font.height * std::abs(ScaleY())));
  font.width = static_cast<std::int32_t>(std::lround(font.width * std::abs(ScaleX())));
  const std::int32_t advance = text_->DrawText(dc_, font, run);
  if (run.align & gdi::TA_UPDATECP)
    dc_.MoveTo(run.origin.x + advance, run.origin.y);
  return true;
}

}  // namespace graphics::wmf::detail
