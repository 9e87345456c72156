// The script interpreter's state and its commands, one member function each. The commands live
// in files by aspect: script.cpp (the surface and the dispatch), script_state.cpp (pens,
// brushes, modes, clipping) and script_drawing.cpp (figures and block transfers).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "gdi/dc.h"
#include "script.h"

namespace gdiscript::internal {

using Args = std::vector<std::string>;

// Holds the state of one script run. Run passes each non-empty token list to Execute, calls Finish
// if no command threw, and calls TakeOutput last. Surface and Load create the picture and its
// device context, both through Attach; commands that need a picture call Dc, which throws until
// one exists.
class Interpreter {
 public:
  Interpreter(std::filesystem::path base_dir, const Options& options)
      : base_dir_(std::move(base_dir)), options_(options) {}

  void Execute(const Args& args);
  void Finish(Result& result);
  [[nodiscard]] std::vector<std::string> TakeOutput() { return std::move(output_); }

 private:
  using Handler = void (Interpreter::*)(const Args&);
  // Member function pointers, so one shared constant table serves every interpreter; Execute binds
  // the entry it finds to its own object.
  static const std::map<std::string, Handler>& Handlers();

  void Need(const Args& a, std::size_t count, const char* usage) const;
  gdi::DeviceContext& Dc(const std::string& command);
  std::filesystem::path PathOf(const std::string& name) const;
  Bitmap LoadBitmap(const std::string& name) const;
  std::vector<gdi::Point> Points(const Args& a, const char* usage, int min_points) const;
  gdi::Rect Rect4(const Args& a, std::size_t first) const;
  void Attach(gdi::Surface surface, int bpp);

  // Handlers receive the whole token list with the command name at index 0, so one handler can
  // serve several names, as ArcPieChord does, and arguments start at index 1.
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
  // Null until Attach, which sets it together with dc_. The context is built on *surface_, so the
  // surface is declared first and thus destroyed after dc_.
  std::unique_ptr<gdi::Surface> surface_;
  std::unique_ptr<gdi::DeviceContext> dc_;
  // Depth used for written files, 24 or 32; the pixels in memory do not depend on it.
  int bpp_ = 24;
  std::vector<std::string> output_;
};

}  // namespace gdiscript::internal
