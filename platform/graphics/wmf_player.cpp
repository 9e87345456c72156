// The player's frame: natural size, mapping, the record loop and the state records.
#include "wmf_player.h"

#include <cmath>
#include <cstdlib>

#include "wmf_playback.h"

namespace graphics::wmf {

namespace {

using gdi::MulDiv;

// The reference screen the picture is laid out on: 1024 x 768 pixels on 271 x 203 mm.
constexpr std::int32_t kScreenWidthPx = 1024;
constexpr std::int32_t kScreenHeightPx = 768;
constexpr std::int32_t kScreenWidthMm = 271;
constexpr std::int32_t kScreenHeightMm = 203;

// The largest natural size a picture may claim; the placeable box cannot exceed it anyway.
constexpr std::int32_t kMaxNaturalSize = 1 << 16;

}  // namespace

PictureSize NaturalSize(const Document& doc) {
  if (doc.placeable) {
    const PlaceableHeader& p = *doc.placeable;
    if (p.inch == 0) return {};
    const auto w = MulDiv(std::int64_t{p.right} - p.left, 96, p.inch);
    const auto h = MulDiv(std::int64_t{p.bottom} - p.top, 96, p.inch);
    return {static_cast<std::int32_t>(std::llabs(w)), static_cast<std::int32_t>(std::llabs(h))};
  }
  for (const Record& r : doc.records) {
    if (r.function != kSetWindowExt) continue;
    ParamReader in(doc.Params(r));
    const std::int32_t y = in.I16();
    const std::int32_t x = in.I16();
    if (in.failed()) break;
    return {std::min(std::abs(x), kMaxNaturalSize), std::min(std::abs(y), kMaxNaturalSize)};
  }
  return {};
}

std::optional<DrawnBounds> PlainPictureBounds(const Document& doc, const gdi::Rect& dest) {
  if (doc.placeable) return std::nullopt;
  gdi::Surface nothing;
  gdi::DeviceContext scratch(nothing);
  const auto b = detail::Playback(doc, scratch, dest, nullptr).MeasureContent();
  if (!b) return std::nullopt;
  return DrawnBounds{b->left, b->top, b->right, b->bottom};
}

void Play(const Document& doc, gdi::DeviceContext& dc, const gdi::Rect& dest,
          gdi::TextRenderer* text) {
  detail::Playback(doc, dc, dest, text).Run();
}

namespace detail {

Playback::Playback(const Document& doc, gdi::DeviceContext& dc, const gdi::Rect& dest,
                   gdi::TextRenderer* text)
    : doc_(doc), dc_(dc), text_(text), dest_(dest) {
  // A placeable picture is laid out as the platform converts it for display: its box becomes
  // an extent in 0.01 mm, the viewport is that extent in whole pixels of the reference
  // screen, and the exact (fractional) pixel size of the extent is what is stretched onto the
  // destination. The two differ by a fraction of a pixel, which shifts rounding slightly.
  gdi::Point ref{0, 0};
  if (doc.placeable && doc.placeable->inch != 0) {
    const PlaceableHeader& p = *doc.placeable;
    const std::int64_t x_ext = std::llabs(MulDiv(std::int64_t{p.right} - p.left, 2540, p.inch));
    const std::int64_t y_ext = std::llabs(MulDiv(std::int64_t{p.bottom} - p.top, 2540, p.inch));
    ref = {static_cast<std::int32_t>(MulDiv(x_ext, kScreenWidthPx, kScreenWidthMm * 100)),
           static_cast<std::int32_t>(MulDiv(y_ext, kScreenHeightPx, kScreenHeightMm * 100))};
    ref_width_ = double(x_ext) * kScreenWidthPx / (kScreenWidthMm * 100);
    ref_height_ = double(y_ext) * kScreenHeightPx / (kScreenHeightMm * 100);
  }
  if (ref.x <= 0 || ref.y <= 0) {
    const PictureSize size = NaturalSize(doc);
    ref = {size.width > 0 ? size.width : static_cast<std::int32_t>(dest.Width()),
           size.height > 0 ? size.height : static_cast<std::int32_t>(dest.Height())};
    ref.x = std::max(ref.x, 1);
    ref.y = std::max(ref.y, 1);
    ref_width_ = ref.x;
    ref_height_ = ref.y;
  }
  state_.window_ext = ref;
  state_.viewport_ext = ref;
  // No file can create more objects than it has records, whatever its header claims.
  const std::size_t objects = std::min<std::size_t>(doc.object_count, doc.records.size());
  objects_.resize(objects);
  serials_.resize(objects);
  scale_x_ = dest.Width() / ref_width_;
  scale_y_ = dest.Height() / ref_height_;
}

std::optional<ContentBounds> Playback::MeasureContent() const {
  gdi::Surface nothing;
  gdi::DeviceContext scratch(nothing);
  Playback measure(
      doc_, scratch,
      {0, 0, static_cast<std::int32_t>(ref_width_), static_cast<std::int32_t>(ref_height_)},
      nullptr);
  ContentBounds bounds;
  measure.bounds_ = &bounds;
  measure.Run();
  if (bounds.right < bounds.left || bounds.bottom < bounds.top) return std::nullopt;
  return bounds;
}

void Playback::FitToContent() {
  // A plain metafile has no box: the platform shows what it draws, the bounds of its figures
  // stretched onto the rectangle. A first pass over a surface without pixels finds them.
  const std::optional<ContentBounds> found = MeasureContent();
  if (!found) return;
  const ContentBounds& bounds = *found;
  origin_x_ = bounds.left;
  origin_y_ = bounds.top;
  if (bounds.right > bounds.left) scale_x_ = dest_.Width() / (bounds.right - bounds.left);
  if (bounds.bottom > bounds.top) scale_y_ = dest_.Height() / (bounds.bottom - bounds.top);
}

void Playback::Extend(gdi::Point p) {
  if (bounds_ == nullptr) return;
  bounds_->left = std::min<double>(bounds_->left, p.x);
  bounds_->top = std::min<double>(bounds_->top, p.y);
  bounds_->right = std::max<double>(bounds_->right, p.x);
  bounds_->bottom = std::max<double>(bounds_->bottom, p.y);
}

void Playback::ExtendBox(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  if (bounds_ == nullptr) return;
  // A figure covers its box up to the last unit inside it.
  const gdi::Rect n = gdi::Rect{l, t, r, b}.Normalized();
  Extend(Map(n.left, n.top));
  Extend(Map(n.right - 1, n.bottom - 1));
}

void Playback::Run() {
  if (!doc_.placeable && bounds_ == nullptr) FitToContent();
  // The picture starts from GDI's defaults and leaves the context as it found it; only the
  // caller's clip stays in force.
  dc_base_level_ = dc_.SaveDC();
  caller_clip_ = dc_.state().clip;
  dc_.state() = gdi::DcState{};
  dc_.state().clip = caller_clip_;
  // A figure far larger than the target is drawn from its curve rather than walked pixel by
  // pixel, so that no record costs more than a multiple of the target's size.
  const std::int64_t walked_before = dc_.largest_walked_figure();
  dc_.SetLargestWalkedFigure(std::min(walked_before, LargestWalkedFigure(dc_.target())));
  RealizePen();
  for (const Record& r : doc_.records) {
    ParamReader in(doc_.Params(r));
    (void)(StateRecord(r.function, in) || ObjectRecord(r.function, in) ||
           DrawingRecord(r.function, in) || RegionRecord(r.function, in) ||
           BitmapRecord(r.function, in) || TextRecord(r.function, in));
  }
  dc_.SetLargestWalkedFigure(walked_before);
  dc_.RestoreDC(dc_base_level_);
}

std::int64_t LargestWalkedFigure(const gdi::Surface& target) {
  const std::int64_t side = std::max(target.width(), target.height());
  return std::max<std::int64_t>(kMinWalkedFigure, kWalkedFiguresPerTarget * side);
}

std::int32_t WidestPen(const gdi::Surface& target) {
  const std::int64_t reach = 2 * (std::int64_t{target.width()} + target.height());
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(reach, kMinWidestPen, 1 << 20));
}

double Playback::ScaleX() const {
  double s = scale_x_;
  if (state_.map_mode != MM_TEXT) s *= double(state_.viewport_ext.x) / state_.window_ext.x;
  return s;
}

double Playback::ScaleY() const {
  double s = scale_y_;
  if (state_.map_mode != MM_TEXT) s *= double(state_.viewport_ext.y) / state_.window_ext.y;
  return s;
}

namespace {
std::int32_t RoundToDevice(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;  // also NaN
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(std::floor(v + 0.5));
}
}  // namespace

// The platform keeps the mapping of each axis as a scale and an offset, the offset in single
// precision. So a coordinate that lands exactly on a half pixel in exact arithmetic falls to
// either side of it as the offset's rounding has it, which matters far from the logical origin,
// where the offset is large.
double Playback::MapAxis(std::int32_t v, double window_org, double ratio, double viewport_org,
                         double origin, double scale, double dest) {
  const double m = ratio * scale;
  const double d = dest + (viewport_org - origin) * scale - window_org * m;
  return double(v) * m + double(static_cast<float>(d));
}

gdi::Point Playback::Map(std::int32_t x, std::int32_t y) const {
  const MappingState& s = state_;
  const bool scaled = s.map_mode != MM_TEXT;
  const double rx = scaled ? double(s.viewport_ext.x) / s.window_ext.x : 1.0;
  const double ry = scaled ? double(s.viewport_ext.y) / s.window_ext.y : 1.0;
  return {RoundToDevice(
              MapAxis(x, s.window_org.x, rx, s.viewport_org.x, origin_x_, scale_x_, dest_.left)),
          RoundToDevice(
              MapAxis(y, s.window_org.y, ry, s.viewport_org.y, origin_y_, scale_y_, dest_.top))};
}

gdi::Rect Playback::MapRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) const {
  const gdi::Point a = Map(l, t), c = Map(r, b);
  return {a.x, a.y, c.x, c.y};
}

