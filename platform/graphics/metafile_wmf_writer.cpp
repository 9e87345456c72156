#include "metafile_wmf_writer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "wmf_player.h"
#include "wmf_reader.h"
#include "wmf_records.h"

namespace graphics {

namespace {

std::int16_t Clamp16(double v) {
  if (!(v > -32768.0)) return -32768;
  if (v >= 32767.0) return 32767;
  return static_cast<std::int16_t>(std::floor(v + 0.5));
}

class WmfWriter {
 public:
  std::vector<std::uint8_t> Finish(std::int32_t width, std::int32_t height);

  void Content(const MetafileContent& content, const gdi::Rect& dest);

 private:
  struct Mapping {
    double ox = 0, oy = 0, sx = 1, sy = 1;
    [[nodiscard]] std::int16_t X(std::int32_t x) const { return Clamp16(ox + x * sx); }
    [[nodiscard]] std::int16_t Y(std::int32_t y) const { return Clamp16(oy + y * sy); }
  };

  void Begin(std::uint16_t function) {
    start_ = body_.size();
    Word32(0);
    Word(function);
  }
  void End() {
    const std::size_t words = (body_.size() - start_) / 2;
    for (int i = 0; i < 4; ++i) body_[start_ + i] = std::uint8_t(words >> (8 * i));
    max_record_ = std::max(max_record_, words);
  }
  void Word(std::uint16_t w) {
    body_.push_back(std::uint8_t(w));
    body_.push_back(std::uint8_t(w >> 8));
  }
  void Word32(std::uint32_t w) {
    Word(std::uint16_t(w));
    Word(std::uint16_t(w >> 16));
  }
  void Record(std::uint16_t function, std::initializer_list<std::int32_t> params) {
    Begin(function);
    for (const std::int32_t p : params) Word(std::uint16_t(p));
    End();
  }
  // The lowest free slot of the object table, as the player fills it.
  int Allocate() {
    for (int i = 0; i < int(slots_.size()); ++i)
      if (!slots_[i]) {
        slots_[i] = true;
        return i;
      }
    slots_.push_back(true);
    return int(slots_.size()) - 1;
  }
  void Delete(int slot) {
    if (slot < 0) return;
    Record(wmf::kDeleteObject, {slot});
    slots_[slot] = false;
  }
  int Pen(const gdi::Pen& pen, const Mapping& m);
  int Brush(const gdi::Brush& brush);
  void Bitmap(const record::StretchBlt& r, const Mapping& m);
  void Dib(const gdi::Surface& s);
  void File(const wmf::Document& doc, const gdi::Rect& dest);

  std::vector<std::uint8_t> body_;
  std::size_t start_ = 0;
  std::size_t max_record_ = 0;
  std::vector<bool> slots_ = std::vector<bool>(4, false);
  int pen_slot_ = -1;
  int brush_slot_ = -1;
  gdi::Brush brush_;  // the one selected now
  gdi::ColorRef text_color_ = 0;
  gdi::ColorRef bk_color_ = 0x00FFFFFF;
};

int WmfWriter::Pen(const gdi::Pen& pen, const Mapping& m) {
  const int slot = Allocate();
  Begin(wmf::kCreatePenIndirect);
  Word(std::uint16_t(pen.style));
  Word(std::uint16_t(pen.width > 0 ? std::max<std::int32_t>(1, Clamp16(pen.width * m.sx)) : 0));
  Word(0);
  Word32(pen.color & 0x00FFFFFF);
  End();
  return slot;
}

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
        body_.push_back(std::uint8_t(c >> 16));
        body_.push_back(std::uint8_t(c >> 8));
        body_.push_back(std::uint8_t(c));
        body_.push_back(0);
      }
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
  const std::int16_t dw = Clamp16(m.ox + r.dest.right * m.sx) - dx;
  const std::int16_t dh = Clamp16(m.oy + r.dest.bottom * m.sy) - dy;
  if (!r.source || r.source->empty()) {
    Record(wmf::kPatBlt, {std::int32_t(r.rop & 0xFFFF), std::int32_t(r.rop >> 16), dh, dw, dy, dx});
    return;
  }
  const gdi::Surface& s = *r.source;
  const std::int32_t w = s.width(), h = s.height();
  const std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t{3};
  if (stride * h > (std::size_t{1} << 26)) return;  // beyond what one record can hold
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

// GDI's MulDiv: the product in 64 bits, rounded half away from zero.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return 0;
  const std::int64_t n = a * b;
  const std::int64_t q = (std::llabs(n) * 2 + std::llabs(c)) / (2 * std::llabs(c));
  return ((n < 0) != (c < 0)) ? -q : q;
}

