// Ternary raster operations: a generic evaluator over the pattern, source and destination bits,
// which is the reference, and row kernels with fast paths for the common codes in front of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "constants.h"
#include "types.h"

namespace gdi::rop3 {

// The result of the operation with truth-table byte `index` on every bit of P, S and D: bit
// (p * 4 + s * 2 + d) of the index is the result for pattern bit p, source bit s and destination
// bit d. All 32 bits are combined, the unused fourth byte too, as GDI does at 32 bits per pixel.
[[nodiscard]] Pixel Evaluate(std::uint8_t index, Pixel p, Pixel s, Pixel d);

// The operation that a hatch brush in TRANSPARENT mode gives at its background pixels, as an
// index that does not depend on the pattern. Pattern-only operations leave those pixels alone;
// operations that mix pattern and source fall back to a source-and-destination operation.
[[nodiscard]] std::uint8_t TransparentBackgroundIndex(std::uint8_t index);

// Some operations that mix pattern and source use the brush twice, once at the brush origin
// and once at the moved origin of a copy through the source (see the block transfers). For
// them this gives a truth table over four inputs: bit (pu * 8 + pm * 4 + s * 2 + d) is the
// result for the pattern bit pu at the brush origin and pm at the moved one. Zero for every
// other operation.
[[nodiscard]] std::uint16_t TwoPatternTable(std::uint8_t index);
[[nodiscard]] Pixel EvaluateTwoPatterns(std::uint16_t table, Pixel pu, Pixel pm, Pixel s, Pixel d);

// One row of a block transfer: count destination pixels combined in place with as many source
// and pattern pixels.
struct RowOperands {
  Pixel* dst = nullptr;
  const Pixel* src = nullptr;      // null when the operation reads no source
  const Pixel* pattern = nullptr;  // null: `solid` at every pixel
  Pixel solid = 0;
  // Optional: nonzero where a transparent hatch brush shows its background; there the operation
  // of TransparentBackgroundIndex applies instead.
  const std::uint8_t* background = nullptr;
  // For the operations of TwoPatternTable: the pattern at the moved origin.
  const Pixel* moved_pattern = nullptr;
  std::size_t count = 0;
  // Set for transfers much larger than the caches: constant fills then bypass them.
  bool streaming = false;
};

// Sets n pixels to v; with `streaming`, with stores that bypass the caches.
void FillPixels(Pixel* d, std::size_t n, Pixel v, bool streaming);

using RowKernel = void (*)(std::uint8_t index, const RowOperands& row);

// The kernel for an operation: a fast path when there is one for the code and the shape of its
// operands (a solid or a row pattern, no background mask), otherwise the generic evaluator.
// Chosen once per transfer, so the loops carry no branch on the operation.
[[nodiscard]] RowKernel SelectKernel(std::uint8_t index, bool solid_pattern, bool has_background,
                                     bool two_patterns = false);

// Kernels for a pattern of period kPatternPeriod: `pattern` (and `background`, when given) hold
// one period only, whose entry k applies to pixels k, k + 8, k + 16 ... of the row. Null when
// fast paths are off; the caller then builds whole rows for SelectKernel's kernel.
inline constexpr std::size_t kPatternPeriod = 8;
[[nodiscard]] RowKernel SelectPeriodicKernel(std::uint8_t index, bool uses_source,
                                             bool has_background);

// The generic evaluator over a row, the reference every fast path must equal.
void GenericRow(std::uint8_t index, const RowOperands& row);

// Fast paths are on by default; tests turn them off to compare against the reference.
void SetFastPathsEnabled(bool enabled);
[[nodiscard]] bool FastPathsEnabled();

}  // namespace gdi::rop3
