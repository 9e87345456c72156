// Block transfers: PatBlt, BitBlt and StretchBlt under a ternary raster operation.
//
// Both extents of either rectangle may be negative. A negative extent covers the pixels on the
// other side of the corner, the corner included (x + w + 1 .. x), and the transfer walks from the
// corner in the extent's direction, so a destination and a source of opposite signs mirror. The
// mapping of destination to source pixels is computed on the full, unclipped extents; only the
// visible destination pixels are visited, so huge extents cost no more than the surface.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "dc.h"
#include "raster.h"
#include "rop3.h"

namespace gdi {

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;
using u128 = unsigned __int128;

// Coordinates [lo, hi) along one axis.
struct Range {
  i64 lo = 0;
  i64 hi = 0;
  [[nodiscard]] bool Empty() const { return hi <= lo; }
  [[nodiscard]] Range Intersect(Range o) const { return {std::max(lo, o.lo), std::min(hi, o.hi)}; }
};

// The extent from a corner to the far corner along one axis. PatBlt finds the far corner as a
// 32-bit sum that wraps, so an extent running past the 32-bit range turns round and covers the
// pixels on the other side of the corner. A transfer with a source whose far corner does not
// fit draws nothing.
std::optional<i64> FarExtent(std::int32_t origin, std::int32_t extent, bool wrap) {
  const i64 exact = i64{origin} + extent;
  if (exact >= INT32_MIN && exact <= INT32_MAX) return extent;
  if (!wrap) return std::nullopt;
  const auto far = static_cast<std::int32_t>(static_cast<std::uint32_t>(origin) +
                                             static_cast<std::uint32_t>(extent));
  return i64{far} - origin;
}

Range Covered(i64 origin, i64 extent) {
  return extent >= 0 ? Range{origin, origin + extent} : Range{origin + extent + 1, origin + 1};
}

enum class AxisKind { kHorizontal, kVertical };

// Source walk indices read by one destination pixel: the run [first, last] that the AND and OR
// stretch modes combine, and the one sample the other modes take.
struct WalkRun {
  i64 first;
  i64 last;
  i64 sample;
};

// Destination walk index i of n pixels reading a source of m pixels. Growing repeats each
// source pixel around the centre of its share. Shrinking drops pixels: along a row a
// destination pixel takes the last source pixel of its run, down a column the first. A
// destination of exactly one pixel from a source walked in the same positive direction drops
// the last source pixel altogether, as GDI does.
WalkRun MapWalkIndex(AxisKind kind, u64 i, u64 n, u64 m, bool single_forward) {
  if (n >= m) {
    const i64 j = static_cast<i64>((u128(2 * i + 1) * m - 1) / (u128(2) * n));
    return {j, j, j};
  }
  if (single_forward) {
    const i64 end = static_cast<i64>(m) - 2;
    return {0, end, kind == AxisKind::kHorizontal ? end : 0};
  }
  if (kind == AxisKind::kHorizontal) {
    auto run_end = [&](u64 k) { return static_cast<i64>((u128(2 * k + 2) * m - n) / (u128(2) * n)); };
    const i64 last = run_end(i);
    const i64 first = i == 0 ? 0 : run_end(i - 1) + 1;
    return {first, last, last};
  }
  auto run_start = [&](u64 k) { return static_cast<i64>((u128(2) * m * k + n) / (u128(2) * n)); };
  const i64 first = run_start(i);
  return {first, run_start(i + 1) - 1, first};
}

// Source coordinates for one destination coordinate.
struct SourceRun {
  std::int32_t first;
  std::int32_t last;
  std::int32_t sample;
};

// One axis of a transfer: the visible destination coordinates and where each reads. With equal
// extents of equal signs the source is the destination moved by `offset` and there is no table.
struct AxisMap {
  Range dest;
  bool identity = false;
  i64 offset = 0;
  bool combines = false;  // some destination pixel reads more than one source pixel
  std::vector<SourceRun> runs;  // by destination coordinate - dest.lo, when not identity