// A metafile file drawn into the recording: its own records, inside a saved state that starts
// from the defaults a picture plays from. Its window is mapped onto the rectangle through the
// viewport, as the picture's natural pixels; its viewport records are scaled to match, and its
// object indices renumbered into this file's table.
void WmfWriter::File(const wmf::Document& doc, const gdi::Rect& dest) {
  std::int32_t ref_w = 0, ref_h = 0;
  if (doc.placeable && doc.placeable->inch != 0) {
    // The picture's box in whole pixels of the reference screen, as the player lays it out.
    const wmf::PlaceableHeader& p = *doc.placeable;
    const std::int64_t x_ext = std::llabs(MulDiv(std::int64_t{p.right} - p.left, 2540, p.inch));
    const std::int64_t y_ext = std::llabs(MulDiv(std::int64_t{p.bottom} - p.top, 2540, p.inch));
    ref_w = std::int32_t(MulDiv(x_ext, 1024, 27100));
    ref_h = std::int32_t(MulDiv(y_ext, 768, 20300));
  }
  if (ref_w <= 0 || ref_h <= 0) {
    const wmf::PictureSize size = wmf::NaturalSize(doc);
    ref_w = size.width > 0 ? size.width : dest.right - dest.left;
    ref_h = size.height > 0 ? size.height : dest.bottom - dest.top;
  }
  if (ref_w <= 0 || ref_h <= 0) return;
  // Reference pixels onto this file's units: origin plus pixels times scale.
  double ox = dest.left, oy = dest.top;
  double sx = double(dest.right - dest.left) / ref_w;
  double sy = double(dest.bottom - dest.top) / ref_h;
  if (!doc.placeable) {
    // A plain file shows what it draws stretched onto the rectangle.
    const auto drawn = wmf::PlainPictureBounds(doc, {0, 0, ref_w, ref_h});
    if (!drawn) return;
    if (drawn->right > drawn->left) sx = (dest.right - dest.left) / (drawn->right - drawn->left);
    if (drawn->bottom > drawn->top) sy = (dest.bottom - dest.top) / (drawn->bottom - drawn->top);
    ox = dest.left - drawn->left * sx;
    oy = dest.top - drawn->top * sy;
  }

  Record(wmf::kSaveDc, {});
  const int pen = Allocate();
  Record(wmf::kCreatePenIndirect, {gdi::PS_SOLID, 0, 0, 0, 0});
  Record(wmf::kSelectObject, {pen});
  const int brush = Allocate();
  Record(wmf::kCreateBrushIndirect, {gdi::BS_SOLID, 0xFFFF, 0x00FF, 0});
  Record(wmf::kSelectObject, {brush});
  Record(wmf::kSetRop2, {gdi::R2_COPYPEN});
  Record(wmf::kSetBkMode, {gdi::OPAQUE});
  Record(wmf::kSetBkColor, {0xFFFF, 0x00FF});
  Record(wmf::kSetTextColor, {0, 0});
  Record(wmf::kSetPolyFillMode, {1});
  Record(wmf::kSetTextAlign, {0});
  Record(wmf::kMoveTo, {0, 0});
  Record(wmf::kSetMapMode, {wmf::MM_ANISOTROPIC});
  Record(wmf::kSetWindowOrg, {0, 0});
  Record(wmf::kSetWindowExt, {ref_h, ref_w});
  Record(wmf::kSetViewportOrg, {Clamp16(oy), Clamp16(ox)});
  Record(wmf::kSetViewportExt, {Clamp16(ref_h * sy), Clamp16(ref_w * sx)});

  // The file's table: for each of its slots, the slot here, or -1 while it is free.
  std::vector<int> table(std::min<std::size_t>(doc.object_count, doc.records.size()), -1);
  const auto mapped = [&](std::uint16_t index) -> std::uint16_t {
    return index < table.size() && table[index] >= 0 ? std::uint16_t(table[index]) : 0xFFFF;
  };
  int depth = 0;  // the file's own saves still open
  for (const wmf::Record& r : doc.records) {
    std::vector<std::uint8_t> params(doc.Params(r).begin(), doc.Params(r).end());
    const auto word = [&](std::size_t i) -> std::uint16_t {
      return std::uint16_t(params[2 * i] | (params[2 * i + 1] << 8));
    };
    const auto set = [&](std::size_t i, std::int32_t v) {
      params[2 * i] = std::uint8_t(v);
      params[2 * i + 1] = std::uint8_t(v >> 8);
    };
    const std::size_t words = params.size() / 2;
    switch (r.function) {
      case wmf::kCreatePenIndirect:
      case wmf::kCreateBrushIndirect:
      case wmf::kCreateFontIndirect:
      case wmf::kCreatePalette:
      case wmf::kCreatePatternBrush:
      case wmf::kDibCreatePatternBrush:
      case wmf::kCreateRegion: {
        // The lowest free slot in the file's table, as it is filled there; a full table
        // drops the object, so it is not written either.
        auto free = std::find(table.begin(), table.end(), -1);
        if (free == table.end()) continue;
        *free = Allocate();
        break;
      }
      case wmf::kDeleteObject:
        if (words < 1) continue;
        if (const std::uint16_t i = word(0); i < table.size() && table[i] >= 0) {
          set(0, table[i]);
          slots_[table[i]] = false;
          table[i] = -1;
        } else {
          continue;
        }
        break;
      case wmf::kSelectObject:
      case wmf::kSelectPalette:
      case wmf::kSelectClipRegion:
      case wmf::kPaintRegion:
      case wmf::kInvertRegion:
        if (words >= 1) set(0, mapped(word(0)));
        break;
      case wmf::kFillRegion:
        for (std::size_t i = 0; i < 2 && i < words; ++i) set(i, mapped(word(i)));
        break;
      case wmf::kFrameRegion:
        for (std::size_t i = 2; i < 4 && i < words; ++i) set(i, mapped(word(i)));
        break;
      case wmf::kSetViewportOrg:
        if (words < 2) continue;
        set(0, Clamp16(oy + std::int16_t(word(0)) * sy));
        set(1, Clamp16(ox + std::int16_t(word(1)) * sx));
        break;
      case wmf::kSetViewportExt:
        if (words < 2) continue;
        set(0, Clamp16(std::int16_t(word(0)) * sy));
        set(1, Clamp16(std::int16_t(word(1)) * sx));
        break;
      case wmf::kOffsetViewportOrg:
        if (words < 2) continue;
        set(0, Clamp16(std::int16_t(word(0)) * sy));
        set(1, Clamp16(std::int16_t(word(1)) * sx));
        break;
      case wmf::kSaveDc:
        ++depth;
        break;
      case wmf::kRestoreDc: {
        // Only the file's own saves are restored, always counted back from the last one.
        if (words < 1) continue;
        const std::int16_t level = std::int16_t(word(0));
        const int target = level < 0 ? depth + level + 1 : level;
        if (target < 1 || target > depth) continue;
        set(0, target - depth - 1);
        depth = target - 1;
        break;
      }
      default:
        break;
    }
    Begin(r.function);
    body_.insert(body_.end(), params.begin(), params.end());
    if (params.size() % 2) body_.push_back(0);
    End();
  }
  Record(wmf::kRestoreDc, {-(depth + 1)});
  for (const int slot : table) Delete(slot);
  Delete(pen);
  Delete(brush);
}

