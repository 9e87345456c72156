// The player's object table: pens, brushes, fonts, palettes and regions.
#include <cmath>

#include "wmf_playback.h"

namespace graphics::wmf::detail {

namespace {

// The largest palette a record may create.
constexpr std::size_t kMaxPaletteEntries = 1024;
// The largest number of scans a region record may hold.
constexpr std::size_t kMaxRegionScans = 1 << 16;

gdi::Brush SolidBrush(gdi::ColorRef color) {
  gdi::Brush b;
  b.style = gdi::BS_SOLID;
  b.color = color;
  return b;
}

}  // namespace

gdi::ColorRef Playback::Color(std::uint32_t colorref) const {
  // PALETTEINDEX: an entry of the selected palette; PALETTERGB and plain colours: the RGB part.
  if ((colorref >> 24) == 0x01 && state_.palette >= 0 &&
      static_cast<std::size_t>(state_.palette) < objects_.size()) {
    if (const auto* p = std::get_if<Palette>(&objects_[state_.palette])) {
      const std::size_t i = colorref & 0xFFFF;
      return i < p->entries.size() ? p->entries[i] : 0;
    }
  }
  return colorref & 0x00FFFFFF;
}

void Playback::AddObject(Object object) {
  // The lowest free slot, as GDI fills the table; a full table drops the object.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (std::holds_alternative<std::monostate>(objects_[i])) {
      objects_[i] = std::move(object);
      serials_[i] = next_serial_++;
      return;
    }
  }
}

void Playback::RealizePen() {
  const LogicalPen& p = state_.pen;
  gdi::Pen pen;
  pen.style = (p.style & 0x0F) <= gdi::PS_INSIDEFRAME ? (p.style & 0x0F) : gdi::PS_SOLID;
  pen.color = p.color;
  if (p.width <= 0) {
    pen.width = 0;
  } else {
    // The width is mapped as the span from the logical origin to (width, 0), each end rounded
    // to a device pixel: so the same pen can come out a pixel wider or narrower depending on
    // where the origin falls, and on which way the axis runs.
    const gdi::Point a = Map(0, 0), b = Map(p.width, 0);
    const std::int64_t w = std::llabs(std::int64_t{b.x} - a.x);
    pen.width = static_cast<std::int32_t>(std::clamp<std::int64_t>(w, 1, WidestPen(dc_.target())));
  }
  dc_.SelectPen(pen);
}

const LogicalRegion* Playback::RegionAt(std::uint16_t index) const {
  if (index >= objects_.size()) return nullptr;
  return std::get_if<LogicalRegion>(&objects_[index]);
}

gdi::Region Playback::DeviceRegion(const LogicalRegion& region) const {
  gdi::Region out;
  for (const gdi::Rect& r : region.rects)
    out.UnionRect(MapRect(r.left, r.top, r.right, r.bottom).Normalized());
  return out;
}

void Playback::SelectObject(std::uint16_t index) {
  if (index >= objects_.size()) return;
  const Object& o = objects_[index];
  if (const auto* pen = std::get_if<LogicalPen>(&o)) {
    state_.pen = *pen;
    state_.pen_serial = serials_[index];
    RealizePen();
  } else if (const auto* brush = std::get_if<gdi::Brush>(&o)) {
    dc_.SelectBrush(*brush);
    state_.brush_serial = serials_[index];
  } else if (const auto* font = std::get_if<LogicalFont>(&o)) {
    state_.font = *font;
    state_.font_serial = serials_[index];
  } else if (std::holds_alternative<Palette>(o)) {
    state_.palette = index;
  } else if (const auto* region = std::get_if<LogicalRegion>(&o)) {
    SetClip(DeviceRegion(*region));
  }
}

void Playback::SetClip(std::optional<gdi::Region> clip) {
  // The caller's clip stays in force under whatever the picture selects.
  if (clip && caller_clip_) clip->Intersect(*caller_clip_);
  dc_.SetClipRegion(clip ? std::move(clip) : caller_clip_);
}

bool Playback::Deleted(std::uint64_t serial) const {
  return serial != 0 && deleted_.count(serial) != 0;
}

void Playback::DeleteObject(std::uint16_t index) {
  if (index >= objects_.size()) return;
  if (state_.palette == index) state_.palette = -1;
  if (!std::holds_alternative<std::monostate>(objects_[index]))
    deleted_.insert(serials_[index]);
  objects_[index] = std::monostate{};
}