void Playback::SetMapMode(int mode) {
  MappingState& s = state_;
  const auto metric = [&](std::int32_t wx, std::int32_t wy) {
    s.window_ext = {wx, wy};
    s.viewport_ext = {kScreenWidthPx, -kScreenHeightPx};
  };
  switch (mode) {
    case MM_TEXT:
      s.window_ext = s.viewport_ext = {1, 1};
      break;
    case MM_LOMETRIC:
      metric(kScreenWidthMm * 10, kScreenHeightMm * 10);
      break;
    case MM_HIMETRIC:
      metric(kScreenWidthMm * 100, kScreenHeightMm * 100);
      break;
    case MM_LOENGLISH:
      metric(static_cast<std::int32_t>(MulDiv(kScreenWidthMm, 1000, 254)),
             static_cast<std::int32_t>(MulDiv(kScreenHeightMm, 1000, 254)));
      break;
    case MM_HIENGLISH:
      metric(static_cast<std::int32_t>(MulDiv(kScreenWidthMm, 10000, 254)),
             static_cast<std::int32_t>(MulDiv(kScreenHeightMm, 10000, 254)));
      break;
    case MM_TWIPS:
      metric(static_cast<std::int32_t>(MulDiv(kScreenWidthMm, 14400, 254)),
             static_cast<std::int32_t>(MulDiv(kScreenHeightMm, 14400, 254)));
      break;
    case MM_ISOTROPIC:
      // Switching from a metric mode keeps its extents, as GDI does; from the others too.
      break;
    case MM_ANISOTROPIC:
      break;
    default:
      return;
  }
  s.map_mode = mode;
  FixIsotropic();
}

