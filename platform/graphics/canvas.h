// The drawing canvas: a pen, a brush and a copy mode over a drawing target, with the coupling
// rules the platform applies when it hands them to GDI.
#pragma once

#include <cstdint>
#include <span>
#include <memory>

#include "canvas_target.h"
#include "colors.h"
#include "gdi/constants.h"
#include "gdi/types.h"

namespace graphics {

class TGraphic;


enum TPenStyle : int {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
};

enum TPenMode : int {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor,
};

enum TBrushStyle : int {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross,
};

// The GDI mix mode of a pen mode.
[[nodiscard]] int Rop2FromPenMode(TPenMode mode);

class TPen {
 public:
  [[nodiscard]] TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  [[nodiscard]] int Width() const { return width_; }
  // A negative width is ignored; 0 draws one pixel wide as 1 does.
  void SetWidth(int width) {
    if (width >= 0) width_ = width;
  }
  [[nodiscard]] TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle style) { style_ = style; }
  [[nodiscard]] TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode mode) { mode_ = mode; }

  [[nodiscard]] gdi::Pen ToGdi() const;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

class TBrush {
 public:
  [[nodiscard]] TColor Color() const { return color_; }
  // Under bsClear a colour also makes the brush solid again.
  void SetColor(TColor color) {
    color_ = color;
    if (style_ == bsClear) style_ = bsSolid;
  }
  [[nodiscard]] TBrushStyle Style() const { return style_; }
  // bsClear also whitens the colour.
  void SetStyle(TBrushStyle style) {
    style_ = style;
    if (style == bsClear) color_ = clWhite;
  }

  [[nodiscard]] gdi::Brush ToGdi() const;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

class TCanvas {
 public:
  explicit TCanvas(std::unique_ptr<CanvasTarget> target);
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  [[nodiscard]] TPen& Pen() { return pen_; }
  [[nodiscard]] const TPen& Pen() const { return pen_; }
  [[nodiscard]] TBrush& Brush() { return brush_; }
  [[nodiscard]] const TBrush& Brush() const { return brush_; }
  [[nodiscard]] gdi::Rop3 CopyMode() const { return copy_mode_; }
  void SetCopyMode(gdi::Rop3 rop) { copy_mode_ = rop; }

  void MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y);
  [[nodiscard]] gdi::Point PenPos() const { return pen_pos_; }
  void SetPenPos(gdi::Point p) { MoveTo(p.x, p.y); }

  // Closed figures: outline with the pen, inside with the brush.
  void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  void Rectangle(const gdi::Rect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
  void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  void RoundRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                 std::int32_t corner_width, std::int32_t corner_height);
  // The brush only, right and bottom excluded.
  void FillRect(const gdi::Rect& r);

  [[nodiscard]] TColor Pixel(std::int32_t x, std::int32_t y) const;
  void SetPixel(std::int32_t x, std::int32_t y, TColor color);
  // Each pixel as SetPixel sets it, in the order given; on a bitmap with one mark of the part
  // changed for all of them.
  void SetPixels(std::span<const gdi::PixelPlacement> pixels);

  // Copies source_rect of the source canvas onto dest under CopyMode with the brush as pattern.
  // Both rectangles go to the transfer as given: extents right - left and bottom - top, which
  // may be negative. A source canvas without pixels (a recorder) copies nothing.
  void CopyRect(const gdi::Rect& dest, const TCanvas& source, const gdi::Rect& source_rect);
  // The graphic at its own size with its top-left corner at (x, y); an empty one draws nothing.
  void Draw(std::int32_t x, std::int32_t y, const TGraphic& graphic);
  // The graphic scaled into the rectangle.
  void StretchDraw(const gdi::Rect& rect, const TGraphic& graphic);

  // What graphics use to draw themselves. StretchSurface transfers under CopyMode.
  void StretchSurface(const gdi::Rect& dest, const gdi::Surface& source);
  [[nodiscard]] CanvasTarget& Target() { return *target_; }
  [[nodiscard]] const CanvasTarget& Target() const { return *target_; }

  // Hands the pen to the target, as every line and figure does first.
  void SelectPenState();
  // Hands the brush to the target and sets the background from it, as every figure, fill and
  // block transfer does first: OPAQUE with the brush colour for bsSolid, otherwise TRANSPARENT
  // with the inverse colour.
  void SelectBrushState();

 private:
  std::unique_ptr<CanvasTarget> target_;
  TPen pen_;
  TBrush brush_;
  gdi::Rop3 copy_mode_ = gdi::SRCCOPY;
  gdi::Point pen_pos_;
};

// A canvas drawing at once into a surface, which must outlive it.
[[nodiscard]] std::unique_ptr<TCanvas> MakeSurfaceCanvas(gdi::Surface& surface);

}  // namespace graphics
