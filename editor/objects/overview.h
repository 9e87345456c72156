// The scaled overview of a card that the palette's "Visual" view shows.
#pragma once

#include <cstdint>

#include "gdi/surface.h"

namespace pintora {

// The card's pixels scaled to width x height without smoothing, each from the card pixel under
// the centre of its cell. Reads width x height pixels of the card, whatever the card's size.
[[nodiscard]] gdi::Surface ScaledOverview(const gdi::Surface& card, std::int32_t width,
                                          std::int32_t height);

}  // namespace pintora
