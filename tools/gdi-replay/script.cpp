#include "script.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "bmp_file.h"
#include "gdi/dc.h"
#include "parse.h"

namespace gdiscript {
namespace {

using Args = std::vector<std::string>;

class Interpreter {
 public:
  Interpreter(std::filesystem::path base_dir, const Options& options)
      : base_dir_(std::move(base_dir)), options_(options) {}

  void Execute(const Args& args);
  void Finish(Result& result);
  [[nodiscard]] std::vector<std::string> TakeOutput() { return std::move(output_); }

 private:
  using Handler = void (Interpreter::*)(const Args&);
  static const std::map<std::string, Handler>& Handlers();

  void Need(const Args& a, std::size_t count, const char* usage) const;
  gdi::DeviceContext& Dc(const std::string& command);
  std::filesystem::path PathOf(const std::string& name) const;
  Bitmap LoadBitmap(const std::string& name) const;
  std::vector<gdi::Point> Points(const Args& a, const char* usage, int min_points) const;
  gdi::Rect Rect4(const Args& a, std::size_t first) const;
  void Attach(gdi::Surface surface, int bpp);

  void Surface(const Args& a);
  void Load(const Args& a);
  void HatchRefresh(const Args& a);
  void Save(const Args& a);
  void Clear(const Args& a);
  void GetPixel(const Args& a);
  void PenCommand(const Args& a);
  void BrushCommand(const Args& a);
  void BkMode(const Args& a);
  void BkColor(const Args& a);
  void TextColor(const Args& a);
  void Rop2(const Args& a);
  void BrushOrg(const Args& a);
  void PolyFillMode(const Args& a);
  void ArcDirection(const Args& a);
  void StretchMode(const Args& a);
  void ClipRect(const Args& a);
  void MoveTo(const Args& a);
  void LineTo(const Args& a);
  void Rectangle(const Args& a);
  void Ellipse(const Args& a);
  void RoundRect(const Args& a);
  void ArcPieChord(const Args& a);
  void SetPixel(const Args& a);
  void Polygon(const Args& a);
  void Polyline(const Args& a);
  void FillOrFrameRect(const Args& a);
  void InvertRect(const Args& a);
  void PatBlt(const Args& a);
  void BitBlt(const Args& a);
  void StretchBlt(const Args& a);
  void BitBltFrom(const Args& a);
  void StretchBltFrom(const Args& a);
  void Unsupported(const Args& a);