void WmfWriter::Content(const MetafileContent& content, const gdi::Rect& dest) {
  if (content.file) {
    File(*content.file, dest);
    return;
  }
  Mapping m;
  m.ox = dest.left;
  m.oy = dest.top;
  m.sx = content.width > 0 ? dest.Width() / double(content.width) : 1;
  m.sy = content.height > 0 ? dest.Height() / double(content.height) : 1;
  for (const MetafileRecord& any : content.records) {
    std::visit(
        [&](const auto& r) {
          using R = std::decay_t<decltype(r)>;
          if constexpr (std::is_same_v<R, record::SelectPen>) {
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
            bk_color_ = r.color & 0x00FFFFFF;
            if (brush_.style == gdi::BS_PATTERN && brush_.monochrome) {
              const int slot = Brush(brush_);
              Record(wmf::kSelectObject, {slot});
              Delete(brush_slot_);
              brush_slot_ = slot;
            }
          } else if constexpr (std::is_same_v<R, record::MoveTo>) {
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
            if (brush_slot_ >= 0) Record(wmf::kSelectObject, {brush_slot_});
            Delete(slot);
          } else if constexpr (std::is_same_v<R, record::SetPixel>) {
            Record(wmf::kSetPixel, {std::int32_t(r.color & 0xFFFF), std::int32_t(r.color >> 16),
                                    m.Y(r.at.y), m.X(r.at.x)});
          } else if constexpr (std::is_same_v<R, record::StretchBlt>) {
            Bitmap(r, m);
          } else if constexpr (std::is_same_v<R, record::Play>) {
            if (!r.content) return;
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
  for (std::size_t i = 0; i < out.size(); i += 2) checksum ^= out[i] | (out[i + 1] << 8);
  word(checksum);
  // The window the records are laid out in, then the records.
  std::vector<std::uint8_t> prologue;
  std::swap(prologue, body_);
  Record(wmf::kSetMapMode, {wmf::MM_ANISOTROPIC});
  Record(wmf::kSetWindowOrg, {0, 0});
  Record(wmf::kSetWindowExt, {h, w});
  body_.insert(body_.end(), prologue.begin(), prologue.end());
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

}  // namespace

std::vector<std::uint8_t> EncodeRecordsAsWmf(const MetafileContent& content) {
  WmfWriter writer;
  writer.Content(content, {0, 0, content.width, content.height});
  return writer.Finish(content.width, content.height);
}

}  // namespace graphics
