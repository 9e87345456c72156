// Painting helpers shared by the primitives: mix modes, brush spans and pen pixels, all clipped
// to the surface and the clip region.
#pragma once

#include <cstdint>

#include "dc.h"

namespace gdi::raster {

// A mix mode applied to a destination pixel as (D AND and_mask) XOR xor_mask. Both masks come
// from the pen colour, so one loop serves all sixteen modes.
struct Rop2Mask {
  Pixel and_mask = 0;
  Pixel xor_mask = 0;
  [[nodiscard]] Pixel Apply(Pixel d) const { return (d & and_mask) ^ xor_mask; }
};
[[nodiscard]] Rop2Mask MakeRop2Mask(int rop2, Pixel pen);

// What a brush paints at one device pixel: a colour, or nothing where a hatch brush in
// TRANSPARENT mode leaves the destination alone.
class BrushPattern {
 public:
  // Takes the background mode and colours and the brush origin from the state.
  BrushPattern(const DcState& state, const Brush& brush);

  [[nodiscard]] bool IsNull() const { return null_; }
  [[nodiscard]] bool IsSolid() const { return solid_; }
  // True for a hatch brush in TRANSPARENT mode, whose background pixels paint nothing.
  [[nodiscard]] bool HasTransparentBackground() const { return transparent_background_; }
  [[nodiscard]] Pixel solid_pixel() const { return fore_; }
  // False where the brush paints nothing.
  [[nodiscard]] bool At(std::int32_t x, std::int32_t y, Pixel& out) const;
  // The pattern repeats along a row after this many pixels.
  [[nodiscard]] std::int32_t Period() const;

 private:
  const Brush* brush_;
  Point origin_;
  bool null_ = false;
  bool solid_ = false;
  bool transparent_background_ = false;
  Pixel fore_ = 0;
  Pixel back_ = 0;
};

// A pattern-only block transfer (PatBlt) of (x, y, w, h) with `brush` as the pattern, under the
// context's clip; extents of either sign as PatBlt takes them. False for an operation that reads
// a source. The fills use it with their own brush.
bool PatternBlt(DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                Rop3 rop, const Brush& brush);

// Fills spans with a brush under the context's mix mode.
class BrushPainter {
 public:
  BrushPainter(DeviceContext& dc, const Brush& brush);
  BrushPainter(DeviceContext& dc) : BrushPainter(dc, dc.state().brush) {}
  ~BrushPainter();
  BrushPainter(const BrushPainter&) = delete;
  BrushPainter& operator=(const BrushPainter&) = delete;

  [[nodiscard]] bool IsNull() const { return pattern_.IsNull(); }
  // Paints [x0, x1) on row y; any part outside the surface or clip is skipped.
  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1);

 private:
  void RawSpan(std::int32_t y, std::int32_t x0, std::int32_t x1);
  Surface& surface_;
  Region clip_;
  BrushPattern pattern_;
  int rop2_;
  Rop2Mask solid_mask_;
  // On surfaces larger than the caches, solid spans are written past them.
  static constexpr std::uint64_t kStreamingSurfaceBytes = std::uint64_t{16} << 20;
  bool streaming_;
  DrawingWork& work_;
  std::uint64_t spans_ = 0;
};

// Plots single pen pixels under the context's mix mode: `Plot` in the pen colour, `PlotGap` in
// the background colour for the gaps of styled cosmetic pens (nothing in TRANSPARENT mode).
class PenPainter {
 public:
  explicit PenPainter(DeviceContext& dc);
  ~PenPainter();
  PenPainter(const PenPainter&) = delete;
  PenPainter& operator=(const PenPainter&) = delete;

  void Plot(std::int64_t x, std::int64_t y);
  // Plots the pixels [x0, x1) of row y in the pen colour, as Plot does one by one.
  void PlotRun(std::int64_t y, std::int64_t x0, std::int64_t x1);
  // The memory of pixel (x, y), to be prefetched ahead of a PlotRun that will reach it, or null
  // outside the clip. The caller issues the prefetch itself: the compiler takes a function whose
  // only effect is a prefetch for one without effects, and drops every call to it.
  [[nodiscard]] const Pixel* PixelAddress(std::int64_t x, std::int64_t y) const {
    if (x < clip_bounds_.left || x >= clip_bounds_.right || y < clip_bounds_.top ||
        y >= clip_bounds_.bottom)
      return nullptr;
    return surface_.Row(static_cast<std::int32_t>(y)) + x;
  }
  void PlotGap(std::int64_t x, std::int64_t y);
  [[nodiscard]] bool IsNull() const { return null_; }

 private:
  void PlotMasked(std::int64_t x, std::int64_t y, const Rop2Mask& mask);
  Surface& surface_;
  Region clip_;
  Rect clip_bounds_;
  Rop2Mask pen_mask_;
  Rop2Mask gap_mask_;
  bool gaps_ = false;
  bool null_ = false;
  DrawingWork& work_;
  std::uint64_t pixels_ = 0;
};

}  // namespace gdi::raster
