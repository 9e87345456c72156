// The memory of bands that died while the rest of their block lives on, kept with its pages
// present for the next bands that need memory.
#pragma once

#include <cstddef>
#include <memory>

#include "types.h"

namespace gdi {

// Why: when a restore point is replaced, the rows it held apart from the card die, and right
// after that the next whole-card change needs as much new memory for the card. Handing those
// pages back and asking the system for fresh ones makes it clear every page again, and on a
// virtual machine supply them anew; keeping them for the new rows only moves pixels. What no
// one takes goes back with ReleaseWarmBands, which the editor calls once the card settles.

// Keeps [pixels, pixels + count), which the block held by owner holds, for later takers; the
// range merges with the one kept last when it follows on. Small ranges are handed back at once,
// and a block that only kept ranges and this one still hold goes as a whole, with them.
void KeepWarmBand(std::shared_ptr<const void> owner, Pixel* pixels, std::size_t count);
// count contiguous pixels from a kept range, with the owner to hold while they are used; null
// when no range has that many. Contents undefined.
[[nodiscard]] Pixel* TakeWarmBand(std::size_t count, std::shared_ptr<const void>& owner);
// Hands back every range kept: their pages return to the system (on the background release
// thread), and a block held only by them goes.
void ReleaseWarmBands();
[[nodiscard]] std::size_t WarmBandBytes();

// Hands the whole pages inside [pixels, pixels + count) back to the system; they read as zero
// afterwards. Ranges shorter than 64 KiB are left alone.
void ReturnPages(Pixel* pixels, std::size_t count);

}  // namespace gdi
