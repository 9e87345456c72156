#include "dc.h"

namespace gdi {

int DeviceContext::SetROP2(int rop2) {
  const int old = state_.rop2;
  if (rop2 >= R2_BLACK && rop2 <= R2_WHITE) state_.rop2 = rop2;
  return old;
}

int DeviceContext::SetBkMode(int mode) {
  const int old = state_.bk_mode;
  if (mode == TRANSPARENT || mode == OPAQUE) state_.bk_mode = mode;
  return old;
}

ColorRef DeviceContext::SetBkColor(ColorRef color) {
  const ColorRef old = state_.bk_color;
  state_.bk_color = color & 0x00FFFFFF;
  return old;
}

ColorRef DeviceContext::SetTextColor(ColorRef color) {
  const ColorRef old = state_.text_color;
  state_.text_color = color & 0x00FFFFFF;
  return old;
}

Point DeviceContext::SetBrushOrg(Point origin) {
  const Point old = state_.brush_org;
  state_.brush_org = origin;
  return old;
}

int DeviceContext::SetPolyFillMode(int mode) {
  const int old = state_.poly_fill_mode;
  if (mode == ALTERNATE || mode == WINDING) state_.poly_fill_mode = mode;
  return old;
}

int DeviceContext::SetArcDirection(int direction) {
  const int old = state_.arc_direction;
  if (direction == AD_COUNTERCLOCKWISE || direction == AD_CLOCKWISE)
    state_.arc_direction = direction;
  return old;
}

int DeviceContext::SetStretchBltMode(int mode) {
  const int old = state_.stretch_mode;
  if (mode >= BLACKONWHITE && mode <= HALFTONE) state_.stretch_mode = mode;
  return old;
}

void DeviceContext::SetClipRegion(std::optional<Region> clip) {
  state_.clip = std::move(clip);
}

void DeviceContext::IntersectClipRect(const Rect& r) {
  if (!state_.clip) state_.clip = Region(target_->bounds());
  state_.clip->IntersectRect(r);
}

void DeviceContext::ExcludeClipRect(const Rect& r) {
  if (!state_.clip) state_.clip = Region(target_->bounds());
  state_.clip->SubtractRect(r);
}

int DeviceContext::SaveDC() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool DeviceContext::RestoreDC(int level) {
  const int depth = static_cast<int>(saved_.size());
  const int target = level < 0 ? depth + level + 1 : level;
  if (target < 1 || target > depth) return false;
  state_ = saved_[target - 1];
  saved_.resize(target - 1);
  return true;
}

Region DeviceContext::EffectiveClip() const {
  Region r(target_->bounds());
  if (state_.clip) r.Intersect(*state_.clip);
  return r;
}

Point DeviceContext::MoveTo(std::int32_t x, std::int32_t y) {
  const Point old = state_.position;
  state_.position = {x, y};
  return old;
}

ColorRef DeviceContext::GetPixel(std::int32_t x, std::int32_t y) const {
  if (!target_->bounds().Contains(x, y)) return CLR_INVALID;
  if (state_.clip && !state_.clip->Contains(x, y)) return CLR_INVALID;
  return ColorRefFromPixel(target_->At(x, y));
}

ColorRef DeviceContext::SetPixel(std::int32_t x, std::int32_t y, ColorRef color) {
  if (!target_->bounds().Contains(x, y)) return CLR_INVALID;
  if (state_.clip && !state_.clip->Contains(x, y)) return CLR_INVALID;
  target_->Set(x, y, PixelFromColorRef(color & 0x00FFFFFF));
  target_->MarkDirty({x, y, x + 1, y + 1});
  return color & 0x00FFFFFF;
}

void DeviceContext::SetPixels(std::span<const PixelPlacement> pixels) {
  Surface& surface = *target_;
  const Rect bounds = surface.bounds();
  const Region* clip = state_.clip ? &*state_.clip : nullptr;
  auto lands = [&](const PixelPlacement& p) {
    return bounds.Contains(p.x, p.y) && (clip == nullptr || clip->Contains(p.x, p.y));
  };
  // The rows reached get their own pixels in one allocation when the pixels are dense enough
  // that nearly every band of them is written anyway.
  Rect reached;
  std::size_t landing = 0;
  for (const PixelPlacement& p : pixels) {
    if (!lands(p)) continue;
    reached = reached.Union({p.x, p.y, p.x + 1, p.y + 1});
    ++landing;
  }
  if (landing == 0) return;
  const std::size_t bands =
      std::size_t((reached.bottom - 1) >> surface.band_shift()) -
      std::size_t(reached.top >> surface.band_shift()) + 1;
  constexpr std::size_t kPixelsPerBand = 4;
  if (landing >= kPixelsPerBand * bands) surface.PrepareRows(reached.top, reached.bottom);
  // Places some dozens of pixels ahead are fetched while the current one is written, so that
  // writes scattered over a surface larger than the caches wait for memory together. Right after
  // a copy that went around the caches nearly every place misses, and one miss lasts as long as
  // dozens of writes that hit: a short distance leaves most of the wait uncovered.
  constexpr std::size_t kAhead = 48;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i + kAhead < pixels.size()) {
      const PixelPlacement& ahead = pixels[i + kAhead];
      if (bounds.Contains(ahead.x, ahead.y)) __builtin_prefetch(surface.Row(ahead.y) + ahead.x, 1);
    }
    const PixelPlacement& p = pixels[i];
    if (lands(p)) surface.MutableRow(p.y)[p.x] = PixelFromColorRef(p.color & 0x00FFFFFF);
  }
  surface.MarkDirty(reached);
}

}  // namespace gdi