// In MM_ISOTROPIC the viewport extent shrinks on one axis so both axes get the same scale.
void Playback::FixIsotropic() {
  MappingState& s = state_;
  if (s.map_mode != MM_ISOTROPIC) return;
  const double sx = std::abs(double(s.viewport_ext.x) / s.window_ext.x);
  const double sy = std::abs(double(s.viewport_ext.y) / s.window_ext.y);
  if (sx > sy) {
    const double x = std::abs(double(s.window_ext.x)) * sy;
    s.viewport_ext.x = (s.viewport_ext.x < 0 ? -1 : 1) * static_cast<std::int32_t>(std::lround(x));
  } else if (sy > sx) {
    const double y = std::abs(double(s.window_ext.y)) * sx;
    s.viewport_ext.y = (s.viewport_ext.y < 0 ? -1 : 1) * static_cast<std::int32_t>(std::lround(y));
  }
  if (s.viewport_ext.x == 0) s.viewport_ext.x = 1;
  if (s.viewport_ext.y == 0) s.viewport_ext.y = 1;
}

void Playback::RestoreDc(int level) {
  const int depth = static_cast<int>(saved_.size());
  const int target = level < 0 ? depth + level + 1 : level;
  // Only the picture's own saves can be restored, never the one the player made.
  if (target < 1 || target > depth) return;
  const MappingState before = state_;
  const gdi::Brush brush_before = dc_.state().brush;
  if (!dc_.RestoreDC(dc_base_level_ + target)) return;
  state_ = saved_[target - 1];
  saved_.resize(target - 1);
  // An object deleted since the save cannot be selected back: the one in use stays.
  if (Deleted(state_.pen_serial)) {
    state_.pen = before.pen;
    state_.pen_serial = before.pen_serial;
  }
  if (Deleted(state_.brush_serial)) {
    dc_.SelectBrush(brush_before);
    state_.brush_serial = before.brush_serial;
  }
  if (Deleted(state_.font_serial)) {
    state_.font = before.font;
    state_.font_serial = before.font_serial;
  }
  RealizePen();
}

