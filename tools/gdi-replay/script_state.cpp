// Script commands that set the device context's state: pen, brush, modes, colours and clip.
#include "interpreter.h"
#include "parse.h"

namespace gdiscript::internal {

// Need's count includes the context name in a[0], which the usage text leaves out, so 4 means
// context, style, width and colour. The pen is filled in completely before SelectPen, so an
// exception from a parser leaves the context's current pen selected.
void Interpreter::PenCommand(const Args& a) {
  Need(a, 4, "pen STYLE WIDTH RRGGBB");
  gdi::DeviceContext& dc = Dc(a[0]);
  gdi::Pen pen;
  pen.style = ParsePenStyle(a[1]);
  pen.width = ParseInt(a[2], "pen width");
  pen.color = ParseColor(a[3]);
  dc.SelectPen(pen);
}

void Interpreter::BrushCommand(const Args& a) {
  // Guards a[0] and a[1], which are read before the kind is known. Each kind then checks its own
  // count, since they take different numbers of arguments.
  if (a.size() < 2)
    throw ScriptError(
        "usage: brush solid RRGGBB | brush null | brush hatch H RRGGBB | brush pattern FILE.bmp "
        "| brush dibpattern FILE.bmp | brush mono8 HEX16");
  gdi::DeviceContext& dc = Dc(a[0]);
  gdi::Brush brush;
  const std::string& kind = a[1];
  if (kind == "solid") {
    Need(a, 3, "brush solid RRGGBB");
    // Only the colour is set here; the style stays the one a new gdi::Brush starts with.
    brush.color = ParseColor(a[2]);
  } else if (kind == "null") {
    Need(a, 2, "brush null");
    brush.style = gdi::BS_NULL;
  } else if (kind == "hatch") {
    Need(a, 4, "brush hatch H RRGGBB");
    brush.style = gdi::BS_HATCHED;
    brush.hatch = ParseHatchStyle(a[2]);
    brush.color = ParseColor(a[3]);
  } else if (kind == "pattern" || kind == "dibpattern") {
    // Both names load the same way and give the same brush; only the usage text differs.
    Need(a, 3, kind == "pattern" ? "brush pattern FILE.bmp" : "brush dibpattern FILE.bmp");
    brush.style = gdi::BS_PATTERN;
    brush.pattern = LoadBitmap(a[2]).pixels;
  } else if (kind == "mono8") {
    Need(a, 3, "brush mono8 HHHHHHHHHHHHHHHH");
    const std::string& hex = a[2];
    // Exactly 16 characters guarantee that each of the eight rows below finds its two digits.
    if (hex.size() != 16)
      throw ScriptError("brush mono8 wants 16 hex digits (8 rows, top first, bit 7 = left)");
    gdi::Surface tile(8, 8, 0);
    for (int row = 0; row < 8; ++row) {
      const std::string pair = hex.substr(2 * row, 2);
      // std::stoul alone is too lenient: it skips leading spaces, takes a sign and stops quietly
      // at the first bad character, so "1G" would read as 1.
      if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw ScriptError("bad hex digits in '" + hex + "'");
      const unsigned bits = std::stoul(pair, nullptr, 16);
      // The pair "81" is 1000 0001 in binary, so it sets x = 0 and x = 7 to 1 and the six pixels
      // between to 0. The tile holds these bits rather than colours, which is why monochrome is
      // set below.
      for (int x = 0; x < 8; ++x) tile.Set(x, row, (bits >> (7 - x)) & 1);
    }
    brush.style = gdi::BS_PATTERN;
    brush.pattern = std::move(tile);
    brush.monochrome = true;
  } else {
    throw ScriptError("unknown brush kind '" + kind +
                      "' (solid, null, hatch, pattern, dibpattern, mono8)");
  }
  // The one place where a brush is selected. Every error above throws first, so a failed command
  // keeps the old brush.
  dc.SelectBrush(brush);
}

void Interpreter::BkMode(const Args& a) {
  Need(a, 2, "bkmode opaque|transparent");
  gdi::DeviceContext& dc = Dc(a[0]);
  if (a[1] == "opaque")
    dc.SetBkMode(gdi::OPAQUE);
  else if (a[1] == "transparent")
    dc.SetBkMode(gdi::TRANSPARENT);
  else
    throw ScriptError("unknown bkmode '" + a[1] + "'");
}

void Interpreter::BkColor(const Args& a) {
  Need(a, 2, "bkcolor RRGGBB");
  Dc(a[0]).SetBkColor(ParseColor(a[1]));
}

void Interpreter::TextColor(const Args& a) {
  Need(a, 2, "textcolor RRGGBB");
  Dc(a[0]).SetTextColor(ParseColor(a[1]));
}

void Interpreter::Rop2(const Args& a) {
  Need(a, 2, "rop2 NAME");
  gdi::DeviceContext& dc = Dc(a[0]);
  dc.SetROP2(ParseRop2(a[1]));
}

void Interpreter::BrushOrg(const Args& a) {
  Need(a, 3, "brushorg X Y");
  gdi::DeviceContext& dc = Dc(a[0]);
  dc.SetBrushOrg({ParseInt(a[1], "x"), ParseInt(a[2], "y")});
}

void Interpreter::PolyFillMode(const Args& a) {
  Need(a, 2, "polyfillmode alternate|winding");
  gdi::DeviceContext& dc = Dc(a[0]);
  if (a[1] == "alternate")
    dc.SetPolyFillMode(gdi::ALTERNATE);
  else if (a[1] == "winding")
    dc.SetPolyFillMode(gdi::WINDING);
  else
    throw ScriptError("unknown polyfillmode '" + a[1] + "'");
}

void Interpreter::ArcDirection(const Args& a) {
  Need(a, 2, "arcdirection counterclockwise|clockwise");
  gdi::DeviceContext& dc = Dc(a[0]);
  // The short forms ccw and cw work too, though the usage text lists only the long ones.
  if (a[1] == "counterclockwise" || a[1] == "ccw")
    dc.SetArcDirection(gdi::AD_COUNTERCLOCKWISE);
  else if (a[1] == "clockwise" || a[1] == "cw")
    dc.SetArcDirection(gdi::AD_CLOCKWISE);
  else
    throw ScriptError("unknown arc direction '" + a[1] + "'");
}

void Interpreter::StretchMode(const Args& a) {
  Need(a, 2, "setstretchbltmode N|NAME");
  gdi::DeviceContext& dc = Dc(a[0]);
  const int mode = ParseStretchMode(a[1]);
  // The argument may be a plain number, so the parsed value is checked against the lowest and
  // highest mode before it reaches the context.
  if (mode < gdi::BLACKONWHITE || mode > gdi::HALFTONE)
    throw ScriptError("SetStretchBltMode failed");
  dc.SetStretchBltMode(mode);
}

void Interpreter::ClipRect(const Args& a) {
  gdi::DeviceContext& dc = Dc(a[0]);
  // Tested ahead of Need because this form has two arguments, not five. It removes the clip region
  // altogether, which differs from setting an empty one.
  if (a.size() == 2 && a[1] == "none") {
    dc.SetClipRegion(std::nullopt);
    return;
  }
  // The four edges start at a[1]. Corners may come in either order: 10 8 2 3 ends up as 2 3 10 8.
  Need(a, 5, "cliprect L T R B | cliprect none");
  // A rectangular region is stored with its corners in order, as CreateRectRgn keeps it.
  dc.SetClipRegion(gdi::Region(Rect4(a, 1).Normalized()));
}

}  // namespace gdiscript::internal