  std::filesystem::path base_dir_;
  Options options_;
  std::unique_ptr<gdi::Surface> surface_;
  std::unique_ptr<gdi::DeviceContext> dc_;
  int bpp_ = 24;
  std::vector<std::string> output_;
};

const std::map<std::string, Interpreter::Handler>& Interpreter::Handlers() {
  static const std::map<std::string, Handler> kHandlers = {
      {"surface", &Interpreter::Surface},
      {"load", &Interpreter::Load},
      {"hatchrefresh", &Interpreter::HatchRefresh},
      {"save", &Interpreter::Save},
      {"clear", &Interpreter::Clear},
      {"getpixel", &Interpreter::GetPixel},
      {"pen", &Interpreter::PenCommand},
      {"brush", &Interpreter::BrushCommand},
      {"bkmode", &Interpreter::BkMode},
      {"bkcolor", &Interpreter::BkColor},
      {"textcolor", &Interpreter::TextColor},
      {"rop2", &Interpreter::Rop2},
      {"brushorg", &Interpreter::BrushOrg},
      {"polyfillmode", &Interpreter::PolyFillMode},
      {"arcdirection", &Interpreter::ArcDirection},
      {"setstretchbltmode", &Interpreter::StretchMode},
      {"cliprect", &Interpreter::ClipRect},
      {"moveto", &Interpreter::MoveTo},
      {"lineto", &Interpreter::LineTo},
      {"rectangle", &Interpreter::Rectangle},
      {"ellipse", &Interpreter::Ellipse},
      {"roundrect", &Interpreter::RoundRect},
      {"arc", &Interpreter::ArcPieChord},
      {"pie", &Interpreter::ArcPieChord},
      {"chord", &Interpreter::ArcPieChord},
      {"setpixel", &Interpreter::SetPixel},
      {"polygon", &Interpreter::Polygon},
      {"polyline", &Interpreter::Polyline},
      {"fillrect", &Interpreter::FillOrFrameRect},
      {"framerect", &Interpreter::FillOrFrameRect},
      {"invertrect", &Interpreter::InvertRect},
      {"patblt", &Interpreter::PatBlt},
      {"bitblt", &Interpreter::BitBlt},
      {"stretchblt", &Interpreter::StretchBlt},
      {"bitblt_from", &Interpreter::BitBltFrom},
      {"stretchblt_from", &Interpreter::StretchBltFrom},
      // Metafiles, flood fill and device capabilities are not modelled by this interpreter.
      {"floodfill", &Interpreter::Unsupported},
      {"playwmf", &Interpreter::Unsupported},
      {"playwmf_native", &Interpreter::Unsupported},
      {"playemf", &Interpreter::Unsupported},
      {"emf_begin", &Interpreter::Unsupported},
      {"emf_end", &Interpreter::Unsupported},
      {"emf_play", &Interpreter::Unsupported},
      {"emf_save", &Interpreter::Unsupported},
      {"devcaps", &Interpreter::Unsupported},
  };
  return kHandlers;
}

void Interpreter::Execute(const Args& args) {
  const auto& handlers = Handlers();
  const auto it = handlers.find(args[0]);
  if (it == handlers.end()) throw ScriptError("unknown command '" + args[0] + "'");
  (this->*(it->second))(args);
}

void Interpreter::Finish(Result& result) {
  if (!surface_) throw ScriptError("script has no 'surface' or 'load' command");
  dc_.reset();
  result.surface = std::move(*surface_);
  result.bits_per_pixel = bpp_;
}

void Interpreter::Need(const Args& a, std::size_t count, const char* usage) const {
  if (a.size() != count)
    throw ScriptError(std::string("wrong number of arguments, usage: ") + usage);
}

gdi::DeviceContext& Interpreter::Dc(const std::string& command) {
  if (!dc_)
    throw ScriptError("'" + command + "' before 'surface' or 'load' (one of them must come first)");
  return *dc_;
}

std::filesystem::path Interpreter::PathOf(const std::string& name) const {
  const std::filesystem::path p(name);
  return p.is_absolute() ? p : base_dir_ / p;
}

Bitmap Interpreter::LoadBitmap(const std::string& name) const {
  BitmapOrError loaded = ReadBmpFile(PathOf(name));
  if (auto* why = std::get_if<std::string>(&loaded))
    throw ScriptError("cannot read file '" + name + "' (" + *why + ")");
  return std::get<Bitmap>(std::move(loaded));
}

std::vector<gdi::Point> Interpreter::Points(const Args& a, const char* usage,
                                            int min_points) const {
  if (a.size() < 2) throw ScriptError(std::string("wrong number of arguments, usage: ") + usage);
  const std::int32_t n = ParseInt(a[1], "point count");
  if (n < min_points)
    throw ScriptError(a[0] + " needs at least " + std::to_string(min_points) + " points");
  if (a.size() != 2 + 2 * std::size_t(n))
    throw ScriptError(a[0] + " " + std::to_string(n) + " needs " +
                      std::to_string(2 * std::int64_t{n}) +
                      " coordinates, got " + std::to_string(a.size() - 2));
  std::vector<gdi::Point> points(n);
  for (std::int32_t i = 0; i < n; ++i)
    points[i] = {ParseInt(a[2 + 2 * i], "x"), ParseInt(a[3 + 2 * i], "y")};
  return points;
}

gdi::Rect Interpreter::Rect4(const Args& a, std::size_t first) const {
  return {ParseInt(a[first], "left"), ParseInt(a[first + 1], "top"),
          ParseInt(a[first + 2], "right"), ParseInt(a[first + 3], "bottom")};
}

void Interpreter::Attach(gdi::Surface surface, int bpp) {
  if (surface_) throw ScriptError("surface already exists (surface/load may appear once)");
  surface_ = std::make_unique<gdi::Surface>(std::move(surface));
  dc_ = std::make_unique<gdi::DeviceContext>(*surface_);
  bpp_ = bpp;
}

void Interpreter::Surface(const Args& a) {
  Need(a, 4, "surface W H BPP");
  if (surface_) throw ScriptError("surface already exists (surface/load may appear once)");
  const std::int32_t w = ParseInt(a[1], "width"), h = ParseInt(a[2], "height");
  const std::int32_t bpp = ParseInt(a[3], "bpp");
  if (w <= 0 || h <= 0) throw ScriptError("surface size must be positive");
  if (bpp != 24 && bpp != 32) throw ScriptError("surface BPP must be 24 or 32");
  auto surface = gdi::Surface::TryCreate(w, h, 0x00FFFFFF);
  if (!surface) throw ScriptError("surface too large");
  Attach(std::move(*surface), bpp);
}

void Interpreter::Load(const Args& a) {
  if (a.size() != 2 && a.size() != 3)
    throw ScriptError("wrong number of arguments, usage: load FILE.bmp [24|32]");
  if (surface_) throw ScriptError("surface already exists (surface/load may appear once)");
  int want = a.size() == 3 ? ParseInt(a[2], "bpp") : 0;
  if (a.size() == 3 && want != 24 && want != 32) throw ScriptError("load BPP must be 24 or 32");
  Bitmap b = LoadBitmap(a[1]);
  const int have = b.bits_per_pixel;
  if (want == 0) want = (have == 24 || have == 32) ? have : 24;
  Attach(std::move(b.pixels), want);
}

void Interpreter::HatchRefresh(const Args& a) {
  // Our hatch brushes read the background at drawing time, so the switch has nothing to do.
  Need(a, 2, "hatchrefresh on|off");
  if (a[1] != "on" && a[1] != "off") throw ScriptError("hatchrefresh wants on or off");
}

void Interpreter::Save(const Args& a) {
  Need(a, 2, "save FILE.bmp");
  Dc(a[0]);
  if (options_.saves == SaveFiles::kSkip) return;
  if (!WriteBmpFile(PathOf(a[1]), *surface_, bpp_))
    throw ScriptError("cannot write '" + a[1] + "'");
}

void Interpreter::Clear(const Args& a) {
  Need(a, 2, "clear RRGGBB");
  Dc(a[0]);
  surface_->Fill(gdi::PixelFromColorRef(ParseColor(a[1])));
}

void Interpreter::GetPixel(const Args& a) {
  Need(a, 3, "getpixel X Y");
  const std::int32_t x = ParseInt(a[1], "x"), y = ParseInt(a[2], "y");
  const gdi::ColorRef c = Dc(a[0]).GetPixel(x, y);
  char line[64];
  if (c == gdi::CLR_INVALID)
    std::snprintf(line, sizeof line, "pixel %d %d invalid", x, y);
  else
    std::snprintf(line, sizeof line, "pixel %d %d %02X%02X%02X", x, y, gdi::GetRValue(c),
                  gdi::GetGValue(c), gdi::GetBValue(c));
  output_.emplace_back(line);
}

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
  if (a.size() < 2)
    throw ScriptError(
        "usage: brush solid RRGGBB | brush null | brush hatch H RRGGBB | brush pattern FILE.bmp "
        "| brush dibpattern FILE.bmp | brush mono8 HEX16");
  gdi::DeviceContext& dc = Dc(a[0]);
  gdi::Brush brush;
  const std::string& kind = a[1];
  if (kind == "solid") {
    Need(a, 3, "brush solid RRGGBB");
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
    Need(a, 3, kind == "pattern" ? "brush pattern FILE.bmp" : "brush dibpattern FILE.bmp");
    brush.style = gdi::BS_PATTERN;
    brush.pattern = LoadBitmap(a[2]).pixels;
  } else if (kind == "mono8") {
    Need(a, 3, "brush mono8 HHHHHHHHHHHHHHHH");
    const std::string& hex = a[2];
    if (hex.size() != 16)
      throw ScriptError("brush mono8 wants 16 hex digits (8 rows, top first, bit 7 = left)");
    gdi::Surface tile(8, 8, 0);
    for (int row = 0; row < 8; ++row) {
      const std::string pair = hex.substr(2 * row, 2);
      if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw ScriptError("bad hex digits in '" + hex + "'");
      const unsigned bits = std::stoul(pair, nullptr, 16);
      for (int x = 0; x < 8; ++x) tile.Set(x, row, (bits >> (7 - x)) & 1);
    }
    brush.style = gdi::BS_PATTERN;
    brush.pattern = std::move(tile);
    brush.monochrome = true;
  } else {
    throw ScriptError("unknown brush kind '" + kind +
                      "' (solid, null, hatch, pattern, dibpattern, mono8)");
  }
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
  if (mode < gdi::BLACKONWHITE || mode > gdi::HALFTONE)
    throw ScriptError("SetStretchBltMode failed");
  dc.SetStretchBltMode(mode);
}

void Interpreter::ClipRect(const Args& a) {
  gdi::DeviceContext& dc = Dc(a[0]);
  if (a.size() == 2 && a[1] == "none") {
    dc.SetClipRegion(std::nullopt);
    return;
  }
  Need(a, 5, "cliprect L T R B | cliprect none");
  // A rectangular region is stored with its corners in order, as CreateRectRgn keeps it.
  dc.SetClipRegion(gdi::Region(Rect4(a, 1).Normalized()));
}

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
  dc.RoundRect(r.left, r.top, r.right, r.bottom, ParseInt(a[5], "corner width"),
               ParseInt(a[6], "corner height"));
}