  [[nodiscard]] const SourceRun& At(i64 c) const { return runs[static_cast<std::size_t>(c - dest.lo)]; }
};

// Maps an axis with no source: the visible covered part.
AxisMap MapPatternAxis(i64 d0, i64 de, Range visible) {
  AxisMap map;
  map.dest = Covered(d0, de).Intersect(visible);
  map.identity = true;
  return map;
}

// The source run of the destination pixel at c, clipped to the source, with its sample held
// inside the source.
SourceRun RunAt(AxisKind kind, i64 c, i64 d0, i64 de, i64 s0, i64 se, i64 source_size) {
  const u64 n = static_cast<u64>(de < 0 ? -de : de);
  const u64 m = static_cast<u64>(se < 0 ? -se : se);
  const bool single_forward = n == 1 && m > 1 && de > 0 && se > 0;
  const u64 i = static_cast<u64>(de > 0 ? c - d0 : d0 - c);
  const WalkRun w = MapWalkIndex(kind, i, n, m, single_forward);
  const i64 first = se > 0 ? s0 + w.first : s0 - w.last;
  const i64 last = se > 0 ? s0 + w.last : s0 - w.first;
  const i64 sample = se > 0 ? s0 + w.sample : s0 - w.sample;
  return {static_cast<std::int32_t>(std::clamp<i64>(first, 0, source_size)),
          static_cast<std::int32_t>(std::clamp<i64>(last, -1, source_size - 1)),
          static_cast<std::int32_t>(std::clamp<i64>(sample, 0, source_size - 1))};
}

// The unclipped source pixel that the destination pixel at c reads last along the source's
// walk; it moves monotonically with c.
i64 LastReadAt(AxisKind kind, i64 c, i64 d0, i64 de, i64 s0, i64 se) {
  const u64 n = static_cast<u64>(de < 0 ? -de : de);
  const u64 m = static_cast<u64>(se < 0 ? -se : se);
  const bool single_forward = n == 1 && m > 1 && de > 0 && se > 0;
  const u64 i = static_cast<u64>(de > 0 ? c - d0 : d0 - c);
  const i64 j = MapWalkIndex(kind, i, n, m, single_forward).last;
  return se > 0 ? s0 + j : s0 - j;
}

// The destination pixels of `whole` whose last source pixel along the walk lies on the source:
// one stretch, because that pixel moves monotonically, found by bisection so that a huge extent
// costs nothing.
Range ReadOnSource(AxisKind kind, Range whole, i64 d0, i64 de, i64 s0, i64 se, i64 source_size) {
  auto sample = [&](i64 c) { return LastReadAt(kind, c, d0, de, s0, se); };
  const bool rising = sample(whole.hi - 1) >= sample(whole.lo);
  // The first pixel at or after which the sample is past `bound` in the rising direction.
  auto first_past = [&](auto&& past) {
    i64 lo = whole.lo, hi = whole.hi;  // answer in [lo, hi]
    while (lo < hi) {
      const i64 mid = lo + (hi - lo) / 2;
      if (past(sample(mid)))
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo;
  };
  if (rising)
    return {first_past([](i64 v) { return v >= 0; }),
            first_past([&](i64 v) { return v >= source_size; })};
  return {first_past([&](i64 v) { return v < source_size; }),
          first_past([](i64 v) { return v < 0; })};
}

// `whole_runs` keeps for each destination pixel the source run clipped to the source; without
// it only the sample counts. Destination pixels whose run misses the source are dropped from the
// ends (the others are contiguous because the mapping is monotonic); a pixel whose run reaches
// the source takes the nearest source pixel as its sample.
//
// A mirrored transfer (extents of different signs) keeps the pixels whose last source pixel
// along the walk lies on the source, but GDI moves them along the destination by the part of
// the source that runs off the surface, scaled to the destination: where the source is cut at
// one end, the part of the destination left unpainted is at the other end.
AxisMap MapSourceAxis(AxisKind kind, i64 d0, i64 de, i64 s0, i64 se, Range visible,
                      i64 source_size, bool whole_runs) {
  AxisMap map;
  const Range whole = Covered(d0, de);
  map.dest = whole.Intersect(visible);
  if (map.dest.Empty()) return map;
  const u64 n = static_cast<u64>(de < 0 ? -de : de);
  const u64 m = static_cast<u64>(se < 0 ? -se : se);
  const bool mirrored = (de < 0) != (se < 0);
  if (n == m && !mirrored) {
    map.identity = true;
    map.offset = s0 - d0;
    map.dest = map.dest.Intersect({-map.offset, source_size - map.offset});
    return map;
  }
  map.combines = whole_runs && n < m;
  if (mirrored) {
    const Range sampled = ReadOnSource(kind, whole, d0, de, s0, se, source_size);
    if (sampled.Empty()) {
      map.dest = {};
      return map;
    }
    // The drawn pixels move by the part of the source cut off, at the destination's scale:
    // the part cut at the source's far end less the part cut at its near end, rounded down for
    // a destination walked rightwards (downwards) and up for one walked the other way.
    const Range source = Covered(s0, se);
    const __int128 cut =
        __int128{std::max<i64>(0, source.hi - source_size)} - std::max<i64>(0, -source.lo);
    const __int128 scaled = cut * static_cast<__int128>(n);
    const __int128 q = scaled / static_cast<__int128>(m), r = scaled % static_cast<__int128>(m);
    const i64 moved = static_cast<i64>(de > 0 ? (r < 0 ? q - 1 : q) : (r > 0 ? q + 1 : q));
    const i64 shift = -moved;
    map.dest = Range{sampled.lo + shift, sampled.hi + shift}.Intersect(whole).Intersect(visible);
    map.runs.reserve(static_cast<std::size_t>(std::max<i64>(map.dest.hi - map.dest.lo, 0)));
    for (i64 c = map.dest.lo; c < map.dest.hi; ++c) {
      SourceRun run = RunAt(kind, c - shift, d0, de, s0, se, source_size);
      // A run that the source cuts short keeps its sample at least.
      if (run.first > run.last) run.first = run.last = run.sample;
      map.runs.push_back(run);
    }
    return map;
  }
  Range kept{map.dest.hi, map.dest.lo};
  std::vector<SourceRun> runs;
  runs.reserve(static_cast<std::size_t>(map.dest.hi - map.dest.lo));
  for (i64 c = map.dest.lo; c < map.dest.hi; ++c) {
    const SourceRun run = RunAt(kind, c, d0, de, s0, se, source_size);
    if (run.first <= run.last) {
      kept.lo = std::min(kept.lo, c);
      kept.hi = std::max(kept.hi, c + 1);
    }
    runs.push_back(run);
  }
  if (kept.Empty()) {
    map.dest = {};
    return map;
  }
  map.runs.assign(runs.begin() + (kept.lo - map.dest.lo), runs.begin() + (kept.hi - map.dest.lo));
  map.dest = kept;
  return map;
}

// Measured with the GDI oracle: the operations (one bit per truth-table index) whose pattern
// GDI combines with the source away from the destination, with its cell moved as
// MovedPatternOrigin says. MERGECOPY is one of them; PATCOPY, PATINVERT and every other
// operation of pattern and destination alone are not.
constexpr std::uint8_t kMovedPatternOps[32] = {
    0x0E, 0x10, 0xB0, 0x0A, 0xD1, 0x05, 0x01, 0x90, 0x22, 0x24, 0xD6, 0x7A, 0xB0, 0x44, 0x64, 0xE4,
    0x07, 0x26, 0x62, 0x0D, 0x4C, 0x6B, 0x24, 0xC4, 0x09, 0x84, 0xA0, 0x0E, 0x50, 0x0D, 0x08, 0x18,
};

bool MovesPattern(std::uint8_t index) { return (kMovedPatternOps[index >> 3] >> (index & 7)) & 1; }

// Where the pattern cell (0, 0) lies for the operations above: GDI moves the brush origin down
// by twice the top of the visible destination, and to the right by twice the distance from
// the source to the destination when it copies without stretching, or by twice the visible
// destination's left edge when it stretches or mirrors. The result is reduced to the
// pattern's period so that it stays in range.
Point MovedPatternOrigin(Point origin, const Brush& brush, const AxisMap& xs, const AxisMap& ys,
                         i64 visible_left, i64 visible_top) {
  i64 period_x = 8, period_y = 8;
  if (brush.style == BS_PATTERN && !brush.pattern.empty()) {
    period_x = brush.pattern.width();
    period_y = brush.pattern.height();
  }
  const bool moves = xs.identity && ys.identity;
  const i64 shift_x = moves ? -2 * xs.offset : 2 * visible_left;
  const i64 shift_y = 2 * visible_top;
  auto reduce = [](i64 v, i64 period) { return static_cast<std::int32_t>(((v % period) + period) % period); };
  return {reduce(origin.x + shift_x, period_x), reduce(origin.y + shift_y, period_y)};
}

// The pattern of row y over [a, b): one period of the brush, then copies of it. `back`, when
// given, is set where a transparent hatch shows its background.
void PatternRow(const raster::BrushPattern& pattern, i64 y, std::int32_t a, std::int32_t b,
                Pixel* p, std::uint8_t* back) {
  const std::int32_t period = std::min(pattern.Period(), b - a);
  for (std::int32_t i = 0; i < period; ++i) {
    const bool paints = pattern.At(a + i, static_cast<std::int32_t>(y), p[i]);
    if (back) back[i] = !paints;
  }
  for (std::int32_t i = period; i < b - a; ++i) {
    p[i] = p[i - period];
    if (back) back[i] = back[i - period];
  }
}

// Transfers larger than this fill past the caches: the pixels would not stay in them anyway.
constexpr std::uint64_t kStreamingBytes = std::uint64_t{16} << 20;

// The truth-table index of the operation that keeps the destination.
constexpr std::uint8_t kDestinationOnly = 0xAA;

// Whether an operation leaves the destination as it is wherever the source equals it, whatever
// the pattern: the results for S = D = 0 are 0 and for S = D = 1 are 1 (SRCCOPY, SRCAND,
// SRCPAINT).
constexpr bool LeavesEqualSourceAlone(std::uint8_t index) { return (index & 0x99) == 0x88; }

// Whether a truth table over inputs whose lowest is the destination depends on it.
constexpr bool TableReadsDestination(std::uint16_t table) {
  return ((table >> 1) & 0x5555) != (table & 0x5555);
}

enum class Combine { kSample, kAnd, kOr };

Combine CombineFor(int stretch_mode) {
  switch (stretch_mode) {
    case BLACKONWHITE: return Combine::kAnd;
    case WHITEONBLACK: return Combine::kOr;
    default: return Combine::kSample;  // COLORONCOLOR; HALFTONE is drawn as COLORONCOLOR
  }
}

// Everything a transfer needs per row, set up once.
class Transfer {
 public:
  // `brush` is the pattern; the selected brush unless a fill names its own.
  Transfer(DeviceContext& dc, Rop3 rop, const Brush& brush)
      : dc_(dc), target_(dc.target()), brush_(brush), index_(Rop3Index(rop)) {
    uses_source_ = Rop3UsesSource(rop);
    uses_pattern_ = Rop3UsesPattern(rop);
  }

  [[nodiscard]] bool uses_source() const { return uses_source_; }

  bool Run(std::int32_t dx, std::int32_t dy, std::int32_t dw32, std::int32_t dh32,
           const Surface* source, std::int32_t sx, std::int32_t sy, std::int32_t sw32,
           std::int32_t sh32) {
    const bool wrap = !uses_source_;
    const auto dwe = FarExtent(dx, dw32, wrap), dhe = FarExtent(dy, dh32, wrap);
    const auto swe = FarExtent(sx, sw32, wrap), she = FarExtent(sy, sh32, wrap);
    if (!dwe || !dhe || !swe || !she) return false;
    const i64 dw = *dwe, dh = *dhe, sw = *swe, sh = *she;
    if (uses_source_ && source == nullptr) return false;
    // A zero extent on either side succeeds and draws nothing, as GDI answers it.
    if (dw == 0 || dh == 0 || (uses_source_ && (sw == 0 || sh == 0))) return true;
    const Region clip = dc_.EffectiveClip();
    if (clip.IsEmpty()) return true;
    const Rect cb = clip.Bounds();

    const Combine combine = CombineFor(dc_.state().stretch_mode);
    const bool whole_runs = combine != Combine::kSample;
    AxisMap xs, ys;
    if (uses_source_) {
      xs = MapSourceAxis(AxisKind::kHorizontal, dx, dw, sx, sw, {cb.left, cb.right},
                         source->width(), whole_runs);
      ys = MapSourceAxis(AxisKind::kVertical, dy, dh, sy, sh, {cb.top, cb.bottom},
                         source->height(), whole_runs);
    } else {
      xs = MapPatternAxis(dx, dw, {cb.left, cb.right});
      ys = MapPatternAxis(dy, dh, {cb.top, cb.bottom});
    }
    if (xs.dest.Empty() || ys.dest.Empty()) return true;

    // A source whose pixels are the destination's own at the same places, under an operation
    // that then keeps them: only the rows of other memory can change, and when the operation is
    // a plain copy over whole rows, the source's bands are shared instead of copied.
    bool skips_shared_rows = false;
    if (uses_source_ && !uses_pattern_ && rop3::FastPathsEnabled() && xs.identity &&
        ys.identity && xs.offset == 0 && ys.offset == 0 && LeavesEqualSourceAlone(index_)) {
      if (source == &target_) return true;
      if (source->width() == target_.width()) {
        skips_shared_rows = true;
        if (index_ == Rop3Index(SRCCOPY) && CoversWholeRows(clip, xs))
          (void)target_.ShareRowsFrom(*source, static_cast<std::int32_t>(ys.dest.lo),
                                      static_cast<std::int32_t>(ys.dest.hi));
      }
    }

    std::optional<raster::BrushPattern> pattern;
    if (uses_pattern_) {
      // The cell moves with the part of the destination that is drawn, after the source has
      // cut it down.
      SetUpPattern(pattern, xs, ys, xs.dest.lo, ys.dest.lo);
      if (pattern->IsNull()) {
        // A null brush is all background of a transparent hatch: the operation falls back to
        // one of source and destination, and pattern-only operations leave every pixel alone.
        index_ = rop3::TransparentBackgroundIndex(index_);
        uses_pattern_ = false;
        pattern.reset();
        if (index_ == kDestinationOnly) return true;
      }
    }

    // A source that is the destination itself: a plain move walks rows away from the overlap
    // and takes each row through a scratch row; anything else reads from a copy taken first.
    Surface snapshot;
    bool same_rows_overlap = false;
    bool bottom_up = false;
    if (uses_source_ && source == &target_) {
      if (xs.identity && ys.identity) {
        bottom_up = ys.offset < 0;
        same_rows_overlap = ys.offset == 0;
      } else {
        snapshot = target_;
        source = &snapshot;
      }
    }

    source_ = uses_source_ ? source : nullptr;
    const std::size_t width = static_cast<std::size_t>(xs.dest.hi - xs.dest.lo);
    if (uses_source_ && (!xs.identity || same_rows_overlap || xs.combines || ys.combines))
      source_row_.resize(width);
    solid_ = !uses_pattern_ || pattern->IsSolid();
    if (uses_pattern_ && !solid_) {
      pattern_row_.resize(width);
      if (pattern->HasTransparentBackground()) background_row_.resize(width);
      if (moved_pattern_) moved_pattern_row_.resize(width);
    }
    kernel_ = rop3::SelectKernel(index_, solid_, !background_row_.empty(), moved_pattern_.has_value());
    // A hatch or an 8 x 8 pattern needs one period per row, not a whole row of it.
    if (uses_pattern_ && !solid_ && !moved_pattern_ &&
        static_cast<std::size_t>(pattern->Period()) == rop3::kPatternPeriod)
      periodic_kernel_ = rop3::SelectPeriodicKernel(index_, uses_source_, !background_row_.empty());
    streaming_ = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(ys.dest.hi - ys.dest.lo) *
                     sizeof(Pixel) > kStreamingBytes;
    const raster::BrushPattern* rows_pattern = pattern ? &*pattern : nullptr;
    if (!skips_shared_rows) {
      WriteRows(clip, xs, ys, ys.dest, bottom_up, rows_pattern);
      return true;
    }
    // Runs of rows in memory of their own; a source row is the destination's row y itself.
    for (i64 y = ys.dest.lo; y < ys.dest.hi;) {
      if (target_.SharesRowWith(*source, static_cast<std::int32_t>(y))) {
        ++y;
        continue;
      }
      const i64 first = y;
      while (y < ys.dest.hi && !target_.SharesRowWith(*source, static_cast<std::int32_t>(y))) ++y;
      WriteRows(clip, xs, ys, {first, y}, false, rows_pattern);
    }
    return true;
  }

 private:
  // Whether the transfer writes every pixel of each of its rows.
  [[nodiscard]] bool CoversWholeRows(const Region& clip, const AxisMap& xs) const {
    return clip.rects().size() == 1 && xs.dest.lo == 0 && xs.dest.hi == target_.width();
  }

  // Whether the kernel chosen reads the destination's pixels.
  [[nodiscard]] bool ReadsDestination() const {
    if (TableReadsDestination(index_)) return true;
    if (!background_row_.empty() && TableReadsDestination(rop3::TransparentBackgroundIndex(index_)))
      return true;
    return moved_pattern_ && TableReadsDestination(rop3::TwoPatternTable(index_));
  }

  // Runs the kernel over the rows [rows.lo, rows.hi) of the destination, bottom row first when
  // told. Rows whose band the destination shares get their own pixels in one allocation, each
  // band's old pixels copied only as the walk reaches it (or reads it as its source), and not
  // at all when the rows are overwritten without being read.
  void WriteRows(const Region& clip, const AxisMap& xs, const AxisMap& ys, Range rows,
                 bool bottom_up, const raster::BrushPattern* pattern) {
    const bool reads_itself = source_ == &target_;
    const OldRows old = !reads_itself && CoversWholeRows(clip, xs) && !ReadsDestination()
                            ? OldRows::kOverwritten
                            : OldRows::kRead;
    PendingBands pending = target_.PrepareRowsInTurn(static_cast<std::int32_t>(rows.lo),
                                                     static_cast<std::int32_t>(rows.hi), old);
    // A band copied just before its rows are worked on is in the cache: stores that bypass it
    // would have to push it out first.
    const bool streaming = streaming_;
    if (pending.CopiesInTurn()) streaming_ = false;
    for (i64 k = 0; k < rows.hi - rows.lo; ++k) {
      const i64 y = bottom_up ? rows.hi - 1 - k : rows.lo + k;
      const auto yi = static_cast<std::int32_t>(y);
      pending.Ready(yi);
      // A source that is the destination itself is read at the same place or moved by an offset.
      if (reads_itself) pending.Ready(static_cast<std::int32_t>(y + ys.offset));
      clip.ClipSpan(yi, static_cast<std::int32_t>(xs.dest.lo), static_cast<std::int32_t>(xs.dest.hi),
                    [&](std::int32_t a, std::int32_t b) {
                      RowOperands(target_.MutableRow(yi), xs, ys, y, a, b, pattern);
                    });
    }
    pending.Finish();
    streaming_ = streaming;
    target_.MarkDirty({static_cast<std::int32_t>(xs.dest.lo), static_cast<std::int32_t>(rows.lo),
                       static_cast<std::int32_t>(xs.dest.hi), static_cast<std::int32_t>(rows.hi)});
  }

  // The brush as the pattern, at the origin the operation puts its cell at, and for the
  // operations that use both origins the second pattern too.
  void SetUpPattern(std::optional<raster::BrushPattern>& pattern, const AxisMap& xs,
                    const AxisMap& ys, i64 visible_left, i64 visible_top) {
    DcState state = dc_.state();
    Point moved = state.brush_org;
    if (uses_source_) {
      moved = MovedPatternOrigin(state.brush_org, brush_, xs, ys, visible_left, visible_top);
      if (MovesPattern(index_)) state.brush_org = moved;
    }
    pattern.emplace(state, brush_);
    if (uses_source_ && rop3::TwoPatternTable(index_) != 0 && !pattern->IsNull() &&
        !pattern->IsSolid() && !pattern->HasTransparentBackground() &&
        !(moved == state.brush_org)) {
      state.brush_org = moved;
      moved_pattern_.emplace(state, brush_);
    }
  }

  // Gathers the operands of the span [a, b) of row y and runs the kernel over it.
  void RowOperands(Pixel* row, const AxisMap& xs, const AxisMap& ys, i64 y, std::int32_t a,
                   std::int32_t b, const raster::BrushPattern* pattern) {
    rop3::RowOperands ops;
    ops.dst = row + a;
    ops.count = static_cast<std::size_t>(b - a);
    ops.streaming = streaming_;
    const std::size_t at = static_cast<std::size_t>(a - xs.dest.lo);
    if (source_) ops.src = SourceSpan(xs, ys, y, a, b, at);
    if (pattern) {
      if (solid_) {
        ops.solid = pattern->solid_pixel();
      } else if (periodic_kernel_) {
        Pixel* p = pattern_row_.data() + at;
        std::uint8_t* back = background_row_.empty() ? nullptr : background_row_.data() + at;
        const auto period = static_cast<std::int32_t>(rop3::kPatternPeriod);
        PatternRow(*pattern, y, a, std::min(b, a + period), p, back);
        ops.pattern = p;
        ops.background = back;
        periodic_kernel_(index_, ops);
        return;
      } else {
        Pixel* p = pattern_row_.data() + at;
        std::uint8_t* back = background_row_.empty() ? nullptr : background_row_.data() + at;
        PatternRow(*pattern, y, a, b, p, back);
        ops.pattern = p;
        ops.background = back;
        if (moved_pattern_) {
          Pixel* m = moved_pattern_row_.data() + at;
          PatternRow(*moved_pattern_, y, a, b, m, nullptr);
          ops.moved_pattern = m;
        }
      }
    }
    kernel_(index_, ops);
  }

  const Pixel* SourceSpan(const AxisMap& xs, const AxisMap& ys, i64 y, std::int32_t a,
                          std::int32_t b, std::size_t at) {
    Pixel* out = source_row_.data() + at;
    if (xs.combines || ys.combines) {
      const bool use_and = CombineFor(dc_.state().stretch_mode) == Combine::kAnd;
      const SourceRun yr = ys.identity ? SourceRun{std::int32_t(y + ys.offset), std::int32_t(y + ys.offset), 0}
                                       : ys.At(y);
      for (std::int32_t x = a; x < b; ++x) {
        const SourceRun xr = xs.identity ? SourceRun{std::int32_t(x + xs.offset), std::int32_t(x + xs.offset), 0}
                                         : xs.At(x);
        Pixel acc = use_and ? ~Pixel{0} : 0;
        for (std::int32_t sy = yr.first; sy <= yr.last; ++sy) {
          const Pixel* src = source_->Row(sy);
          for (std::int32_t sx = xr.first; sx <= xr.last; ++sx) acc = use_and ? acc & src[sx] : acc | src[sx];
        }
        out[x - a] = acc;
      }
      return out;
    }
    const std::int32_t sy = ys.identity ? static_cast<std::int32_t>(y + ys.offset) : ys.At(y).sample;
    const Pixel* src = source_->Row(sy);
    if (xs.identity) {
      const Pixel* from = src + (a + xs.offset);
      if (source_row_.empty()) return from;
      std::copy(from, from + (b - a), out);
      return out;
    }
    for (std::int32_t x = a; x < b; ++x) out[x - a] = src[xs.At(x).sample];
    return out;
  }

  DeviceContext& dc_;
  Surface& target_;
  const Brush& brush_;
  std::uint8_t index_;
  bool uses_source_ = false;
  bool uses_pattern_ = false;
  bool solid_ = true;
  bool streaming_ = false;
  const Surface* source_ = nullptr;
  rop3::RowKernel kernel_ = nullptr;
  rop3::RowKernel periodic_kernel_ = nullptr;
  std::vector<Pixel> source_row_;
  std::vector<Pixel> pattern_row_;
  std::optional<raster::BrushPattern> moved_pattern_;
  std::vector<Pixel> moved_pattern_row_;
  std::vector<std::uint8_t> background_row_;
};

}  // namespace

namespace raster {

bool PatternBlt(DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t w,
                std::int32_t h, Rop3 rop, const Brush& brush) {
  Transfer t(dc, rop, brush);
  if (t.uses_source()) return false;
  return t.Run(x, y, w, h, nullptr, 0, 0, w, h);
}

}  // namespace raster

bool DeviceContext::PatBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           Rop3 rop) {
  return raster::PatternBlt(*this, x, y, w, h, rop, state_.brush);
}

bool DeviceContext::BitBlt(std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                           const Surface* source, std::int32_t sx, std::int32_t sy, Rop3 rop) {
  Transfer t(*this, rop, state_.brush);
  return t.Run(dx, dy, w, h, source, sx, sy, w, h);
}

bool DeviceContext::StretchBlt(std::int32_t dx, std::int32_t dy, std::int32_t dw, std::int32_t dh,
                               const Surface* source, std::int32_t sx, std::int32_t sy,
                               std::int32_t sw, std::int32_t sh, Rop3 rop) {
  Transfer t(*this, rop, state_.brush);
  return t.Run(dx, dy, dw, dh, source, sx, sy, sw, sh);
}

}  // namespace gdi
