// Script commands that draw: lines, figures, pixels and block transfers.
#include "interpreter.h"
#include "parse.h"

namespace gdiscript::internal {

// The order of checks here is the usual one in these handlers: argument count first, then the
// presence of a surface, then the values. A short `moveto 1` before `surface` is therefore
// reported as a wrong argument count.
void Interpreter::MoveTo(const Args& a) {
  Need(a, 3, "moveto X Y");
  gdi::DeviceContext& dc = Dc(a[0]);
  dc.MoveTo(ParseInt(a[1], "x"), ParseInt(a[2], "y"));
}

void Interpreter::LineTo(const Args& a) {
  Need(a, 3, "lineto X Y");
  gdi::DeviceContext& dc = Dc(a[0]);
  dc.LineTo(ParseInt(a[1], "x"), ParseInt(a[2], "y"));
}

void Interpreter::Rectangle(const Args& a) {
  Need(a, 5, "rectangle L T R B");
  gdi::DeviceContext& dc = Dc(a[0]);
  // Need has fixed the token count at five, so Rect4 can read tokens 1 to 4 without checking.
  const gdi::Rect r = Rect4(a, 1);
  dc.Rectangle(r.left, r.top, r.right, r.bottom);
}

void Interpreter::Ellipse(const Args& a) {
  Need(a, 5, "ellipse L T R B");
  gdi::DeviceContext& dc = Dc(a[0]);
  const gdi::Rect r = Rect4(a, 1);
  dc.Ellipse(r.left, r.top, r.right, r.bottom);
}

void Interpreter::RoundRect(const Args& a) {
  Need(a, 7, "roundrect L T R B W H");
  gdi::DeviceContext& dc = Dc(a[0]);
  const gdi::Rect r = Rect4(a, 1);
  // The corner size follows the rectangle's four numbers, hence tokens 5 and 6.
  dc.RoundRect(r.left, r.top, r.right, r.bottom, ParseInt(a[5], "corner width"),
               ParseInt(a[6], "corner height"));
}

void Interpreter::ArcPieChord(const Args& a) {
  Need(a, 9, "arc|pie|chord L T R B XS YS XE YE");
  gdi::DeviceContext& dc = Dc(a[0]);
  const gdi::Rect r = Rect4(a, 1);
  const std::int32_t xs = ParseInt(a[5], "x start"), ys = ParseInt(a[6], "y start");
  const std::int32_t xe = ParseInt(a[7], "x end"), ye = ParseInt(a[8], "y end");
  // The last branch means chord only because the handler table sends just arc, pie and chord here;
  // another name added to the table would draw a chord unless it gets its own branch.
  if (a[0] == "arc")
    dc.Arc(r.left, r.top, r.right, r.bottom, xs, ys, xe, ye);
  else if (a[0] == "pie")
    dc.Pie(r.left, r.top, r.right, r.bottom, xs, ys, xe, ye);
  else
    dc.Chord(r.left, r.top, r.right, r.bottom, xs, ys, xe, ye);
}

// Only the position is treated leniently; a malformed number or colour still ends the script.
void Interpreter::SetPixel(const Args& a) {
  Need(a, 4, "setpixel X Y RRGGBB");
  gdi::DeviceContext& dc = Dc(a[0]);
  const std::int32_t x = ParseInt(a[1], "x"), y = ParseInt(a[2], "y");
  // Outside the surface or the clip SetPixel only reports CLR_INVALID: not an error.
  (void)dc.SetPixel(x, y, ParseColor(a[3]));
}

// The token count depends on N, so Points checks it in place of Need. The surface check comes
// first here, so a missing surface is reported before a wrong count.
void Interpreter::Polygon(const Args& a) {
  gdi::DeviceContext& dc = Dc(a[0]);
  dc.Polygon(Points(a, "polygon N x1 y1 ... xN yN", 2));
}

void Interpreter::Polyline(const Args& a) {
  gdi::DeviceContext& dc = Dc(a[0]);
  dc.Polyline(Points(a, "polyline N x1 y1 ... xN yN", 2));
}

void Interpreter::FillOrFrameRect(const Args& a) {
  if (a.size() != 5 && a.size() != 6)
    throw ScriptError("wrong number of arguments, usage: " + a[0] + " L T R B [RRGGBB]");
  gdi::DeviceContext& dc = Dc(a[0]);
  const gdi::Rect r = Rect4(a, 1);
  // Works on a copy: a colour given on the command applies to this call alone, and the brush
  // selected in the context stays as it was.
  gdi::Brush brush = dc.state().brush;
  if (a.size() == 6) {
    // Starting from a default brush keeps the style of the selected one from carrying over; only
    // the colour comes from the script.
    brush = gdi::Brush{};
    brush.color = ParseColor(a[5]);
  }
  if (a[0] == "fillrect")
    dc.FillRect(r, brush);
  else
    dc.FrameRect(r, brush);
}

void Interpreter::InvertRect(const Args& a) {
  Need(a, 5, "invertrect L T R B");
  gdi::DeviceContext& dc = Dc(a[0]);
  dc.InvertRect(Rect4(a, 1));
}

void Interpreter::PatBlt(const Args& a) {
  Need(a, 6, "patblt X Y W H ROP");
  gdi::DeviceContext& dc = Dc(a[0]);
  const std::int32_t x = ParseInt(a[1], "x"), y = ParseInt(a[2], "y");
  const std::int32_t w = ParseInt(a[3], "width"), h = ParseInt(a[4], "height");
  // Width and height go on as parsed, with no sign check here; a false result ends the script.
  if (!dc.PatBlt(x, y, w, h, ParseRop3(a[5]))) throw ScriptError("PatBlt failed");
}

void Interpreter::BitBlt(const Args& a) {
  Need(a, 8, "bitblt DX DY W H SX SY ROP");
  gdi::DeviceContext& dc = Dc(a[0]);
  std::int32_t v[6];
  static constexpr const char* kNames[6] = {"dx", "dy", "width", "height", "sx", "sy"};
  for (int i = 0; i < 6; ++i) v[i] = ParseInt(a[1 + i], kNames[i]);
  const gdi::Rop3 rop = ParseRop3(a[7]);
  // The source is a copy of the whole surface, so where source and destination overlap, the
  // transfer reads the pixels as they were before the command. It is taken after parsing, so a bad
  // argument costs no copy.
  const gdi::Surface snapshot = *surface_;
  if (!dc.BitBlt(v[0], v[1], v[2], v[3], &snapshot, v[4], v[5], rop))
    throw ScriptError("BitBlt failed");
}

void Interpreter::StretchBlt(const Args& a) {
  Need(a, 10, "stretchblt DX DY DW DH SX SY SW SH ROP");
  gdi::DeviceContext& dc = Dc(a[0]);
  std::int32_t v[8];
  static constexpr const char* kNames[8] = {"dx", "dy", "dw", "dh", "sx", "sy", "sw", "sh"};
  // Tokens 1 to 8 fill v in the order of kNames, which also supplies the name for the error
  // message; token 9 is the raster operation.
  for (int i = 0; i < 8; ++i) v[i] = ParseInt(a[1 + i], kNames[i]);
  const gdi::Rop3 rop = ParseRop3(a[9]);
  // Copied for the same reason as in BitBlt: source and destination are the same surface and may
  // overlap.
  const gdi::Surface snapshot = *surface_;
  if (!dc.StretchBlt(v[0], v[1], v[2], v[3], &snapshot, v[4], v[5], v[6], v[7], rop))
    throw ScriptError("StretchBlt failed");
}

// The token count selects the form: `bitblt_from a.bmp 10 20 srccopy` has 5 tokens and transfers
// the whole picture from its top left corner, while 9 tokens name a size and a source origin.
void Interpreter::BitBltFrom(const Args& a) {
  if (a.size() != 5 && a.size() != 9)
    throw ScriptError(
        "wrong number of arguments, usage: bitblt_from FILE.bmp DX DY ROP | bitblt_from FILE.bmp "
        "DX DY W H SX SY ROP");
  gdi::DeviceContext& dc = Dc(a[0]);
  // The file is read anew for each command, so a picture written by an earlier `save` can serve as
  // a source. An unreadable file is reported before any bad coordinate.
  const Bitmap source = LoadBitmap(a[1]);
  const std::int32_t dx = ParseInt(a[2], "dx"), dy = ParseInt(a[3], "dy");
  std::int32_t w = source.pixels.width(), h = source.pixels.height(), sx = 0, sy = 0;
  if (a.size() == 9) {
    w = ParseInt(a[4], "width");
    h = ParseInt(a[5], "height");
    sx = ParseInt(a[6], "sx");
    sy = ParseInt(a[7], "sy");
  }
  // The raster operation is the last token in both forms, at index 4 or 8.
  const gdi::Rop3 rop = ParseRop3(a.back());
  if (!dc.BitBlt(dx, dy, w, h, &source.pixels, sx, sy, rop)) throw ScriptError("BitBlt failed");
}

void Interpreter::StretchBltFrom(const Args& a) {
  Need(a, 11, "stretchblt_from FILE.bmp DX DY DW DH SX SY SW SH ROP");
  gdi::DeviceContext& dc = Dc(a[0]);
  const Bitmap source = LoadBitmap(a[1]);
  std::int32_t v[8];
  static constexpr const char* kNames[8] = {"dx", "dy", "dw", "dh", "sx", "sy", "sw", "sh"};
  // The file name takes token 1, so the numbers start at 2 and the raster operation is token 10,
  // one further along than in StretchBlt.
  for (int i = 0; i < 8; ++i) v[i] = ParseInt(a[2 + i], kNames[i]);
  const gdi::Rop3 rop = ParseRop3(a[10]);
  if (!dc.StretchBlt(v[0], v[1], v[2], v[3], &source.pixels, v[4], v[5], v[6], v[7], rop))
    throw ScriptError("StretchBlt failed");
}

// Listing these commands in the table makes them fail as unsupported instead of as unknown. No
// surface is needed to get this error, and it ends the script like any other.
void Interpreter::Unsupported(const Args&) {
  throw ScriptError("unsupported");
}

}  // namespace gdiscript::internal