void Interpreter::ArcPieChord(const Args& a) {
  Need(a, 9, "arc|pie|chord L T R B XS YS XE YE");
  gdi::DeviceContext& dc = Dc(a[0]);
  const gdi::Rect r = Rect4(a, 1);
  const std::int32_t xs = ParseInt(a[5], "x start"), ys = ParseInt(a[6], "y start");
  const std::int32_t xe = ParseInt(a[7], "x end"), ye = ParseInt(a[8], "y end");
  if (a[0] == "arc")
    dc.Arc(r.left, r.top, r.right, r.bottom, xs, ys, xe, ye);
  else if (a[0] == "pie")
    dc.Pie(r.left, r.top, r.right, r.bottom, xs, ys, xe, ye);
  else
    dc.Chord(r.left, r.top, r.right, r.bottom, xs, ys, xe, ye);
}

void Interpreter::SetPixel(const Args& a) {
  Need(a, 4, "setpixel X Y RRGGBB");
  gdi::DeviceContext& dc = Dc(a[0]);
  const std::int32_t x = ParseInt(a[1], "x"), y = ParseInt(a[2], "y");
  // Outside the surface or the clip SetPixel only reports CLR_INVALID: not an error.
  (void)dc.SetPixel(x, y, ParseColor(a[3]));
}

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
  gdi::Brush brush = dc.state().brush;
  if (a.size() == 6) {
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
  if (!dc.PatBlt(x, y, w, h, ParseRop3(a[5]))) throw ScriptError("PatBlt failed");
}