namespace {

std::optional<LogicalRegion> ReadRegion(ParamReader& in) {
  in.Skip(2);  // next in chain
  in.Skip(2);  // object type
  in.Skip(4);  // object count
  in.Skip(2);  // region size
  const std::size_t scans = in.U16();
  in.Skip(2);  // largest scan
  in.Skip(8);  // bounding box
  if (in.failed() || scans > kMaxRegionScans) return std::nullopt;
  LogicalRegion region;
  for (std::size_t i = 0; i < scans; ++i) {
    const std::size_t count = in.U16();
    const std::int32_t top = in.I16();
    const std::int32_t bottom = in.I16();
    if (in.failed() || count * 2 + 2 > in.remaining()) return std::nullopt;
    for (std::size_t k = 0; k + 1 < count; k += 2) {
      const std::int32_t left = in.I16();
      const std::int32_t right = in.I16();
      region.rects.push_back({left, top, right, bottom});
    }
    if (count % 2) in.Skip(2);
    in.Skip(2);  // the count again
    if (in.failed()) return std::nullopt;
  }
  return region;
}

}  // namespace

bool Playback::ObjectRecord(std::uint16_t function, ParamReader& in) {
  switch (function) {
    case kCreatePenIndirect: {
      LogicalPen pen;
      pen.style = in.U16();
      pen.width = in.I16();
      in.Skip(2);  // the unused height of the width point
      pen.color = Color(in.U32());
      if (in.failed()) return true;
      AddObject(pen);
      return true;
    }
    case kCreateBrushIndirect: {
      const int style = in.U16();
      const gdi::ColorRef color = Color(in.U32());
      const int hatch = in.U16();
      if (in.failed()) return true;
      gdi::Brush brush = SolidBrush(color);
      if (style == gdi::BS_NULL) {
        brush.style = gdi::BS_NULL;
      } else if (style == gdi::BS_HATCHED) {
        brush.style = gdi::BS_HATCHED;
        brush.hatch = hatch >= gdi::HS_HORIZONTAL && hatch <= gdi::HS_DIAGCROSS ? hatch : 0;
      }
      AddObject(brush);
      return true;
    }
    case kDibCreatePatternBrush: {
      in.Skip(2);  // style
      in.Skip(2);  // colour usage
      if (in.failed()) return true;
      auto dib = DecodeRecordDib(in.rest());
      gdi::Brush brush = SolidBrush(0);
      if (dib && !dib->empty()) {
        brush.style = gdi::BS_PATTERN;
        brush.pattern = std::move(*dib);
      }
      // A pattern that cannot be read still takes its slot, so later indices stay right.
      AddObject(std::move(brush));
      return true;
    }
    case kCreatePatternBrush:
      AddObject(SolidBrush(0));
      return true;
    case kCreateFontIndirect: {
      gdi::Font f;
      f.height = in.I16();
      f.width = in.I16();
      f.escapement = in.I16();
      f.orientation = in.I16();
      f.weight = in.I16();
      f.italic = in.U8() != 0;
      f.underline = in.U8() != 0;
      f.strike_out = in.U8() != 0;
      f.charset = in.U8();
      in.Skip(3);  // output and clip precision, quality
      f.pitch_and_family = in.U8();
      if (in.failed()) return true;
      const auto name = in.rest().first(std::min<std::size_t>(in.remaining(), 32));
      for (const std::uint8_t c : name) {
        if (c == 0) break;
        f.face_name.push_back(static_cast<char>(c));
      }
      AddObject(LogicalFont{f});
      return true;
    }
    case kCreatePalette: {
      in.Skip(2);  // version
      const std::size_t count = in.U16();
      if (in.failed() || count > kMaxPaletteEntries || count * 4 > in.remaining()) {
        AddObject(Palette{});
        return true;
      }
      Palette p;
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t r = in.U8(), g = in.U8(), b = in.U8();
        in.Skip(1);
        p.entries.push_back(gdi::RGB(r, g, b));
      }
      AddObject(std::move(p));
      return true;
    }
    case kCreateRegion: {
      auto region = ReadRegion(in);
      AddObject(region ? std::move(*region) : LogicalRegion{});
      return true;
    }
    case kSelectObject:
    case kSelectPalette: {
      const std::uint16_t index = in.U16();
      if (!in.failed()) SelectObject(index);
      return true;
    }
    case kDeleteObject: {
      const std::uint16_t index = in.U16();
      if (!in.failed()) DeleteObject(index);
      return true;
    }
    case kRealizePalette:
    case kSetPalEntries:
    case kResizePalette:
    case kAnimatePalette:
      return true;
    default:
      return false;
  }
}

}  // namespace graphics::wmf::detail
