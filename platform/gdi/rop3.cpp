/*
 * Combines rows of pattern, source and destination pixels by a truth-table byte, writing the
 * result over the destination. A caller asks SelectKernel for a function once and runs it on its
 * rows: a loop or fill specific to the operation, or GenericRow. GenericRow hands the row to
 * MuxRow, or to EvaluateTwoPatterns pixel by pixel when the row carries a second pattern. The
 * specific kernels ignore the index but GenericRow needs it, so the index used for selection has
 * to be passed again with each row. The only mutable state kept between calls is the fast-path
 * switch.
 */
#include "rop3.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi::rop3 {

namespace {

std::atomic<bool> g_fast_paths{true};

// Measured with the GDI oracle: for each operation, the operation that its pixels under the
// background of a TRANSPARENT hatch brush get (with P = F0, S = CC, D = AA per byte).
constexpr std::uint8_t kTransparentBackground[256] = {
    0x00, 0x11, 0x88, 0xCC, 0x88, 0xAA, 0x99, 0x88, 0x88, 0x66, 0xAA, 0x44, 0xCC, 0x22, 0x11, 0xAA,
    0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x44, 0x77, 0x88, 0xBB, 0xEE, 0xBB, 0xEE, 0xDD, 0xEE, 0xEE,
    0x88, 0x11, 0x22, 0x11, 0x44, 0x88, 0x22, 0x22, 0x88, 0x22, 0x88, 0xBB, 0x22, 0xDD, 0xEE, 0xDD,
    0xCC, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x66, 0xAA, 0x77, 0xCC, 0xDD, 0xEE, 0xCC,
    0x44, 0x11, 0x22, 0x44, 0x44, 0x11, 0x44, 0x88, 0x88, 0x44, 0x44, 0xBB, 0x88, 0xDD, 0xEE, 0xBB,
    0xAA, 0x11, 0x22, 0x55, 0x11, 0x55, 0x66, 0x77, 0x88, 0x66, 0xAA, 0xBB, 0xCC, 0x77, 0xEE, 0xAA,
    0x66, 0x11, 0x22, 0x66, 0x44, 0x66, 0x66, 0x22, 0x88, 0x66, 0x66, 0x44, 0x66, 0x22, 0x44, 0x99,
    0x77, 0x11, 0x22, 0x77, 0x44, 0x77, 0x22, 0x77, 0x88, 0x77, 0x77, 0x77, 0x77, 0x77, 0xEE, 0x77,
    0x88, 0x11, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0xDD, 0x88, 0xBB, 0x88, 0xDD, 0xEE, 0x77,
    0x99, 0xBB, 0x22, 0x99, 0x44, 0x99, 0x66, 0x22, 0xDD, 0x99, 0x66, 0xBB, 0x66, 0xDD, 0xEE, 0x66,
    0xAA, 0xEE, 0x88, 0x33, 0xEE, 0xAA, 0x66, 0x88, 0x88, 0x99, 0xAA, 0xEE, 0xAA, 0xDD, 0xEE, 0xAA,
    0xBB, 0xEE, 0x22, 0x77, 0x44, 0xBB, 0x44, 0x77, 0x88, 0xBB, 0xEE, 0xBB, 0xBB, 0xDD, 0xEE, 0xEE,
    0xCC, 0x11, 0x22, 0xCC, 0x88, 0x55, 0x66, 0x88, 0x88, 0x99, 0xCC, 0xBB, 0xCC, 0xEE, 0xEE, 0xCC,
    0xDD, 0xEE, 0x22, 0xDD, 0x44, 0x77, 0x22, 0x77, 0x88, 0xDD, 0xDD, 0xBB, 0xEE, 0xDD, 0xEE, 0xEE,
    0xEE, 0xEE, 0x22, 0xEE, 0x44, 0xEE, 0x44, 0x77, 0x88, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
    0xAA, 0x11, 0x22, 0xCC, 0x44, 0xAA, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xEE, 0xCC, 0xDD, 0xEE, 0xFF,
};

// Measured with the GDI oracle: the operations that combine the brush at the brush origin and
// at the moved origin, with their four-input truth tables (see TwoPatternTable).
constexpr struct {
  std::uint8_t index;
  // Where both pattern bits are equal, a table agrees with the plain operation: bits 12 to 15 (pu
  // = pm = 1) are the high nibble of the index and bits 0 to 3 (pu = pm = 0) the low one. For 0x16
  // the table 0x19E6 has 1 at the top and 6 at the bottom. The two middle nibbles decide pixels
  // where the patterns differ.
  std::uint16_t table;
} kTwoPatternOps[] = {
    {0x16, 0x19E6}, {0x18, 0x1428}, {0x1A, 0x15EA}, {0x25, 0x2AD5}, {0x29, 0x26D9},
    {0x2B, 0x271B}, {0x4E, 0x41BE}, {0x58, 0x57A8}, {0x6B, 0x649B}, {0x85, 0x8A75},
    {0x94, 0x9B64}, {0x97, 0x9867}, {0xA1, 0xAE51}, {0xA4, 0xAB54}, {0xA7, 0xA857},
    {0xB1, 0xBE41}, {0xD4, 0xD8E4}, {0xD6, 0xD926}, {0xD8, 0xD728}, {0xE5, 0xEA15},
    {0xE7, 0xEBD7},
};

// Row loops over plain arrays, written so the compiler vectorises them: one loop per operation
// and operand shape, the operation a compile-time functor.
template <typename Op>
void SolidLoopWithSource(std::uint8_t, const RowOperands& row) {
  // __restrict promises that the source row does not overlap the destination; an overlapping row
  // would give undefined results here, unlike in CopySource.
  Pixel* __restrict d = row.dst;
  const Pixel* __restrict s = row.src;
  const Pixel p = row.solid;
  const std::size_t n = row.count;
  for (std::size_t i = 0; i < n; ++i) d[i] = Op::Apply(p, s[i], d[i]);
}

template <typename Op>
void SolidLoopNoSource(std::uint8_t, const RowOperands& row) {
  // Only for operations that ignore the source: Apply gets 0 for it and row.src is not read, so it
  // may be null.
  Pixel* __restrict d = row.dst;
  const Pixel p = row.solid;
  const std::size_t n = row.count;
  for (std::size_t i = 0; i < n; ++i) d[i] = Op::Apply(p, 0, d[i]);
}

template <typename Op>
void PatternLoopWithSource(std::uint8_t, const RowOperands& row) {
  Pixel* __restrict d = row.dst;
  const Pixel* __restrict s = row.src;
  // Read at every pixel, so the pattern row must be present and hold count entries; `solid` is not
  // consulted.
  const Pixel* __restrict p = row.pattern;
  const std::size_t n = row.count;
  for (std::size_t i = 0; i < n; ++i) d[i] = Op::Apply(p[i], s[i], d[i]);
}

template <typename Op>
void PatternLoopNoSource(std::uint8_t, const RowOperands& row) {
  Pixel* __restrict d = row.dst;
  const Pixel* __restrict p = row.pattern;
  const std::size_t n = row.count;
  for (std::size_t i = 0; i < n; ++i) d[i] = Op::Apply(p[i], 0, d[i]);
}

void CopySource(std::uint8_t, const RowOperands& row) {
  // memmove, because source and destination may overlap when a surface is copied onto itself. The
  // count test keeps null pointers of an empty row away from it, which the library forbids even
  // for zero bytes.
  if (row.count != 0) std::memmove(row.dst, row.src, row.count * sizeof(Pixel));
}

void Blackness(std::uint8_t, const RowOperands& row) {
  FillPixels(row.dst, row.count, 0, row.streaming);
}
void Whiteness(std::uint8_t, const RowOperands& row) {
  FillPixels(row.dst, row.count, ~Pixel{0}, row.streaming);
}
void SolidPatCopy(std::uint8_t, const RowOperands& row) {
  FillPixels(row.dst, row.count, row.solid, row.streaming);
}
void PatternPatCopy(std::uint8_t, const RowOperands& row) {
  if (row.count != 0) std::memcpy(row.dst, row.pattern, row.count * sizeof(Pixel));
}

// An unnamed parameter is an operand the operation ignores, which decides the loops it can be used
// with: SrcAnd can run in the solid loop whatever the pattern is, since p never reaches the
// result.
struct SrcAnd { static Pixel Apply(Pixel, Pixel s, Pixel d) { return s & d; } };
struct SrcPaint { static Pixel Apply(Pixel, Pixel s, Pixel d) { return s | d; } };
struct SrcInvert { static Pixel Apply(Pixel, Pixel s, Pixel d) { return s ^ d; } };
struct NotSrcCopy { static Pixel Apply(Pixel, Pixel s, Pixel) { return ~s; } };
struct MergeCopy { static Pixel Apply(Pixel p, Pixel s, Pixel) { return p & s; } };
struct PatInvert { static Pixel Apply(Pixel p, Pixel, Pixel d) { return p ^ d; } };
struct DstInvert { static Pixel Apply(Pixel, Pixel, Pixel d) { return ~d; } };

// Null means the operation has no kernel of its own. `solid` matters only to the three operations
// that read the pattern; it must match the rows passed later, as the pattern variants dereference
// row.pattern.
RowKernel FastKernel(std::uint8_t index, bool solid) {
  switch (index) {
    case Rop3Index(SRCCOPY): return CopySource;
    case Rop3Index(SRCAND): return SolidLoopWithSource<SrcAnd>;
    case Rop3Index(SRCPAINT): return SolidLoopWithSource<SrcPaint>;
    case Rop3Index(SRCINVERT): return SolidLoopWithSource<SrcInvert>;
    case Rop3Index(NOTSRCCOPY): return SolidLoopWithSource<NotSrcCopy>;
    case Rop3Index(MERGECOPY):
      return solid ? SolidLoopWithSource<MergeCopy> : PatternLoopWithSource<MergeCopy>;
    case Rop3Index(PATCOPY): return solid ? SolidPatCopy : PatternPatCopy;
    case Rop3Index(PATINVERT):
      return solid ? SolidLoopNoSource<PatInvert> : PatternLoopNoSource<PatInvert>;
    case Rop3Index(DSTINVERT): return SolidLoopNoSource<DstInvert>;
    case Rop3Index(BLACKNESS): return Blackness;
    case Rop3Index(WHITENESS): return Whiteness;
    default: return nullptr;
  }
}

// The generic operation over a row as a tree of selections: the destination picks between two
// constants for each (p, s), the source between those, the pattern between the results. The
// eight constants come from the truth table once per row, so the loop has no branch.
// Where a transparent hatch shows its background, the constants of the background operation
// take over, selected per pixel by a mask.
void MuxRow(std::uint8_t index, const RowOperands& row) {
  const std::uint8_t back = kTransparentBackground[index];
  Pixel m[8], b[8];
  for (unsigned t = 0; t < 8; ++t) {
    // Entry t = p * 4 + s * 2 + d, spread to a full-width mask. For index 0xC0 only m[6] and m[7]
    // are all ones, so in eval f11 is ones and the other three are zero; the source pick gives s,
    // the pattern pick p & s.
    m[t] = ((index >> t) & 1u) ? ~Pixel{0} : Pixel{0};
    b[t] = ((back >> t) & 1u) ? ~Pixel{0} : Pixel{0};
  }
  Pixel* __restrict d = row.dst;
  const std::size_t n = row.count;
  auto pick = [](Pixel sel, Pixel on, Pixel off) { return (sel & on) | (~sel & off); };
  auto eval = [&](const Pixel* k, Pixel p, Pixel s, Pixel dv) {
    const Pixel f00 = pick(dv, k[1], k[0]), f01 = pick(dv, k[3], k[2]);
    const Pixel f10 = pick(dv, k[5], k[4]), f11 = pick(dv, k[7], k[6]);
    return pick(p, pick(s, f11, f10), pick(s, f01, f00));
  };
  // Both operations are evaluated and the mask chooses between them, so there is no branch on its
  // value. The pattern passed with b has no effect: both nibbles of a background index are equal,
  // so b[t] equals b[t + 4].
  if (row.background) {
    for (std::size_t i = 0; i < n; ++i) {
      const Pixel p = row.pattern ? row.pattern[i] : row.solid;
      const Pixel s = row.src ? row.src[i] : 0;
      const Pixel sel = row.background[i] ? ~Pixel{0} : Pixel{0};
      d[i] = pick(sel, eval(b, p, s, d[i]), eval(m, p, s, d[i]));
    }
    return;
  }
  // The null tests are made once here, leaving each loop with a fixed operand shape.
  if (row.src && row.pattern) {
    for (std::size_t i = 0; i < n; ++i) d[i] = eval(m, row.pattern[i], row.src[i], d[i]);
  } else if (row.src) {
    for (std::size_t i = 0; i < n; ++i) d[i] = eval(m, row.solid, row.src[i], d[i]);
  } else if (row.pattern) {
    for (std::size_t i = 0; i < n; ++i) d[i] = eval(m, row.pattern[i], 0, d[i]);
  } else {
    for (std::size_t i = 0; i < n; ++i) d[i] = eval(m, row.solid, 0, d[i]);
  }
}

}  // namespace

