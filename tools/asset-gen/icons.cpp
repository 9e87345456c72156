// The window icon and the placement cursor marker, 32 x 32 in 16 colours.
#include "pictures.h"

namespace asset_gen {
namespace {

void Fill(IndexedImage& g, int x0, int y0, int x1, int y1, std::uint8_t c) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) g.Set(x, y, c);
  }
}

IndexedImage AllTransparent() {
  IndexedImage icon(32, 32, kBlack);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) icon.SetTransparent(x, y);
  }
  return icon;
}

}  // namespace

IndexedImage MakeWindowIcon() {
  IndexedImage icon = AllTransparent();
  // The window: a dark frame from (1, 2) to (30, 29) with a blue title bar and its buttons.
  Fill(icon, 1, 2, 30, 29, kBlack);
  Fill(icon, 2, 3, 29, 28, kSilver);
  Fill(icon, 2, 3, 29, 7, kBlue);
  Fill(icon, 3, 4, 13, 6, kNavy);
  Fill(icon, 26, 4, 28, 6, kSilver);
  Fill(icon, 22, 4, 24, 6, kSilver);
  // Grey panels down the left, each with a light top-left and a dark bottom-right edge.
  for (int top : {10, 17, 23}) {
    Fill(icon, 4, top, 11, top + 4, kSilver);
    Fill(icon, 4, top, 11, top, kWhite);
    Fill(icon, 4, top, 4, top + 4, kWhite);
    Fill(icon, 4, top + 4, 11, top + 4, kGrey);
    Fill(icon, 11, top, 11, top + 4, kGrey);
  }
  // The client area on the right, white, with a tree: a brown trunk under a round green crown.
  Fill(icon, 14, 9, 28, 27, kWhite);
  Fill(icon, 14, 25, 28, 27, kGreen);
  Fill(icon, 20, 19, 22, 25, kMaroon);
  for (int y = 10; y <= 21; ++y) {
    for (int x = 15; x <= 27; ++x) {
      const int dx = 2 * x - 42;
      const int dy = 2 * y - 31;
      if (dx * dx + dy * dy > 12 * 12) continue;
      // Lit from the top left: lime there, dark green towards the lower right.
      icon.Set(x, y, dx + dy < -6 ? kLime : kGreen);
    }
  }
  return icon;
}

IndexedImage MakeMarker() {
  IndexedImage marker = AllTransparent();
  // The white lines right of and below the black bars, which lie in column 15 and row 14.
  for (int i = 0; i < 32; ++i) {
    marker.Set(16, i, kWhite);
    marker.Set(i, 15, kWhite);
  }
  for (int i = 0; i < 32; ++i) {
    marker.Set(15, i, kBlack);
    marker.Set(i, 14, kBlack);
  }
  // End caps: three pixels either side of each bar at its ends, black with white beside them.
  for (int offset : {-3, -2, -1, 2, 3, 4}) {
    marker.Set(15 + offset, 0, kBlack);
    marker.Set(15 + offset, 1, kWhite);
    marker.Set(15 + offset, 30, kBlack);
    marker.Set(15 + offset, 31, kWhite);
    marker.Set(0, 14 + offset, kBlack);
    marker.Set(1, 14 + offset, kWhite);
    marker.Set(30, 14 + offset, kBlack);
    marker.Set(31, 14 + offset, kWhite);
  }
  return marker;
}

}  // namespace asset_gen
