// Warm memory for the bands a surface copies when it writes into pixels it shares.
#pragma once

#include <cstddef>
#include <vector>

namespace gdi {

// A piece holds one band of up to this many bytes; pieces are cut from 2 MiB chunks on huge
// pages, eight to a chunk.
inline constexpr std::size_t kBandPieceBytes = std::size_t{256} << 10;
// All chunks together, pieces in use included, never hold more than this: beyond it, bands get
// memory of their own as before.
inline constexpr std::size_t kBandReserveCapBytes = std::size_t{64} << 20;
// The most free memory the reserve fills up to in the background, off the drawing thread: for
// a large surface, or twice the largest recent request.
inline constexpr std::size_t kBandReserveTargetBytes = std::size_t{32} << 20;

// Why the reserve exists: the first write after a snapshot copies the bands it touches, and a
// copy into fresh memory pays a page fault and the zeroing of every page on top of the copy,
// more than the copy itself. Pieces handed back are kept with their pages present, and a
// background thread of the lowest priority prepares more, so that such a copy only moves bytes.
// A piece's old contents are another surface's pixels: whoever takes one writes all of it
// before anything reads it.

// Takes up to `wanted` pieces and appends their starts to `pieces`; returns how many it took.
// Takes free pieces first, then cuts new chunks while under the cap.
[[nodiscard]] std::size_t TakeBandPieces(std::size_t wanted, std::vector<void*>& pieces);
// Takes up to `wanted` of the free pieces only, cutting no chunk and asking for no filling up:
// for copies made ahead, which would rather have memory of exactly their size than new chunks.
[[nodiscard]] std::size_t TakeFreeBandPieces(std::size_t wanted, std::vector<void*>& pieces);
// Hands a piece back; it stays present for the next taker.
void ReturnBandPiece(void* piece);
// Asks the background to fill the reserve up to its target, as for a large surface, or to as
// many free bytes as given (at most the target).
void WarmBandReserve(std::size_t free_bytes = kBandReserveTargetBytes);
// Returns the chunks whose pieces are all free to the system and forgets the requests seen, as
// the background does once the reserve has not been used for a while.
void ReleaseFreeBandChunks();

struct BandReserveState {
  std::size_t chunk_bytes = 0;  // in chunks, free and in use
  std::size_t free_bytes = 0;   // in free pieces
};
[[nodiscard]] BandReserveState CurrentBandReserve();
// Waits until the background has filled the reserve as far as it will: for tests.
void WaitForWarmBandReserve();

}  // namespace gdi