void FillPixels(Pixel* d, std::size_t n, Pixel v, bool streaming) {
#if defined(__SSE2__)
  // Short rows are left to the ordinary path. Alignment comes first because _mm_stream_si128
  // faults on an address that is not a multiple of 16; it uses up at most three pixels of an
  // ordinarily aligned row.
  if (streaming && n >= 64) {
    // Align to 16 bytes, then write whole vectors past the caches.
    while ((reinterpret_cast<std::uintptr_t>(d) & 15u) != 0 && n > 0) {
      *d++ = v;
      --n;
    }
    const __m128i vv = _mm_set1_epi32(static_cast<int>(v));
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), vv);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 4), vv);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 8), vv);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 12), vv);
    }
    // Up to 15 pixels remain after the blocks of 16.
    for (; i < n; ++i) d[i] = v;
    // Streamed stores are weakly ordered; the fence puts them before any later store, such as one
    // telling another thread that the row is ready.
    _mm_sfence();
    return;
  }
#endif
  (void)streaming;
  const auto b = static_cast<unsigned char>(v);
  // memset can only repeat one byte, so it serves values whose four bytes are equal: 0xFFFFFFFF
  // gives b = 0xFF and passes, while 0x00808080 gives 0x80808080, differs in the top byte and goes
  // to std::fill.
  if (v == Pixel{b} * 0x01010101u) {
    if (n != 0) std::memset(d, b, n * sizeof(Pixel));
  } else {
    std::fill(d, d + n, v);
  }
}

