// Splits the rows of a large picture into bands that several threads convert at once; the
// BMP reader and writer both work this way.
#pragma once

#include <cstdint>
#include <functional>

namespace graphics {

// How many bands a picture of width x height is cut into: threads when it is positive, else one
// for small pictures and up to eight (one per core) for large ones; never more than the rows.
[[nodiscard]] int BandCount(std::int32_t width, std::int32_t height, int threads);

// Calls band(index, first, last) for count bands of the rows [0, height), in order of index,
// each on a thread of its own (band 0 on the calling thread), and returns when all are done.
// Bands whose thread cannot be started run on the calling thread.
void ForEachBand(int count, std::int32_t height,
                 const std::function<void(int, std::int32_t, std::int32_t)>& band);

}  // namespace graphics
