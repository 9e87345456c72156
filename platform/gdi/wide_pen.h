// Drawing chains of line segments with the selected pen: one-pixel cosmetic pens with their dash
// styles, and geometric pens of width 2 and more, which GDI draws solid with round caps and
// joins whatever their style.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "dc.h"
#include "raster.h"

namespace gdi::raster {

enum class PathEnd { kOpen, kClosed };

// How far a pen's stroke reaches to either side of the pixel its path runs through: a width w
// covers offsets low .. high, -(w/2) .. (w-1)/2, so even widths lean to the top and left.
struct PenExtent {
  std::int32_t low = 0;
  std::int32_t high = 0;
};
[[nodiscard]] PenExtent PenExtentOf(const Pen& pen);

// The pixels a geometric pen covers along one or more paths, as merged spans per row within a
// clip rectangle: the body of every segment and a round dot at every vertex, each pixel once.
class StrokeArea {
 public:
  StrokeArea(const Rect& clip, std::int32_t width);
  ~StrokeArea();
  StrokeArea(const StrokeArea&) = delete;
  StrokeArea& operator=(const StrokeArea&) = delete;

  void AddPath(std::span<const Point> points, PathEnd end);
  // Calls fn(x0, x1) for each part of [x0, x1) on row y that the stroke does not cover.
  void ForEachUncovered(std::int64_t y, std::int64_t x0, std::int64_t x1,
                        const std::function<void(std::int64_t, std::int64_t)>& fn);
  void Paint(PenPainter& painter);
  // How many pieces of rows the paths have added, inside the clip or not: the work done.
  [[nodiscard]] std::uint64_t pieces() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The stroke's fast path (bodies scanned without allocation, a straight run of pixel steps as one
// body, the dots along a stretch of pixel steps as one span per row, the rows painted one side at
// a time) is on unless a test turns it off to compare it with the reference, which adds every
// vertex's dot on its own, scans every segment's body through the general polygon scan converter
// and paints row by row.
void SetFastStrokeEnabled(bool enabled);
[[nodiscard]] bool FastStrokeEnabled();

// Draws the segments between consecutive points with the DC's pen under its mix mode and clip.
// A cosmetic pen leaves out the last point of an open path and runs its dash phase on across the
// vertices; a closed path also draws the segment back to the first point. Every pixel is painted
// at most once, so inverting mix modes are undone by a second identical call.
void DrawPenPath(DeviceContext& dc, std::span<const Point> points, PathEnd end);

// The outline of a rectangle through the pixel columns l and r and rows t and b (l <= r,
// t <= b). A cosmetic pen starts at the top-right corner and runs counter-clockwise with one
// dash phase; a geometric pen strokes the closed path with round joins.
void DrawRectangleOutline(DeviceContext& dc, std::int64_t l, std::int64_t t, std::int64_t r,
                          std::int64_t b);

}  // namespace gdi::raster
