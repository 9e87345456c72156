/*
 * Runs a script from text to final picture. Run cuts the text into lines, Tokenize splits each
 * one, and Execute looks up the first token in the handler table and calls the member function for
 * it. Handlers check their arguments, then work on the one surface and device context that Attach
 * set up. Errors travel as ScriptError up to Run, which adds the line number and returns them in
 * the Result. The helpers for argument counts, paths, points and rectangles here also serve the
 * handlers in the other files.
 */
#include "script.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "interpreter.h"
#include "parse.h"

namespace gdiscript {
namespace internal {

// Command names are matched exactly, in lower case, unlike the mode names in the parsers. The
// table is built on the first call and shared afterwards.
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
  // Relies on at least one token; Run skips blank and comment lines before calling.
  const auto it = handlers.find(args[0]);
  if (it == handlers.end()) throw ScriptError("unknown command '" + args[0] + "'");
  (this->*(it->second))(args);
}

void Interpreter::Finish(Result& result) {
  if (!surface_) throw ScriptError("script has no 'surface' or 'load' command");
  // The context was built on *surface_, so it goes before the pixels are moved out from under it.
  // No drawing command can run after this.
  dc_.reset();
  result.surface = std::move(*surface_);
  result.bits_per_pixel = bpp_;
}

// `count` includes the command name: `surface 640 480 24` has 4 tokens.
void Interpreter::Need(const Args& a, std::size_t count, const char* usage) const {
  if (a.size() != count)
    throw ScriptError(std::string("wrong number of arguments, usage: ") + usage);
}

// Save and Clear call this for the check alone and ignore the returned context.
gdi::DeviceContext& Interpreter::Dc(const std::string& command) {
  if (!dc_)
    throw ScriptError("'" + command + "' before 'surface' or 'load' (one of them must come first)");
  return *dc_;
}

std::filesystem::path Interpreter::PathOf(const std::string& name) const {
  const std::filesystem::path p(name);
  // An empty base folder leaves the name as it is, so it resolves against the working directory.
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
  // Refusing small counts first also stops a negative n, which would become a huge value when
  // converted to std::size_t below.
  if (n < min_points)
    throw ScriptError(a[0] + " needs at least " + std::to_string(min_points) + " points");
  // `polygon 3 0 0 10 0 5 8` has 8 tokens, 2 + 2 * 3. Checking this before the vector is created
  // limits its size to what the line really holds, whatever count the script claims.
  if (a.size() != 2 + 2 * std::size_t(n))
    throw ScriptError(a[0] + " " + std::to_string(n) + " needs " +
                      std::to_string(2 * std::int64_t{n}) + " coordinates, got " +
                      std::to_string(a.size() - 2));
  std::vector<gdi::Point> points(n);
  for (std::int32_t i = 0; i < n; ++i)
    points[i] = {ParseInt(a[2 + 2 * i], "x"), ParseInt(a[3 + 2 * i], "y")};
  return points;
}

// The caller must have checked that four tokens exist from `first` on. Braces evaluate in order,
// so the leftmost bad number is the one reported.
gdi::Rect Interpreter::Rect4(const Args& a, std::size_t first) const {
  return {ParseInt(a[first], "left"), ParseInt(a[first + 1], "top"),
          ParseInt(a[first + 2], "right"), ParseInt(a[first + 3], "bottom")};
}

// The context must be created from the surface at its final place on the heap, hence after the
// move into surface_.
void Interpreter::Attach(gdi::Surface surface, int bpp) {
  if (surface_) throw ScriptError("surface already exists (surface/load may appear once)");
  surface_ = std::make_unique<gdi::Surface>(std::move(surface));
  dc_ = std::make_unique<gdi::DeviceContext>(*surface_);
  bpp_ = bpp;
}

void Interpreter::Surface(const Args& a) {
  Need(a, 4, "surface W H BPP");
  // Attach checks this too; testing here reports the repeated command before its arguments are
  // examined, and in Load before a file is read.
  if (surface_) throw ScriptError("surface already exists (surface/load may appear once)");
  const std::int32_t w = ParseInt(a[1], "width"), h = ParseInt(a[2], "height");
  const std::int32_t bpp = ParseInt(a[3], "bpp");
  if (w <= 0 || h <= 0) throw ScriptError("surface size must be positive");
  if (bpp != 24 && bpp != 32) throw ScriptError("surface BPP must be 24 or 32");
  // New surfaces start out white. An empty result means the size was refused.
  auto surface = gdi::Surface::TryCreate(w, h, 0x00FFFFFF);
  if (!surface) throw ScriptError("surface too large");
  Attach(std::move(*surface), bpp);
}

void Interpreter::Load(const Args& a) {
  if (a.size() != 2 && a.size() != 3)
    throw ScriptError("wrong number of arguments, usage: load FILE.bmp [24|32]");
  if (surface_) throw ScriptError("surface already exists (surface/load may appear once)");
  // Zero stands for an omitted depth. A written 0 does not get that far, as the next line refuses
  // it.
  int want = a.size() == 3 ? ParseInt(a[2], "bpp") : 0;
  if (a.size() == 3 && want != 24 && want != 32) throw ScriptError("load BPP must be 24 or 32");
  Bitmap b = LoadBitmap(a[1]);
  const int have = b.bits_per_pixel;
  // Without a request, files of 24 or 32 bits keep their depth and others become 24: an 8-bit file
  // is later written with 24.
  if (want == 0) want = (have == 24 || have == 32) ? have : 24;
  Attach(std::move(b.pixels), want);
}

// Does not call Dc, so it may stand before `surface` or `load`.
void Interpreter::HatchRefresh(const Args& a) {
  // Our hatch brushes read the background at drawing time, so the switch has nothing to do.
  Need(a, 2, "hatchrefresh on|off");
  if (a[1] != "on" && a[1] != "off") throw ScriptError("hatchrefresh wants on or off");
}

void Interpreter::Save(const Args& a) {
  Need(a, 2, "save FILE.bmp");
  Dc(a[0]);
  // With kSkip the argument count and the presence of a surface are still checked, but the path is
  // not tried.
  if (options_.saves == SaveFiles::kSkip) return;
  if (!WriteBmpFile(PathOf(a[1]), *surface_, bpp_))
    throw ScriptError("cannot write '" + a[1] + "'");
}

void Interpreter::Clear(const Args& a) {
  Need(a, 2, "clear RRGGBB");
  Dc(a[0]);
  // Fills the surface directly rather than through the device context, so context settings such as
  // the clip rectangle play no part.
  surface_->Fill(gdi::PixelFromColorRef(ParseColor(a[1])));
}

// An invalid position is an output line, not an error. Lines collect in output_ and reach the
// caller when the run ends. The longest, with two 11-character coordinates, fits easily in the
// 64-byte buffer.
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

}  // namespace internal

Result Run(std::string_view script, const std::filesystem::path& base_dir, const Options& options) {
  Result result;
  // Lives outside the try block so that the lines printed before an error can still be collected
  // below.
  internal::Interpreter interpreter(base_dir, options);
  int line_number = 0;
  try {
    std::size_t pos = 0;
    // Lines are counted as the oracle counts them: a final newline starts no further line.
    while (pos < script.size()) {
      // Without a further newline, find gives npos and the minimum picks the end of the text; pos
      // then passes the end and the loop stops.
      const std::size_t eol = std::min(script.find('\n', pos), script.size());
      // Counted before tokenizing, so that an unterminated quote is reported on its own line.
      ++line_number;
      const internal::Args args = Tokenize(script.substr(pos, eol - pos));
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
  // Binary mode leaves carriage returns in the text; Tokenize treats them as blanks.
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    Result r;
    r.error = "error: cannot read script '" + script.string() + "'";
    return r;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // For a bare file name the parent path is empty, so the script's files are then looked up in the
  // working directory.
  return Run(text, script.parent_path(), options);
}

}  // namespace gdiscript