// Works on all 32 bit positions at once. Index 0x88 has bits 3 and 7 set, giving (~p & s & d) | (p
// & s & d), which is s & d.
Pixel Evaluate(std::uint8_t index, Pixel p, Pixel s, Pixel d) {
  // The OR of the minterms whose truth-table bit is set.
  Pixel result = 0;
  for (unsigned term = 0; term < 8; ++term) {
    if (!((index >> term) & 1u)) continue;
    const Pixel pm = (term & 4u) ? p : ~p;
    const Pixel sm = (term & 2u) ? s : ~s;
    const Pixel dm = (term & 1u) ? d : ~d;
    result |= pm & sm & dm;
  }
  return result;
}

// A result of zero can serve as "not in the list" because no listed table is zero.
std::uint16_t TwoPatternTable(std::uint8_t index) {
  for (const auto& op : kTwoPatternOps)
    if (op.index == index) return op.table;
  return 0;
}

// The same sum of minterms as Evaluate, over sixteen terms. When pu equals pm, only terms 0 to 3
// and 12 to 15 can contribute, and the result is that of the plain operation.
Pixel EvaluateTwoPatterns(std::uint16_t table, Pixel pu, Pixel pm, Pixel s, Pixel d) {
  Pixel result = 0;
  for (unsigned term = 0; term < 16; ++term) {
    if (!((table >> term) & 1u)) continue;
    const Pixel a = (term & 8u) ? pu : ~pu;
    const Pixel b = (term & 4u) ? pm : ~pm;
    const Pixel c = (term & 2u) ? s : ~s;
    const Pixel e = (term & 1u) ? d : ~d;
    result |= a & b & c & e;
  }
  return result;
}

