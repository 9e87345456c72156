// The player's lines, figures and pixels.
#include <cmath>
#include <cstdlib>

#include "wmf_playback.h"

namespace graphics::wmf::detail {

bool Playback::ReadPoints(ParamReader& in, std::size_t count, std::vector<gdi::Point>& out) const {
  // Checked before anything is allocated: the points must be in the record.
  if (count * 4 > in.remaining()) return false;
  out.clear();
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t x = in.I16();
    const std::int32_t y = in.I16();
    out.push_back(Map(x, y));
  }
  return !in.failed();
}

// Played back, a figure's box counts as including its right and bottom edges, whatever the
// mapping, even one unit a pixel exactly: the last unit inside the box, (right - 1,
// bottom - 1), is mapped, so the box comes out in device pixels with its right and bottom
// inclusive. Rectangle then draws through that last column and row; the ellipse family
// excludes them as usual.
gdi::Rect Playback::FigureBox(std::int32_t l, std::int32_t t, std::int32_t r,
                              std::int32_t b) const {
  const gdi::Rect n = gdi::Rect{l, t, r, b}.Normalized();
  const gdi::Point a = Map(n.left, n.top);
  const gdi::Point c = Map(n.right - 1, n.bottom - 1);
  return gdi::Rect{a.x, a.y, c.x, c.y}.Normalized();
}

// Played back, a rectangle's outline runs from the corner that the picture's own top-left
// corner maps to, first along that corner's row: a styled pen's dashes start there. Only the
// dashes can show where it starts, so other pens draw the rectangle as the device context does.
void Playback::DrawRectangle(const gdi::Rect& box) {
  const gdi::Pen pen = dc_.state().pen;
  const bool dashed =
      pen.width <= 1 && pen.style >= gdi::PS_DASH && pen.style <= gdi::PS_DASHDOTDOT;
  const gdi::Rect n = box.Normalized();
  if (!dashed || n.Width() < 2 || n.Height() < 2) {
    dc_.Rectangle(box.left, box.top, box.right, box.bottom);
    return;
  }
  // Playback fills the rectangle as the polygon through its outline's corners: the brush
  // covers the outline's top row and left column too, where the gaps between dashes of a
  // transparent pen let it show. A rectangle without a pen leaves out its last column and row.
  gdi::Pen none;
  none.style = gdi::PS_NULL;
  dc_.SelectPen(none);
  dc_.Rectangle(n.left, n.top, n.right, n.bottom);
  dc_.SelectPen(pen);
  const std::int32_t x0 = ScaleX() > 0 ? n.left : n.right - 1;
  const std::int32_t x1 = ScaleX() > 0 ? n.right - 1 : n.left;
  const std::int32_t y0 = ScaleY() > 0 ? n.top : n.bottom - 1;
  const std::int32_t y1 = ScaleY() > 0 ? n.bottom - 1 : n.top;
  const gdi::Point outline[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  dc_.Polyline(outline);
}

// Played back, an ellipse is the round rectangle whose corners are the figure's own size, its
// last unit inside the box, mapped as the span from the logical origin with each end rounded.
// Where the origin lies far from 0 that span can come out a pixel short of the box, and the
// figure is then two corner halves joined by a one-pixel run.
void Playback::DrawEllipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b,
                           const gdi::Rect& box) {
  const gdi::Rect n = gdi::Rect{l, t, r, b}.Normalized();
  const gdi::Point origin = Map(0, 0);
  const gdi::Point size = Map(n.right - 1 - n.left, n.bottom - 1 - n.top);
  // Corner sizes are 32-bit, and the round rectangle limits them to the box.
  const std::int64_t cw =
      std::min<std::int64_t>(std::llabs(std::int64_t{size.x} - origin.x), INT32_MAX);
  const std::int64_t ch =
      std::min<std::int64_t>(std::llabs(std::int64_t{size.y} - origin.y), INT32_MAX);
  const gdi::Rect d = box.Normalized();
  if (cw >= d.Width() && ch >= d.Height()) {
    dc_.Ellipse(box.left, box.top, box.right, box.bottom);
    return;
  }
  dc_.RoundRect(box.left, box.top, box.right, box.bottom, static_cast<std::int32_t>(cw),
                static_cast<std::int32_t>(ch));
}

