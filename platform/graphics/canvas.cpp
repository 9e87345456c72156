/*
 * Turns pen, brush and copy-mode settings into calls on a CanvasTarget. The settings live in the
 * canvas and are handed over just before drawing: a line selects the pen, a figure the pen and
 * then the brush, a fill or block transfer the brush. A change made through Pen() or Brush()
 * therefore shows from the next such call on. Moves and single pixels select nothing. Draw and
 * StretchDraw pass the canvas to the graphic, which draws itself, for instance through
 * StretchSurface.
 */
#include "canvas.h"

#include <algorithm>
#include <limits>

#include "graphic.h"

namespace graphics {
namespace {

// GDI mix modes in the order of TPenMode.
constexpr int kRop2ByPenMode[] = {
    gdi::R2_BLACK,       gdi::R2_WHITE,      gdi::R2_NOP,         gdi::R2_NOT,
    gdi::R2_COPYPEN,     gdi::R2_NOTCOPYPEN, gdi::R2_MERGEPENNOT, gdi::R2_MASKPENNOT,
    gdi::R2_MERGENOTPEN, gdi::R2_MASKNOTPEN, gdi::R2_MERGEPEN,    gdi::R2_NOTMERGEPEN,
    gdi::R2_MASKPEN,     gdi::R2_NOTMASKPEN, gdi::R2_XORPEN,      gdi::R2_NOTXORPEN,
};

// GDI pen styles in the order of TPenStyle.
constexpr int kGdiPenStyle[] = {
    gdi::PS_SOLID,      gdi::PS_DASH, gdi::PS_DOT,         gdi::PS_DASHDOT,
    gdi::PS_DASHDOTDOT, gdi::PS_NULL, gdi::PS_INSIDEFRAME,
};

// An extent right - left of two 32-bit coordinates, saturated to 32 bits.
std::int32_t Extent(std::int32_t from, std::int32_t to) {
  // The subtraction needs 64 bits: from -2147483648 to 2147483647 is 4294967295, which is cut to
  // 2147483647, where a wrapped 32-bit result would be -1 and turn the direction round.
  const std::int64_t d = std::int64_t{to} - from;
  return std::int32_t(std::clamp<std::int64_t>(d, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

int Rop2FromPenMode(TPenMode mode) {
  const int i = int(mode);
  // The mode indexes the table directly, so the enum and the table must keep the same order. A
  // value outside it mixes as a plain copy.
  if (i < 0 || i >= int(std::size(kRop2ByPenMode))) return gdi::R2_COPYPEN;
  return kRop2ByPenMode[i];
}

gdi::Pen TPen::ToGdi() const {
  gdi::Pen pen;
  const int s = int(style_);
  // A style outside the table draws solid; psClear, at index 5, becomes PS_NULL.
  pen.style = (s >= 0 && s < int(std::size(kGdiPenStyle))) ? kGdiPenStyle[s] : gdi::PS_SOLID;
  pen.width = width_;
  pen.color = color_;
  return pen;
}

gdi::Brush TBrush::ToGdi() const {
  gdi::Brush brush;
  brush.color = color_;
  switch (style_) {
    case bsSolid:
      brush.style = gdi::BS_SOLID;
      break;
    case bsClear:
      brush.style = gdi::BS_NULL;
      break;
    default:
      brush.style = gdi::BS_HATCHED;
      // The hatched styles follow bsHorizontal in the order of GDI's HS_ constants, so an offset
      // is enough: bsCross is 6 - 2 = 4 above HS_HORIZONTAL. Reordering the enum would change the
      // patterns.
      brush.hatch = int(style_) - int(bsHorizontal) + gdi::HS_HORIZONTAL;
      break;
  }
  return brush;
}

// The target starts with GDI's defaults, an opaque white background among them, which is what a
// new canvas has.
TCanvas::TCanvas(std::unique_ptr<CanvasTarget> target) : target_(std::move(target)) {}

TCanvas::~TCanvas() = default;

void TCanvas::SelectPenState() {
  target_->SelectPen(pen_.ToGdi());
  target_->SetROP2(Rop2FromPenMode(pen_.Mode()));
}

void TCanvas::SelectBrushState() {
  target_->SelectBrush(brush_.ToGdi());
  if (brush_.Style() == bsSolid) {
    target_->SetBkColor(brush_.Color());
    target_->SetBkMode(gdi::OPAQUE);
  } else {
    // The inversion also flips the high byte, so the mask keeps only the three colour bytes: red
    // 0x0000FF gives 0xFFFF00.
    target_->SetBkColor(~brush_.Color() & 0x00FFFFFF);
    target_->SetBkMode(gdi::TRANSPARENT);
  }
}

void TCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  target_->MoveTo(x, y);
  // The canvas keeps its own copy of the position, so PenPos answers without asking the target,
  // which has no call for it.
  pen_pos_ = {x, y};
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  SelectPenState();
  target_->LineTo(x, y);
  pen_pos_ = {x, y};
}

void TCanvas::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom) {
  SelectPenState();
  SelectBrushState();
  target_->Rectangle(left, top, right, bottom);
}

void TCanvas::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom) {
  SelectPenState();
  SelectBrushState();
  target_->Ellipse(left, top, right, bottom);
}

void TCanvas::RoundRect(std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, std::int32_t corner_width,
                        std::int32_t corner_height) {
  SelectPenState();
  SelectBrushState();
  target_->RoundRect(left, top, right, bottom, corner_width, corner_height);
}

void TCanvas::FillRect(const gdi::Rect& r) {
  SelectBrushState();
  // The target's FillRect takes its brush as an argument; the selection before it also sets the
  // background colour and mode.
  target_->FillRect(r, brush_.ToGdi());
}

TColor TCanvas::Pixel(std::int32_t x, std::int32_t y) const {
  return target_->GetPixel(x, y);
}

void TCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
  target_->SetPixel(x, y, color);
}

void TCanvas::SetPixels(std::span<const gdi::PixelPlacement> pixels) {
  target_->SetPixels(pixels);
}

void TCanvas::CopyRect(const gdi::Rect& dest, const TCanvas& source, const gdi::Rect& source_rect) {
  const gdi::Surface* pixels = source.Target().surface();
  SelectBrushState();
  // The brush and background are already selected here, so a source without pixels still changes
  // the target's state.
  if (pixels == nullptr) return;
  target_->StretchBlt(dest.left, dest.top, Extent(dest.left, dest.right),
                      Extent(dest.top, dest.bottom), pixels, source_rect.left, source_rect.top,
                      Extent(source_rect.left, source_rect.right),
                      Extent(source_rect.top, source_rect.bottom), copy_mode_);
}

void TCanvas::StretchSurface(const gdi::Rect& dest, const gdi::Surface& source) {
  SelectBrushState();
  target_->StretchBlt(dest.left, dest.top, Extent(dest.left, dest.right),
                      Extent(dest.top, dest.bottom), &source, 0, 0, source.width(), source.height(),
                      copy_mode_);
}

void TCanvas::Draw(std::int32_t x, std::int32_t y, const TGraphic& graphic) {
  if (graphic.Empty()) return;
  // The far edges are added in 64 bits and cut at the 32-bit maximum: x = 2147483600 with a width
  // of 100 ends at 2147483647 instead of wrapping to a negative edge.
  const std::int64_t right = std::int64_t{x} + graphic.Width();
  const std::int64_t bottom = std::int64_t{y} + graphic.Height();
  const auto clamp32 = [](std::int64_t v) {
    return std::int32_t(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
  };
  graphic.Draw(*this, {x, y, clamp32(right), clamp32(bottom)});
}

void TCanvas::StretchDraw(const gdi::Rect& rect, const TGraphic& graphic) {
  if (graphic.Empty()) return;
  graphic.Draw(*this, rect);
}

std::unique_ptr<TCanvas> MakeSurfaceCanvas(gdi::Surface& surface) {
  return std::make_unique<TCanvas>(std::make_unique<DeviceContextTarget>(surface));
}

}  // namespace graphics
