// RasterPass: the card to the clipboard, a rectangle of the card combined with itself, and the
// clipboard drawn back.
//
// Two things keep a pass over a large card from doing work that nobody sees.
//
// Right after a restore point was set, the restore point holds the card's very pixels (the same
// content stamp), and the clipboard gets those: what goes there is the same picture, but the
// card's rows that the restore point took a spare copy of stay the card's own, so the pass
// writes them in place instead of copying them into new memory first.
//
// And where the drawing back paints pixels without looking at what is there (SRCCOPY,
// BLACKNESS, WHITENESS...) over all that the self-combination reached, whatever it left there
// is painted over unseen ("Normal Cut", "The Black"): the self-combination is then left out.
// That holds only while the clipboard still holds this program's bitmap of the
// card, which is checked right before; nothing can replace it between the check and the drawing
// back, since both run in one handler and the clipboard changes hands only between events.
#include <algorithm>

#include "form1.h"
#include "forms/clipboard.h"
#include "gdi/constants.h"
#include "graphics/bitmap.h"

namespace pintora {

using namespace forms;

namespace {

const graphics::TBitmap* BitmapOf(TImage& image) {
  return dynamic_cast<const graphics::TBitmap*>(image.Picture().Graphic());
}

// Whether an operation keeps every pixel whose source equals it (SRCCOPY, SRCAND, SRCPAINT),
// whatever the pattern: the results for S = D = 0 are 0 and for S = D = 1 are 1.
constexpr bool KeepsEqualSource(gdi::Rop3 rop) {
  return !gdi::Rop3UsesPattern(rop) && (gdi::Rop3Index(rop) & 0x99) == 0x88;
}

// Whether an operation's result depends on the destination pixel.
constexpr bool ReadsDestination(gdi::Rop3 rop) {
  const std::uint8_t index = gdi::Rop3Index(rop);
  return ((index >> 1) & 0x55) != (index & 0x55);
}

// Whether the drawing back at (px, py) paints over every pixel of the card that the
// self-combination's rectangle reaches, without reading them. Only for operations without a
// pattern on both sides. (Where it paints over only part of them, the rest would be combined
// in thin pieces, which costs a large card more than the whole rectangle does.)
bool DrawnOverWhole(const gdi::Rect& rect, gdi::Rop3 x, gdi::Rop3 y, std::int32_t px,
                    std::int32_t py) {
  return !gdi::Rop3UsesPattern(x) && !gdi::Rop3UsesPattern(y) && !ReadsDestination(y) && px >= 0 &&
         py >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         px <= std::max(rect.left, 0) && py <= std::max(rect.top, 0);
}

}  // namespace

void TForm1::CopyCardForPass(CardChange change) {
  const graphics::TBitmap* card = BitmapOf(Image);
  const graphics::TBitmap* snapshot = BitmapOf(Image53);
  if (change == CardChange::kPixelsChange && card != nullptr && snapshot != nullptr &&
      !card->Empty() && snapshot->Width() == card->Width() &&
      snapshot->Height() == card->Height() &&
      snapshot->Surface().ContentStamp() == card->Surface().ContentStamp()) {
    Clipboard().Assign(*snapshot);
    return;
  }
  Copy1Click(this);
}

void TForm1::RasterPass(gdi::Rop3 x, std::int32_t l, std::int32_t t, gdi::Rop3 y, std::int32_t px,
                        std::int32_t py) {
  // A pass that combines the card with itself and then with its own copy at the same place
  // under operations that keep equal pixels changes none: its clipboard copy shares the card's
  // own pixels, so that the drawing back finds every row the same memory and skips it.
  const bool keeps = KeepsEqualSource(x) && KeepsEqualSource(y) && px == 0 && py == 0;
  CopyCardForPass(keeps ? CardChange::kNoPixelChanges : CardChange::kPixelsChange);
  RasterPassAfterCopy(x, l, t, y, px, py);
}

void TForm1::RasterPassAfterCopy(gdi::Rop3 x, std::int32_t l, std::int32_t t, gdi::Rop3 y,
                                 std::int32_t px, std::int32_t py) {
  // A card without a canvas (a metafile) fails here, after the copy.
  graphics::TCanvas& card = Image.Canvas();
  card.SetCopyMode(x);
  // Right and bottom are the card's size now; a corner beyond them gives negative extents,
  // which reach the pixels on the other side of the corner, that is none of the card's.
  const gdi::Rect rect{l, t, Image.Width(), Image.Height()};
  const graphics::TBitmap* pixels = BitmapOf(Image);
  const bool drawn_back = pixels != nullptr && Clipboard().HoldsOwnBitmapOf(pixels->Surface());
  if (!drawn_back || !DrawnOverWhole(rect, x, y, px, py)) card.CopyRect(rect, card, rect);
  card.SetCopyMode(y);
  PasteBitmapAt(card, px, py);
}

}  // namespace pintora