namespace {

// The fields of records that list a box as bottom, right, top, left.
struct Box {
  std::int32_t left, top, right, bottom;
};
Box ReadBox(ParamReader& in) {
  Box b{};
  b.bottom = in.I16();
  b.right = in.I16();
  b.top = in.I16();
  b.left = in.I16();
  return b;
}

}  // namespace

bool Playback::DrawingRecord(std::uint16_t function, ParamReader& in) {
  switch (function) {
    case kMoveTo:
    case kLineTo: {
      const std::int32_t y = in.I16();
      const std::int32_t x = in.I16();
      if (in.failed()) return true;
      const gdi::Point p = Map(x, y);
      if (function == kMoveTo) {
        dc_.MoveTo(p.x, p.y);
      } else {
        Extend(dc_.state().position);
        Extend(p);
        RealizePen();
        dc_.LineTo(p.x, p.y);
      }
      return true;
    }
    case kPolyline:
    case kPolygon: {
      const std::size_t count = in.U16();
      std::vector<gdi::Point> points;
      if (in.failed() || !ReadPoints(in, count, points)) return true;
      for (const gdi::Point& p : points) Extend(p);
      RealizePen();
      if (function == kPolyline) {
        dc_.Polyline(points);
      } else {
        dc_.Polygon(points);
      }
      return true;
    }
    case kPolyPolygon: {
      const std::size_t polygons = in.U16();
      if (in.failed() || polygons * 2 > in.remaining()) return true;
      std::vector<std::int32_t> counts;
      std::size_t total = 0;
      for (std::size_t i = 0; i < polygons; ++i) {
        counts.push_back(in.U16());
        total += counts.back();
      }
      std::vector<gdi::Point> points;
      if (!ReadPoints(in, total, points)) return true;
      for (const gdi::Point& p : points) Extend(p);
      RealizePen();
      dc_.PolyPolygon(points, counts);
      return true;
    }
    case kRectangle:
    case kEllipse: {
      const Box b = ReadBox(in);
      if (in.failed()) return true;
      ExtendBox(b.left, b.top, b.right, b.bottom);
      const gdi::Rect r = FigureBox(b.left, b.top, b.right, b.bottom);
      RealizePen();
      if (function == kRectangle) {
        DrawRectangle({r.left, r.top, r.right + 1, r.bottom + 1});
      } else {
        DrawEllipse(b.left, b.top, b.right, b.bottom, r);
      }
      return true;
    }
    case kRoundRect: {
      const std::int32_t h = in.I16();
      const std::int32_t w = in.I16();
      const Box b = ReadBox(in);
      if (in.failed()) return true;
      ExtendBox(b.left, b.top, b.right, b.bottom);
      const gdi::Rect r = FigureBox(b.left, b.top, b.right, b.bottom);
      RealizePen();
      // The corners are mapped as the span from the logical origin, each end rounded, as a
      // pen's width is: the same corner can come out a pixel larger or smaller by where the
      // origin falls.
      const gdi::Point o = Map(0, 0), e = Map(w, h);
      const auto cw = static_cast<std::int32_t>(
          std::min<std::int64_t>(std::llabs(std::int64_t{e.x} - o.x), INT32_MAX));
      const auto ch = static_cast<std::int32_t>(
          std::min<std::int64_t>(std::llabs(std::int64_t{e.y} - o.y), INT32_MAX));
      // Corners of two pixels or less leave a plain rectangle: the rectangle of the picture,
      // through the box's last column and row.
      if (gdi::RoundRectIsRectangle(r, cw, ch)) {
        DrawRectangle({r.left, r.top, r.right + 1, r.bottom + 1});
        return true;
      }
      dc_.RoundRect(r.left, r.top, r.right, r.bottom, cw, ch);
      return true;
    }
    case kArc:
    case kPie:
    case kChord: {
      const std::int32_t ye = in.I16();
      const std::int32_t xe = in.I16();
      const std::int32_t ys = in.I16();
      const std::int32_t xs = in.I16();
      const Box b = ReadBox(in);
      if (in.failed()) return true;
      ExtendBox(b.left, b.top, b.right, b.bottom);
      const gdi::Rect r = FigureBox(b.left, b.top, b.right, b.bottom);
      const gdi::Point s = Map(xs, ys), e = Map(xe, ye);
      RealizePen();
      if (function == kArc) {
        dc_.Arc(r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
      } else if (function == kPie) {
        dc_.Pie(r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
      } else {
        dc_.Chord(r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
      }
      return true;
    }
    case kSetPixel: {
      const std::uint32_t color = in.U32();
      const std::int32_t y = in.I16();
      const std::int32_t x = in.I16();
      if (in.failed()) return true;
      const gdi::Point p = Map(x, y);
      Extend(p);
      dc_.SetPixel(p.x, p.y, Color(color));
      return true;
    }
    default:
      return false;
  }
}

bool Playback::RegionRecord(std::uint16_t function, ParamReader& in) {
  switch (function) {
    case kIntersectClipRect:
    case kExcludeClipRect: {
      const Box b = ReadBox(in);
      if (in.failed()) return true;
      const gdi::Rect r = MapRect(b.left, b.top, b.right, b.bottom).Normalized();
      if (function == kIntersectClipRect) {
        dc_.IntersectClipRect(r);
      } else {
        dc_.ExcludeClipRect(r);
      }
      return true;
    }
    case kSelectClipRegion: {
      const std::uint16_t index = in.U16();
      if (in.failed()) return true;
      const LogicalRegion* region = RegionAt(index);
      SetClip(region ? std::optional<gdi::Region>(DeviceRegion(*region)) : std::nullopt);
      return true;
    }
    case kOffsetClipRgn: {
      const std::int32_t y = in.I16();
      const std::int32_t x = in.I16();
      if (in.failed() || !dc_.state().clip) return true;
      const auto dx = static_cast<std::int32_t>(std::lround(x * ScaleX()));
      const auto dy = static_cast<std::int32_t>(std::lround(y * ScaleY()));
      gdi::Region moved;
      for (const gdi::Rect& r : dc_.state().clip->rects())
        moved.UnionRect({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
      SetClip(std::move(moved));
      return true;
    }
    case kFillRegion:
    case kFrameRegion: {
      // The parameters come in reverse order of the call: the frame's height and width, then
      // the brush, then the region.
      const bool frame = function == kFrameRegion;
      const std::int32_t h = frame ? in.I16() : 0;
      const std::int32_t w = frame ? in.I16() : 0;
      const std::uint16_t brush_index = in.U16();
      const std::uint16_t region_index = in.U16();
      if (in.failed()) return true;
      const LogicalRegion* region = RegionAt(region_index);
      if (!region || brush_index >= objects_.size()) return true;
      const auto* brush = std::get_if<gdi::Brush>(&objects_[brush_index]);
      if (!brush) return true;
      const gdi::Region device = DeviceRegion(*region);
      if (!frame) {
        dc_.FillRegion(device, *brush);
        return true;
      }
      // The frame is the part of the region that the region moved by the frame's width or
      // height in any of the four directions does not cover.
      const auto fw = std::max<std::int32_t>(1, std::lround(w * std::abs(ScaleX())));
      const auto fh = std::max<std::int32_t>(1, std::lround(h * std::abs(ScaleY())));
      const auto shifted = [&](std::int32_t dx, std::int32_t dy) {
        gdi::Region moved;
        for (const gdi::Rect& r : device.rects())
          moved.UnionRect({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
        return moved;
      };
      gdi::Region inner = shifted(fw, 0);
      inner.Intersect(shifted(-fw, 0));
      inner.Intersect(shifted(0, fh));
      inner.Intersect(shifted(0, -fh));
      gdi::Region border = device;
      for (const gdi::Rect& r : inner.rects()) border.SubtractRect(r);
      dc_.FillRegion(border, *brush);
      return true;
    }
    case kPaintRegion:
    case kInvertRegion: {
      const std::uint16_t index = in.U16();
      if (in.failed()) return true;
      const LogicalRegion* region = RegionAt(index);
      if (!region) return true;
      const gdi::Region device = DeviceRegion(*region);
      if (function == kPaintRegion) {
        dc_.FillRegion(device, dc_.state().brush);
      } else {
        for (const gdi::Rect& r : device.rects()) dc_.InvertRect(r);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace graphics::wmf::detail