// For example 0xF0 (the pattern alone) gives 0xAA, the destination unchanged, and 0xC0 (pattern
// and source) gives 0xCC, the source.
std::uint8_t TransparentBackgroundIndex(std::uint8_t index) { return kTransparentBackground[index]; }

void GenericRow(std::uint8_t index, const RowOperands& row) {
  // Set moved_pattern only for operations that have a table: any other gets table 0, which writes
  // zero to every pixel. The background mask is not read on this path.
  if (row.moved_pattern) {
    const std::uint16_t table = TwoPatternTable(index);
    for (std::size_t i = 0; i < row.count; ++i) {
      const Pixel p = row.pattern ? row.pattern[i] : row.solid;
      const Pixel s = row.src ? row.src[i] : 0;
      row.dst[i] = EvaluateTwoPatterns(table, p, row.moved_pattern[i], s, row.dst[i]);
    }
    return;
  }
  MuxRow(index, row);
}

RowKernel SelectKernel(std::uint8_t index, bool solid_pattern, bool has_background,
                       bool two_patterns) {
  // The fast kernels read neither the mask nor the moved pattern, so a transfer with either must
  // take the generic one or that operand would be silently ignored.
  if (g_fast_paths.load(std::memory_order_relaxed) && !has_background && !two_patterns) {
    if (RowKernel k = FastKernel(index, solid_pattern)) return k;
  }
  return GenericRow;
}

// Affects later selections only; a kernel already handed out keeps working as chosen. Relaxed
// order is enough because the flag guards no other data.
void SetFastPathsEnabled(bool enabled) { g_fast_paths.store(enabled, std::memory_order_relaxed); }
bool FastPathsEnabled() { return g_fast_paths.load(std::memory_order_relaxed); }

}  // namespace gdi::rop3
