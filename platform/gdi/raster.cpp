/*
 * Turns a mix mode and the colours of a brush or pen into masks and applies them to the surface
 * inside the clip. Brush spans and pen runs are cut into visible pieces first, and only then is a
 * row written. A painter copies the clip, the mix mode and the context's colours when constructed,
 * so later changes to the context don't reach it. It holds the surface and the work counters by
 * reference, and adds its own count to them only on destruction.
 */
#include "raster.h"

#include <algorithm>
#include <vector>

#include "rop3.h"

namespace gdi::raster {

// R2_COPYPEN is 13, so t is 12 (binary 1100): f(1, 0) and f(1, 1) are 1, the others 0, which gives
// xor_mask = pen and and_mask = 0, a plain store. R2_XORPEN is 7, t is 0110, and the masks become
// pen and all ones. Codes outside 1 to 16 are clamped to the nearest mode.
Rop2Mask MakeRop2Mask(int rop2, Pixel pen) {
  // A mix mode's code minus one is its truth table: bit (P * 2 + D) is the result for pen bit P
  // and destination bit D. Per bit, f(P, 0) is the XOR mask and f(P, 0) ^ f(P, 1) the AND mask.
  const unsigned t = static_cast<unsigned>(std::clamp(rop2, 1, 16) - 1);
  auto f = [t](unsigned p, unsigned d) { return (t >> (p * 2 + d)) & 1u; };
  auto all = [](unsigned bit) { return bit ? ~Pixel{0} : Pixel{0}; };
  Rop2Mask m;
  m.xor_mask = (pen & all(f(1, 0))) | (~pen & all(f(0, 0)));
  m.and_mask = (pen & all(f(1, 0) ^ f(1, 1))) | (~pen & all(f(0, 0) ^ f(0, 1)));
  return m;
}

namespace {

// Hatch patterns, one bit per pixel of an 8 x 8 cell, bit 7 the leftmost, row 0 at the top,
// aligned to the brush origin.
constexpr std::uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL: row 3
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL: column 4
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL: x == y
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL: x + y == 7
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// The % operator keeps the sign of v, so pixels left of or above the brush origin need the
// correction: -3 % 8 is -3, which becomes column 5. m must be positive.
std::int32_t FloorMod(std::int64_t v, std::int32_t m) {
  const std::int64_t r = v % m;
  return static_cast<std::int32_t>(r < 0 ? r + m : r);
}

}  // namespace

// Keeps a pointer to the brush, not a copy: the brush must outlive the pattern, since At and
// Period go on reading its style, hatch and tile.
BrushPattern::BrushPattern(const DcState& state, const Brush& brush)
    : brush_(&brush), origin_(state.brush_org) {
  switch (brush.style) {
    case BS_NULL:
      null_ = true;
      break;
    case BS_SOLID:
      solid_ = true;
      fore_ = PixelFromColorRef(brush.color & 0x00FFFFFF);
      break;
    case BS_HATCHED:
      fore_ = PixelFromColorRef(brush.color & 0x00FFFFFF);
      back_ = PixelFromColorRef(state.bk_color);
      transparent_background_ = state.bk_mode == TRANSPARENT;
      break;
    case BS_PATTERN:
      if (brush.pattern.empty()) {
        null_ = true;
      } else if (brush.monochrome) {
        fore_ = PixelFromColorRef(state.text_color);
        back_ = PixelFromColorRef(state.bk_color);
      }
      break;
    default:
      null_ = true;
  }
}

// Leaves out untouched when it returns false, so the result must be checked before the pixel is
// used.
bool BrushPattern::At(std::int32_t x, std::int32_t y, Pixel& out) const {
  if (null_) return false;
  if (solid_) {
    out = fore_;
    return true;
  }
  // Widened to 64 bits first, because the difference of two 32-bit coordinates can overflow.
  const std::int64_t px = std::int64_t{x} - origin_.x, py = std::int64_t{y} - origin_.y;
  if (brush_->style == BS_HATCHED) {
    const int h = std::clamp(brush_->hatch, 0, 5);
    // Bit 7 is the leftmost column, hence the 7 - x. For HS_FDIAGONAL at offset (3, 3) the row
    // byte is 0x10, and shifting it by 4 leaves 1: the pixel is on the line.
    const bool on = (kHatch[h][FloorMod(py, 8)] >> (7 - FloorMod(px, 8))) & 1;
    if (on) {
      out = fore_;
      return true;
    }
    if (transparent_background_) return false;
    out = back_;
    return true;
  }
  const Surface& tile = brush_->pattern;
  const Pixel p = tile.At(FloorMod(px, tile.width()), FloorMod(py, tile.height()));
  if (brush_->monochrome) {
    // In a monochrome tile a zero pixel takes the text colour and a nonzero one the background
    // colour.
    out = p ? back_ : fore_;
  } else {
    out = p & 0x00FFFFFF;
  }
  return true;
}

std::int32_t BrushPattern::Period() const {
  if (null_ || solid_) return 1;
  if (brush_->style == BS_HATCHED) return 8;
  return std::max(brush_->pattern.width(), 1);
}

// Members are initialised in the order the class declares them: solid_mask_ reads rop2_ and
// pattern_, and streaming_ reads surface_, so those have to stay declared before them.
BrushPainter::BrushPainter(DeviceContext& dc, const Brush& brush)
    : surface_(dc.target()),
      clip_(dc.EffectiveClip()),
      pattern_(dc.state(), brush),
      rop2_(dc.state().rop2),
      solid_mask_(MakeRop2Mask(rop2_, pattern_.solid_pixel())),
      streaming_(std::uint64_t(surface_.width()) * std::uint64_t(surface_.height()) *
                     sizeof(Pixel) >
                 kStreamingSurfaceBytes),
      work_(dc.work()) {}

BrushPainter::~BrushPainter() {
  work_.spans += spans_;
}

void BrushPainter::Span(std::int64_t y, std::int64_t x0, std::int64_t x1) {
  // Counts calls, including those that turn out empty or fully clipped.
  ++spans_;
  if (pattern_.IsNull() || x1 <= x0) return;
  // A row out of 32-bit range is dropped rather than clamped, as clamping would paint it on a
  // different row. Column ends can be clamped, since that only shortens the span.
  if (y < INT32_MIN || y > INT32_MAX) return;
  const auto a = static_cast<std::int32_t>(std::clamp<std::int64_t>(x0, INT32_MIN, INT32_MAX));
  const auto b = static_cast<std::int32_t>(std::clamp<std::int64_t>(x1, INT32_MIN, INT32_MAX));
  clip_.ClipSpan(static_cast<std::int32_t>(y), a, b, [&](std::int32_t s, std::int32_t e) {
    RawSpan(static_cast<std::int32_t>(y), s, e);
  });
}

// Does no bounds checks of its own: x0, x1 and y must already be clipped, as the pieces from
// ClipSpan are.
void BrushPainter::RawSpan(std::int32_t y, std::int32_t x0, std::int32_t x1) {
  surface_.MarkDirty({x0, y, x1, y + 1});
  Pixel* row = surface_.MutableRow(y);
  if (pattern_.IsSolid()) {
    // The result doesn't depend on the destination here, so the row can be filled without reading
    // it.
    if (rop2_ == R2_COPYPEN) {
      rop3::FillPixels(row + x0, static_cast<std::size_t>(x1 - x0), pattern_.solid_pixel(),
                       streaming_);
    } else {
      for (std::int32_t x = x0; x < x1; ++x) row[x] = solid_mask_.Apply(row[x]);
    }
    return;
  }
  // One period of masks, then the row walks through it.
  const std::int32_t period = std::min(pattern_.Period(), x1 - x0);
  // Kept per thread so that their storage is reused from span to span. Entries below period are
  // all rewritten before use.
  thread_local std::vector<Rop2Mask> masks;
  thread_local std::vector<std::uint8_t> paints;
  masks.resize(static_cast<std::size_t>(period));
  paints.resize(static_cast<std::size_t>(period));
  for (std::int32_t i = 0; i < period; ++i) {
    Pixel p = 0;
    paints[i] = pattern_.At(x0 + i, y, p);
    masks[i] = MakeRop2Mask(rop2_, p);
  }
  // Entry 0 belongs to column x0, not to the pattern's own column 0. A hatched span from 5 to 25
  // computes columns 5 to 12, and column 13 starts again at entry 0.
  for (std::int32_t x = x0, i = 0; x < x1; ++x) {
    if (paints[i]) row[x] = masks[i].Apply(row[x]);
    if (++i == period) i = 0;
  }
}

PenPainter::PenPainter(DeviceContext& dc)
    : surface_(dc.target()),
      clip_(dc.EffectiveClip()),
      clip_bounds_(clip_.Bounds()),
      work_(dc.work()) {
  const DcState& s = dc.state();
  null_ = s.pen.style == PS_NULL;
  pen_mask_ = MakeRop2Mask(s.rop2, PixelFromColorRef(s.pen.color & 0x00FFFFFF));
  gaps_ = s.bk_mode == OPAQUE;
  gap_mask_ = MakeRop2Mask(s.rop2, PixelFromColorRef(s.bk_color));
}

PenPainter::~PenPainter() {
  work_.pixels += pixels_;
}

void PenPainter::Plot(std::int64_t x, std::int64_t y) {
  if (!null_) PlotMasked(x, y, pen_mask_);
}

void PenPainter::PlotRun(std::int64_t y, std::int64_t x0, std::int64_t x1) {
  // The run itself counts as one on top of its width within the clip bounds: 10 such pixels add
  // 11, and a run that is wholly outside adds 1.
  ++pixels_;
  if (null_ || y < clip_bounds_.top || y >= clip_bounds_.bottom) return;
  x0 = std::max<std::int64_t>(x0, clip_bounds_.left);
  x1 = std::min<std::int64_t>(x1, clip_bounds_.right);
  if (x0 >= x1) return;
  pixels_ += std::uint64_t(x1 - x0);
  const auto yi = static_cast<std::int32_t>(y);
  clip_.ClipSpan(yi, static_cast<std::int32_t>(x0), static_cast<std::int32_t>(x1),
                 [&](std::int32_t a, std::int32_t b) {
                   // A copy the compiler need not reload after every store into the row.
                   const Rop2Mask mask = pen_mask_;
                   Pixel* row = surface_.MutableRow(yi);
                   for (std::int32_t x = a; x < b; ++x) row[x] = mask.Apply(row[x]);
                   surface_.MarkDirty({a, yi, b, yi + 1});
                 });
}

void PenPainter::PlotGap(std::int64_t x, std::int64_t y) {
  if (!null_ && gaps_) PlotMasked(x, y, gap_mask_);
}

void PenPainter::PlotMasked(std::int64_t x, std::int64_t y, const Rop2Mask& mask) {
  ++pixels_;
  // Tested in 64 bits before the casts below, which could otherwise wrap a far-off coordinate onto
  // a visible pixel.
  if (x < clip_bounds_.left || x >= clip_bounds_.right || y < clip_bounds_.top ||
      y >= clip_bounds_.bottom)
    return;
  const auto xi = static_cast<std::int32_t>(x), yi = static_cast<std::int32_t>(y);
  // With a single rectangle the bounds are the region itself, so the search through the list is
  // needed only for several.
  if (clip_.rects().size() > 1 && !clip_.Contains(xi, yi)) return;
  Pixel& d = surface_.MutableRow(yi)[xi];
  d = mask.Apply(d);
  // Pixel by pixel, so that a thin line is listed as a chain of small boxes.
  surface_.MarkDirty({xi, yi, xi + 1, yi + 1});
}

}  // namespace gdi::raster
