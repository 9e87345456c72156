// A device context over a surface: GDI's drawing state and primitives, in device pixels.
//
// Coordinates are device pixels with the origin at the top left; every primitive takes them in
// the full signed 32-bit range and draws only what falls on the surface and inside the clip
// region. Mapping modes are not modelled here: the metafile player maps its logical coordinates
// to device pixels before it calls these primitives.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "constants.h"
#include "objects.h"
#include "region.h"
#include "surface.h"
#include "types.h"

namespace gdi {

// Everything SaveDC saves.
struct DcState {
  Pen pen;      // GDI's default: black, width 1, solid
  Brush brush;  // white solid
  int rop2 = R2_COPYPEN;
  int bk_mode = OPAQUE;
  ColorRef bk_color = 0x00FFFFFF;
  ColorRef text_color = 0x00000000;
  Point brush_org;
  int poly_fill_mode = ALTERNATE;
  int arc_direction = AD_COUNTERCLOCKWISE;
  int stretch_mode = BLACKONWHITE;
  std::optional<Region> clip;  // none: the whole surface
  Point position;
};

// What the primitives have done: spans handed to the brush and to wide strokes, and pen pixels
// visited. A caller that draws untrusted input (the metafile player) reads it to see that the
// work stays within what its target can show. Not part of the state that SaveDC saves.
struct DrawingWork {
  std::uint64_t spans = 0;
  std::uint64_t pixels = 0;
};

// Curved figures up to this size across are walked pixel by pixel; larger ones are drawn from
// the exact curve instead, at a cost of their visible rows. No surface is larger, so every
// figure that can show whole on a surface is walked unless a caller lowers the limit.
inline constexpr std::int64_t kMaxWalkedFigure = std::int64_t{1} << 20;

class DeviceContext {
 public:
  explicit DeviceContext(Surface& target) : target_(&target) {}

  [[nodiscard]] Surface& target() const { return *target_; }
  [[nodiscard]] const DcState& state() const { return state_; }
  [[nodiscard]] DcState& state() { return state_; }
  [[nodiscard]] DrawingWork& work() { return work_; }
  [[nodiscard]] const DrawingWork& work() const { return work_; }

  // The largest curved figure walked pixel by pixel (see kMaxWalkedFigure); a caller whose
  // figures come from untrusted input bounds it by its target, so that one figure costs no more
  // than the target's size whatever its coordinates.
  void SetLargestWalkedFigure(std::int64_t pixels) {
    largest_walked_ = std::clamp<std::int64_t>(pixels, 3, kMaxWalkedFigure);
  }
  [[nodiscard]] std::int64_t largest_walked_figure() const { return largest_walked_; }

  // State.
  void SelectPen(const Pen& pen) { state_.pen = pen; }
  void SelectBrush(const Brush& brush) { state_.brush = brush; }
  int SetROP2(int rop2);
  int SetBkMode(int mode);
  ColorRef SetBkColor(ColorRef color);
  ColorRef SetTextColor(ColorRef color);
  Point SetBrushOrg(Point origin);
  int SetPolyFillMode(int mode);
  int SetArcDirection(int direction);
  int SetStretchBltMode(int mode);
  void SetClipRegion(std::optional<Region> clip);
  void IntersectClipRect(const Rect& r);
  void ExcludeClipRect(const Rect& r);
  // Saves the state and returns the new depth (1 for the first save).
  int SaveDC();
  // A positive level restores that save; a negative one counts back from the last. False when
  // there is no such save.
  bool RestoreDC(int level);

  // The surface bounds intersected with the clip region.
  [[nodiscard]] Region EffectiveClip() const;

  // Lines. The end point of LineTo is not drawn.
  Point MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y);
  void Polyline(std::span<const Point> points);
  void PolyPolyline(std::span<const Point> points, std::span<const std::int32_t> counts);

  // Closed figures: outline with the pen, inside with the brush, corners in either order.
  void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  void RoundRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                 std::int32_t corner_width, std::int32_t corner_height);
  void Arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
           std::int32_t xs, std::int32_t ys, std::int32_t xe, std::int32_t ye);
  void Pie(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
           std::int32_t xs, std::int32_t ys, std::int32_t xe, std::int32_t ye);
  void Chord(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
             std::int32_t xs, std::int32_t ys, std::int32_t xe, std::int32_t ye);
  void Polygon(std::span<const Point> points);
  void PolyPolygon(std::span<const Point> points, std::span<const std::int32_t> counts);

  // Fills with the brush only, right and bottom excluded; no pen, mix mode R2_COPYPEN as
  // FillRect uses the brush's own colours under the current mix mode in GDI.
  void FillRect(const Rect& r, const Brush& brush);
  void FrameRect(const Rect& r, const Brush& brush);
  void InvertRect(const Rect& r);
  void FillRegion(const Region& region, const Brush& brush);

  // Single pixels. SetPixel returns the colour set, or CLR_INVALID outside the surface or clip.
  ColorRef SetPixel(std::int32_t x, std::int32_t y, ColorRef color);
  // Many single pixels, each set as SetPixel sets it and in the order given, with one dirty mark
  // for all of them: for thousands of pixels scattered over the surface.
  void SetPixels(std::span<const PixelPlacement> pixels);
  [[nodiscard]] ColorRef GetPixel(std::int32_t x, std::int32_t y) const;

  // Block transfers under a ternary raster operation with the selected brush as pattern.
  // Extents may be negative, as GDI treats them; source and destination may be one surface.
  bool PatBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Rop3 rop);
  bool BitBlt(std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
              const Surface* source, std::int32_t sx, std::int32_t sy, Rop3 rop);
  bool StretchBlt(std::int32_t dx, std::int32_t dy, std::int32_t dw, std::int32_t dh,
                  const Surface* source, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                  std::int32_t sh, Rop3 rop);

 private:
  Surface* target_;
  DcState state_;
  std::vector<DcState> saved_;
  DrawingWork work_;
  std::int64_t largest_walked_ = kMaxWalkedFigure;
};

// Whether RoundRect on this box draws a plain rectangle: corners of two pixels or less, counted
// without their sign and limited to the box, or a box two pixels or less across.
[[nodiscard]] bool RoundRectIsRectangle(const Rect& box, std::int32_t corner_width,
                                        std::int32_t corner_height);

}  // namespace gdi
