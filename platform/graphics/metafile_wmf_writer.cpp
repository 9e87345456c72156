/*
 * Turns a metafile's content into the bytes of a placeable Windows metafile. Each record of a
 * recording is scaled through a mapping and appended to one growing body, while content that was
 * read from a file is handed to File. Pens and brushes take numbered slots in an object table, and
 * the writer keeps the current pen, brush and background colour because later records depend on
 * them. Finish puts the headers in front of the body, so it has to run last, after Content.
 */
#include "metafile_wmf_writer.h"

#include <algorithm>

#include "metafile_wmf_writer_detail.h"
#include "wmf_records.h"

namespace graphics::detail {

// Returns the slot the pen takes. A create record carries no index: playback puts the object in
// its lowest free slot, so Allocate has to be called in the same order as the create records are
// written.
int WmfWriter::Pen(const gdi::Pen& pen, const Mapping& m) {
  const int slot = Allocate();
  Begin(wmf::kCreatePenIndirect);
  Word(std::uint16_t(pen.style));
  // A visible width never shrinks away: 3 at a scale of 2 gives 6, while 1 at a scale of 0.25
  // still gives 1. Zero or less stays 0. Only the horizontal scale counts.
  Word(std::uint16_t(pen.width > 0 ? std::max<std::int32_t>(1, Clamp16(pen.width * m.sx)) : 0));
  Word(0);
  Word32(pen.color & 0x00FFFFFF);
  End();
  return slot;
}

// Reads text_color_ and bk_color_ for a monochrome pattern, so the result holds only for the
// colours current at the call. The caller selects the slot and deletes it.
int WmfWriter::Brush(const gdi::Brush& brush) {
  const int slot = Allocate();
  if (brush.style == gdi::BS_PATTERN && !brush.pattern.empty()) {
    const gdi::Surface& tile = brush.pattern;
    const std::int32_t w = tile.width(), h = tile.height();
    Begin(wmf::kDibCreatePatternBrush);
    Word(5);  // BS_DIBPATTERN
    Word(0);  // colours given as RGB
    if (brush.monochrome) {
      // A 1-bit DIB whose two colours are the text colour (clear bits) and the background
      // colour (set bits) the pattern is drawn in now; Content writes it again when the
      // background colour changes.
      const std::size_t stride = ((std::size_t(w) + 31) / 32) * 4;
      // Rows are padded to 32 bits: a tile 40 pixels wide gives a stride of (71 / 32) * 4 = 8
      // bytes.
      Word32(40);
      Word32(std::uint32_t(w));
      Word32(std::uint32_t(h));
      Word(1);
      Word(1);
      Word32(0);
      Word32(std::uint32_t(stride * h));
      Word32(0);
      Word32(0);
      Word32(2);
      Word32(0);
      for (const gdi::ColorRef c : {text_color_, bk_color_}) {
        // A DIB colour entry is blue, green, red, zero, whereas a ColorRef has red in its low
        // byte.
        body_.push_back(std::uint8_t(c >> 16));
        body_.push_back(std::uint8_t(c >> 8));
        body_.push_back(std::uint8_t(c));
        body_.push_back(0);
      }
      // DIB rows run from the bottom up. The leftmost pixel goes into the top bit, and the bits
      // beyond the tile's width stay clear as padding.
      for (std::int32_t y = h - 1; y >= 0; --y) {
        const gdi::Pixel* row = tile.Row(y);
        for (std::size_t x = 0; x < stride * 8; x += 8) {
          std::uint8_t bits = 0;
          for (std::size_t b = 0; b < 8; ++b)
            if (x + b < std::size_t(w) && row[x + b] != 0) bits |= std::uint8_t(0x80 >> b);
          body_.push_back(bits);
        }
      }
    } else {
      Dib(tile);
    }
    End();
    return slot;
  }
  Begin(wmf::kCreateBrushIndirect);
  // Any other style falls back to solid, including a pattern brush whose pattern is empty.
  const int style =
      brush.style == gdi::BS_NULL || brush.style == gdi::BS_HATCHED ? brush.style : gdi::BS_SOLID;
  Word(std::uint16_t(style));
  Word32(brush.color & 0x00FFFFFF);
  Word(std::uint16_t(brush.hatch));
  End();
  return slot;
}

// A bottom-up 24-bit DIB of the source rectangle's pixels.
void WmfWriter::Bitmap(const record::StretchBlt& r, const Mapping& m) {
  const std::int16_t dx = m.X(r.dest.left), dy = m.Y(r.dest.top);
  // The far edge is mapped and the near one subtracted, so the extent keeps its sign: left 10 and
  // right 4 at a scale of 2 and origin 0 give dx 20 and dw 8 - 20 = -12, a mirrored copy.
  const std::int16_t dw = Clamp16(m.ox + r.dest.right * m.sx) - dx;
  const std::int16_t dh = Clamp16(m.oy + r.dest.bottom * m.sy) - dy;
  if (!r.source || r.source->empty()) {
    // Without source pixels the transfer becomes a pattern fill with the same raster operation,
    // its low word first.
    Record(wmf::kPatBlt, {std::int32_t(r.rop & 0xFFFF), std::int32_t(r.rop >> 16), dh, dw, dy, dx});
    return;
  }
  const gdi::Surface& s = *r.source;
  // Dib writes the whole surface, and the source rectangle in the record picks the part to copy.
  // The limit is therefore checked on the full size, in 64 bits so that the product can't
  // overflow.
  const std::int32_t w = s.width(), h = s.height();
  // A bitmap the reader would not draw is not left out silently: the file is refused.
  if (std::int64_t(w) * h > wmf::kMaxDibPixels) throw ETooLargeToWrite();
  Begin(wmf::kDibStretchBlt);
  Word32(r.rop);
  Word(std::uint16_t(r.source_rect.bottom - r.source_rect.top));
  Word(std::uint16_t(r.source_rect.right - r.source_rect.left));
  Word(std::uint16_t(r.source_rect.top));
  Word(std::uint16_t(r.source_rect.left));
  Word(std::uint16_t(dh));
  Word(std::uint16_t(dw));
  Word(std::uint16_t(dy));
  Word(std::uint16_t(dx));
  Dib(s);
  End();
}

// A packed bottom-up 24-bit DIB of the surface.
void WmfWriter::Dib(const gdi::Surface& s) {
  const std::int32_t w = s.width(), h = s.height();
  // Rounded up to a multiple of four: 5 pixels take 15 bytes, so the stride is 16 and each row
  // ends with one padding byte.
  const std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t{3};
  Word32(40);
  Word32(std::uint32_t(w));
  Word32(std::uint32_t(h));
  Word(1);
  Word(24);
  Word32(0);
  Word32(std::uint32_t(stride * h));
  Word32(0);
  Word32(0);
  Word32(0);
  Word32(0);
  for (std::int32_t y = h - 1; y >= 0; --y) {
    const gdi::Pixel* row = s.Row(y);
    const std::size_t row_start = body_.size();
    for (std::int32_t x = 0; x < w; ++x) {
      body_.push_back(std::uint8_t(row[x]));
      body_.push_back(std::uint8_t(row[x] >> 8));
      body_.push_back(std::uint8_t(row[x] >> 16));
    }
    while (body_.size() - row_start < stride) body_.push_back(0);
  }
}

// Calls itself for nested pictures. Slots, selected objects and background colour belong to the
// writer and carry across those calls; only the mapping is local.
void WmfWriter::Content(const MetafileContent& content, const gdi::Rect& dest) {
  if (content.file) {
    File(*content.file, dest);
    return;
  }
  Mapping m;
  m.ox = dest.left;
  m.oy = dest.top;
  // A 200 pixel wide frame drawn into 100 units gives 0.5. An empty frame uses 1, which avoids
  // dividing by zero.
  m.sx = content.width > 0 ? dest.Width() / double(content.width) : 1;
  m.sy = content.height > 0 ? dest.Height() / double(content.height) : 1;
  for (const MetafileRecord& any : content.records) {
    std::visit(
        [&](const auto& r) {
          using R = std::decay_t<decltype(r)>;
          if constexpr (std::is_same_v<R, record::SelectPen>) {
            // The new pen is created and selected before the old one is deleted, so the pen in use
            // is never the one removed. Brushes follow the same order.
            const int slot = Pen(r.pen, m);
            Record(wmf::kSelectObject, {slot});
            Delete(pen_slot_);
            pen_slot_ = slot;
          } else if constexpr (std::is_same_v<R, record::SelectBrush>) {
            brush_ = r.brush;
            const int slot = Brush(r.brush);
            Record(wmf::kSelectObject, {slot});
            Delete(brush_slot_);
            brush_slot_ = slot;
          } else if constexpr (std::is_same_v<R, record::SetRop2>) {
            Record(wmf::kSetRop2, {r.rop2});
          } else if constexpr (std::is_same_v<R, record::SetBkMode>) {
            Record(wmf::kSetBkMode, {r.mode});
          } else if constexpr (std::is_same_v<R, record::SetBkColor>) {
            Record(wmf::kSetBkColor, {std::int32_t(r.color & 0xFFFF), std::int32_t(r.color >> 16)});
            // Must be set before Brush is called below, which bakes this colour into the pattern's
            // colour table.
            bk_color_ = r.color & 0x00FFFFFF;
            if (brush_.style == gdi::BS_PATTERN && brush_.monochrome) {
              const int slot = Brush(brush_);
              Record(wmf::kSelectObject, {slot});
              Delete(brush_slot_);
              brush_slot_ = slot;
            }
          } else if constexpr (std::is_same_v<R, record::MoveTo>) {
            // Metafile parameters are stored last argument first, hence y before x here and
            // bottom, right, top, left for boxes.
            Record(wmf::kMoveTo, {m.Y(r.to.y), m.X(r.to.x)});
          } else if constexpr (std::is_same_v<R, record::LineTo>) {
            Record(wmf::kLineTo, {m.Y(r.to.y), m.X(r.to.x)});
          } else if constexpr (std::is_same_v<R, record::Rectangle> ||
                               std::is_same_v<R, record::Ellipse>) {
            Record(std::is_same_v<R, record::Rectangle> ? wmf::kRectangle : wmf::kEllipse,
                   {m.Y(r.box.bottom), m.X(r.box.right), m.Y(r.box.top), m.X(r.box.left)});
          } else if constexpr (std::is_same_v<R, record::RoundRect>) {
            Record(wmf::kRoundRect,
                   {Clamp16(r.corner_height * m.sy), Clamp16(r.corner_width * m.sx),
                    m.Y(r.box.bottom), m.X(r.box.right), m.Y(r.box.top), m.X(r.box.left)});
          } else if constexpr (std::is_same_v<R, record::FillRect>) {
            // A fill is a pattern copy with a brush of its own, the current one selected back.
            const int slot = Brush(r.brush);
            Record(wmf::kSelectObject, {slot});
            const gdi::Rect b = r.box;
            const std::int16_t x = m.X(b.left), y = m.Y(b.top);
            Record(wmf::kPatBlt,
                   {std::int32_t(gdi::PATCOPY & 0xFFFF), std::int32_t(gdi::PATCOPY >> 16),
                    m.Y(b.bottom) - y, m.X(b.right) - x, y, x});
            // brush_ was not touched by the fill, so a later background colour change still
            // rewrites the current brush and not the fill's.
            if (brush_slot_ >= 0) Record(wmf::kSelectObject, {brush_slot_});
            Delete(slot);
          } else if constexpr (std::is_same_v<R, record::SetPixel>) {
            Record(wmf::kSetPixel, {std::int32_t(r.color & 0xFFFF), std::int32_t(r.color >> 16),
                                    m.Y(r.at.y), m.X(r.at.x)});
          } else if constexpr (std::is_same_v<R, record::StretchBlt>) {
            Bitmap(r, m);
          } else if constexpr (std::is_same_v<R, record::Play>) {
            // Leaves only the visitor; the loop goes on with the next record.
            if (!r.content) return;
            // The rectangle is already in file units and the nested call derives its scale from
            // it, so scales multiply: at 0.5 outside, a picture placed at 0 to 100 is laid out on
            // 0 to 50.
            const gdi::Rect d{m.X(r.dest.left), m.Y(r.dest.top), m.X(r.dest.right),
                              m.Y(r.dest.bottom)};
            Content(*r.content, d);
          }
        },
        any);
  }
}

std::vector<std::uint8_t> WmfWriter::Finish(std::int32_t width, std::int32_t height) {
  Record(wmf::kEof, {});
  const std::int16_t w = Clamp16(width), h = Clamp16(height);
  std::vector<std::uint8_t> out;
  const auto word = [&](std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  };
  // Placeable header: key, handle, box, units per inch, reserved, checksum over the ten words.
  word(std::uint16_t(wmf::kPlaceableKey));
  word(std::uint16_t(wmf::kPlaceableKey >> 16));
  word(0);
  word(0);
  word(0);
  word(std::uint16_t(w));
  word(std::uint16_t(h));
  word(96);
  word(0);
  word(0);
  std::uint16_t checksum = 0;
  // At this point out holds exactly the twenty bytes before the checksum.
  for (std::size_t i = 0; i < out.size(); i += 2) checksum ^= out[i] | (out[i + 1] << 8);
  word(checksum);
  // The window the records are laid out in, then the records.
  std::vector<std::uint8_t> prologue;
  // Sets the picture's records aside so that the window setup can be written in front of them. It
  // goes through Record as well, and so before the counters are checked and put in the header.
  std::swap(prologue, body_);
  Record(wmf::kSetMapMode, {wmf::MM_ANISOTROPIC});
  Record(wmf::kSetWindowOrg, {0, 0});
  Record(wmf::kSetWindowExt, {h, w});
  body_.insert(body_.end(), prologue.begin(), prologue.end());
  // What the reader takes: its record, size and object table limits, all of the file read.
  if (records_ > wmf::kMaxRecords + kEndRecords ||
      out.size() + 18 + body_.size() > wmf::kMaxFileBytes || slots_.size() > 0xFFFF) {
    throw ETooLargeToWrite();
  }
  // Counted in 16-bit words from the standard header on, without the placeable one: a body of 100
  // bytes gives 9 + 50 = 59.
  const std::size_t words = 9 + body_.size() / 2;
  word(1);
  word(9);
  word(0x0300);
  word(std::uint16_t(words));
  word(std::uint16_t(words >> 16));
  word(std::uint16_t(slots_.size()));
  word(std::uint16_t(max_record_));
  word(std::uint16_t(max_record_ >> 16));
  word(0);
  out.insert(out.end(), body_.begin(), body_.end());
  return out;
}

}  // namespace graphics::detail

namespace graphics {

// The target rectangle equals the frame, so a recording with a non-empty frame is written at a
// scale of 1. ETooLargeToWrite passes through to the caller, and no partial file is returned.
std::vector<std::uint8_t> EncodeRecordsAsWmf(const MetafileContent& content) {
  detail::WmfWriter writer;
  writer.Content(content, {0, 0, content.width, content.height});
  return writer.Finish(content.width, content.height);
}

}  // namespace graphics