bool Playback::StateRecord(std::uint16_t function, ParamReader& in) {
  MappingState& s = state_;
  const bool extents_fixed = s.map_mode != MM_ISOTROPIC && s.map_mode != MM_ANISOTROPIC;
  switch (function) {
    case kSetMapMode: {
      const int mode = in.U16();
      if (!in.failed()) SetMapMode(mode);
      return true;
    }
    case kSetWindowOrg:
    case kSetViewportOrg:
    case kOffsetWindowOrg:
    case kOffsetViewportOrg: {
      const std::int32_t y = in.I16();
      const std::int32_t x = in.I16();
      if (in.failed()) return true;
      gdi::Point& org = (function == kSetWindowOrg || function == kOffsetWindowOrg)
                            ? s.window_org
                            : s.viewport_org;
      if (function == kSetWindowOrg || function == kSetViewportOrg) {
        org = {x, y};
      } else {
        org = {org.x + x, org.y + y};
      }
      return true;
    }
    case kSetWindowExt:
    case kSetViewportExt: {
      const std::int32_t y = in.I16();
      const std::int32_t x = in.I16();
      // GDI refuses a zero extent and ignores extents outside the scalable modes.
      if (in.failed() || x == 0 || y == 0 || extents_fixed) return true;
      (function == kSetWindowExt ? s.window_ext : s.viewport_ext) = {x, y};
      FixIsotropic();
      return true;
    }
    case kScaleWindowExt:
    case kScaleViewportExt: {
      const std::int32_t y_denom = in.I16();
      const std::int32_t y_num = in.I16();
      const std::int32_t x_denom = in.I16();
      const std::int32_t x_num = in.I16();
      if (in.failed() || extents_fixed || x_denom == 0 || y_denom == 0) return true;
      gdi::Point& ext = function == kScaleWindowExt ? s.window_ext : s.viewport_ext;
      const gdi::Point scaled{static_cast<std::int32_t>(std::int64_t{ext.x} * x_num / x_denom),
                              static_cast<std::int32_t>(std::int64_t{ext.y} * y_num / y_denom)};
      if (scaled.x != 0 && scaled.y != 0) ext = scaled;
      FixIsotropic();
      return true;
    }
    case kSaveDc:
      saved_.push_back(state_);
      dc_.SaveDC();
      return true;
    case kRestoreDc: {
      const int level = in.I16();
      if (!in.failed()) RestoreDc(level);
      return true;
    }
    case kSetBkMode:
      if (const int v = in.U16(); !in.failed()) dc_.SetBkMode(v);
      return true;
    case kSetBkColor:
      if (const auto v = in.U32(); !in.failed()) dc_.SetBkColor(Color(v));
      return true;
    case kSetTextColor:
      if (const auto v = in.U32(); !in.failed()) dc_.SetTextColor(Color(v));
      return true;
    case kSetRop2:
      if (const int v = in.U16(); !in.failed()) dc_.SetROP2(v);
      return true;
    case kSetPolyFillMode:
      if (const int v = in.U16(); !in.failed()) dc_.SetPolyFillMode(v);
      return true;
    case kSetStretchBltMode:
      if (const int v = in.U16(); !in.failed()) dc_.SetStretchBltMode(v);
      return true;
    case kSetTextAlign:
      if (const auto v = in.U16(); !in.failed()) s.text_align = v;
      return true;
    case kSetRelAbs:
    case kSetTextCharExtra:
    case kSetTextJustification:
    case kSetMapperFlags:
    case kEscape:
      return true;
    default:
      return false;
  }
}

}  // namespace detail
}  // namespace graphics::wmf