void Interpreter::BitBlt(const Args& a) {
  Need(a, 8, "bitblt DX DY W H SX SY ROP");
  gdi::DeviceContext& dc = Dc(a[0]);
  std::int32_t v[6];
  static constexpr const char* kNames[6] = {"dx", "dy", "width", "height", "sx", "sy"};
  for (int i = 0; i < 6; ++i) v[i] = ParseInt(a[1 + i], kNames[i]);
  const gdi::Rop3 rop = ParseRop3(a[7]);
  const gdi::Surface snapshot = *surface_;
  if (!dc.BitBlt(v[0], v[1], v[2], v[3], &snapshot, v[4], v[5], rop))
    throw ScriptError("BitBlt failed");
}

void Interpreter::StretchBlt(const Args& a) {
  Need(a, 10, "stretchblt DX DY DW DH SX SY SW SH ROP");
  gdi::DeviceContext& dc = Dc(a[0]);
  std::int32_t v[8];
  static constexpr const char* kNames[8] = {"dx", "dy", "dw", "dh", "sx", "sy", "sw", "sh"};
  for (int i = 0; i < 8; ++i) v[i] = ParseInt(a[1 + i], kNames[i]);
  const gdi::Rop3 rop = ParseRop3(a[9]);
  const gdi::Surface snapshot = *surface_;
  if (!dc.StretchBlt(v[0], v[1], v[2], v[3], &snapshot, v[4], v[5], v[6], v[7], rop))
    throw ScriptError("StretchBlt failed");
}

