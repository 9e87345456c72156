// Keyvane's 32 x 32 icon: a key cap with the letter K over a progress bar, on teal. The program
// draws the same picture for its window (typing/icon.cpp); a test keeps the two equal.
#include "pictures.h"

namespace asset_gen {
namespace {

void Fill(IndexedImage& g, int x0, int y0, int x1, int y1, std::uint8_t c) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) g.Set(x, y, c);
  }
}

}  // namespace

IndexedImage MakeKeyvaneIcon() {
  IndexedImage icon(32, 32, kTeal);
  // The key cap: a black outline, light top and left edges, dark bottom and right edges.
  Fill(icon, 3, 2, 28, 22, kSilver);
  Fill(icon, 2, 1, 29, 1, kBlack);
  Fill(icon, 2, 23, 29, 23, kBlack);
  Fill(icon, 2, 1, 2, 23, kBlack);
  Fill(icon, 29, 1, 29, 23, kBlack);
  Fill(icon, 3, 2, 28, 2, kWhite);
  Fill(icon, 3, 2, 3, 22, kWhite);
  Fill(icon, 4, 22, 28, 22, kGrey);
  Fill(icon, 28, 3, 28, 22, kGrey);
  Fill(icon, 5, 21, 27, 21, kGrey);
  Fill(icon, 27, 4, 27, 21, kGrey);
  // The letter K in navy: the stem, then the arm and the leg, three pixels wide.
  Fill(icon, 10, 6, 12, 18, kNavy);
  for (int i = 0; i < 7; ++i) {
    Fill(icon, 13 + i, 12 - i, 15 + i, 12 - i, kNavy);
    Fill(icon, 13 + i, 12 + i, 15 + i, 12 + i, kNavy);
  }
  // The progress bar: a sunken trough, two thirds filled with green.
  Fill(icon, 2, 25, 29, 29, kWhite);
  Fill(icon, 2, 25, 29, 25, kGrey);
  Fill(icon, 2, 25, 2, 29, kGrey);
  Fill(icon, 4, 27, 20, 28, kGreen);
  return icon;
}

}  // namespace asset_gen
