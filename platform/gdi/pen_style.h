// Cosmetic pens: one-pixel lines with GDI's dash styles, walked pixel by pixel so that the dash
// phase runs on from one segment to the next when a figure asks for it.
#pragma once

#include <cstdint>
#include <span>

#include "raster.h"
#include "types.h"

namespace gdi::raster {

// The run lengths of a cosmetic pen style in pixels along the major axis, starting with a dash;
// empty for a solid pen.
[[nodiscard]] std::span<const std::int32_t> DashLengths(int style);

// A pen's width as GDI draws it: CreatePen takes the magnitude of a negative width.
[[nodiscard]] std::int32_t StrokeWidth(const Pen& pen);

// Whether a pen draws as a one-pixel cosmetic pen (widths 0 and 1, and any width of PS_NULL).
[[nodiscard]] bool IsCosmetic(const Pen& pen);

// A cosmetic pen walking along a chain of segments. Each pixel it draws advances the dash
// phase by one; the phase only starts afresh when asked to.
class StyledLine {
 public:
  StyledLine(PenPainter& painter, int style, const Rect& clip_bounds);

  // The dash pattern starts again from its first dash.
  void RestartPattern() { phase_ = 0; }

  // Draws the pixels from `from` up to `to`, the end point excluded, with one pixel per step
  // along the major axis. Half-pixel ties put the minor coordinate toward minus infinity.
  void Segment(Point from, Point to);

  // Draws one pixel at the current phase and advances it (for outlines walked elsewhere).
  void Pixel(std::int64_t x, std::int64_t y);

 private:
  // Plots with the phase reached `steps` pixels after the current one.
  void PlotAt(std::int64_t x, std::int64_t y, std::int64_t steps);
  PenPainter& painter_;
  std::span<const std::int32_t> dashes_;
  std::int32_t period_ = 0;
  std::int64_t phase_ = 0;
  Rect clip_;
};

}  // namespace gdi::raster