void Interpreter::BitBltFrom(const Args& a) {
  if (a.size() != 5 && a.size() != 9)
    throw ScriptError(
        "wrong number of arguments, usage: bitblt_from FILE.bmp DX DY ROP | bitblt_from FILE.bmp "
        "DX DY W H SX SY ROP");
  gdi::DeviceContext& dc = Dc(a[0]);
  const Bitmap source = LoadBitmap(a[1]);
  const std::int32_t dx = ParseInt(a[2], "dx"), dy = ParseInt(a[3], "dy");
  std::int32_t w = source.pixels.width(), h = source.pixels.height(), sx = 0, sy = 0;
  if (a.size() == 9) {
    w = ParseInt(a[4], "width");
    h = ParseInt(a[5], "height");
    sx = ParseInt(a[6], "sx");
    sy = ParseInt(a[7], "sy");
  }
  const gdi::Rop3 rop = ParseRop3(a.back());
  if (!dc.BitBlt(dx, dy, w, h, &source.pixels, sx, sy, rop)) throw ScriptError("BitBlt failed");
}

void Interpreter::StretchBltFrom(const Args& a) {
  Need(a, 11, "stretchblt_from FILE.bmp DX DY DW DH SX SY SW SH ROP");
  gdi::DeviceContext& dc = Dc(a[0]);
  const Bitmap source = LoadBitmap(a[1]);
  std::int32_t v[8];
  static constexpr const char* kNames[8] = {"dx", "dy", "dw", "dh", "sx", "sy", "sw", "sh"};
  for (int i = 0; i < 8; ++i) v[i] = ParseInt(a[2 + i], kNames[i]);
  const gdi::Rop3 rop = ParseRop3(a[10]);
  if (!dc.StretchBlt(v[0], v[1], v[2], v[3], &source.pixels, v[4], v[5], v[6], v[7], rop))
    throw ScriptError("StretchBlt failed");
}

void Interpreter::Unsupported(const Args&) {
  throw ScriptError("unsupported");
}

}  // namespace

Result Run(std::string_view script, const std::filesystem::path& base_dir, const Options& options) {
  Result result;
  Interpreter interpreter(base_dir, options);
  int line_number = 0;
  try {
    std::size_t pos = 0;
    // Lines are counted as the oracle counts them: a final newline starts no further line.
    while (pos < script.size()) {
      const std::size_t eol = std::min(script.find('\n', pos), script.size());
      ++line_number;
      const Args args = Tokenize(script.substr(pos, eol - pos));
      if (!args.empty()) interpreter.Execute(args);
      pos = eol + 1;
    }
    ++line_number;
    interpreter.Finish(result);
  } catch (const ScriptError& e) {
    result.surface.reset();
    result.error = "error: line " + std::to_string(line_number) + ": " + e.what();
  } catch (const std::bad_alloc&) {
    result.surface.reset();
    result.error = "error: line " + std::to_string(line_number) + ": out of memory";
  }
  result.output = interpreter.TakeOutput();
  return result;
}

Result RunFile(const std::filesystem::path& script, const Options& options) {
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    Result r;
    r.error = "error: cannot read script '" + script.string() + "'";
    return r;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Run(text, script.parent_path(), options);
}

}  // namespace gdiscript
