// The 8000 x 8000 pictures the BMP benchmarks read and write, in every depth the reader knows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gdi/surface.h"

namespace bench {

inline constexpr std::int32_t kSide = 8000;

// The forms of file measured, each a card-like picture: areas of one colour with noise, so that
// no coder gets a trivial input (the run-length ones get sparser noise, as a drawn card has).
enum class BmpForm { k1, k4, k8, k16, k24, k32, kRle4, kRle8 };
inline constexpr BmpForm kAllForms[] = {BmpForm::k1,  BmpForm::k4,  BmpForm::k8,    BmpForm::k16,
                                        BmpForm::k24, BmpForm::k32, BmpForm::kRle4, BmpForm::kRle8};

[[nodiscard]] const char* FormName(BmpForm form);
[[nodiscard]] bool StbReads(BmpForm form);

// The 24-bit picture every true-colour file holds.
[[nodiscard]] const gdi::Surface& Picture();
// The file of each form, made on first use.
[[nodiscard]] const std::vector<std::uint8_t>& File(BmpForm form);

}  // namespace bench
