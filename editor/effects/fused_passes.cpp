// The raster passes of "Etas" and of "Color Tram-Effect" that follow their colour dialogs, made
// in one go.
//
// Run one by one, each of those passes puts a whole picture of the card on the clipboard and
// writes the whole card, and the last one leaves on the clipboard a picture that needs memory of
// its own. Nothing can come between them: from its dialog to its end the command handles no
// event, so once the first of them has put the card on the clipboard and still finds it there,
// no other program can take it, and every drawing back finds the card as its own pass put it
// there. The card after them is then a function of the card before them and
// the brush, computed here straight, with one write of each pixel. The picture the last pass
// leaves on the clipboard goes there deferred: it is made from pixels that stay alive anyway
// (the restore point, or the card itself, shared copy-on-write) only when someone reads it, and
// goes unmade when something else replaces it.
//
// Where that is not proven, the passes run one by one instead: a brush that is not solid, a
// canvas that clips, a card that is not a bitmap of the image's size, a first copy that another
// program took at once (the passes go on from there), and for "Etas" a card that no longer
// holds the restore point's pixels (a New Card load while the dialog was open).
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "form1.h"
#include "forms/clipboard.h"
#include "gdi/constants.h"
#include "gdi/rop3.h"
#include "graphics/bitmap.h"
#include "graphics/row_bands.h"
#include "pass_fusion.h"

namespace pintora {

namespace {

using gdi::Pixel;
using RowWriter = std::function<void(std::int32_t y, Pixel* row)>;

bool& FusionSwitch() {
  static bool enabled = true;
  return enabled;
}

[[nodiscard]] Pixel ResultOf(gdi::Rop3 rop, Pixel p, Pixel s, Pixel d) {
  return gdi::rop3::Evaluate(gdi::Rop3Index(rop), p, s, d);
}

// A solid brush's colour as the raster operations take it for their pattern.
[[nodiscard]] Pixel PatternPixel(graphics::TColor color) {
  return gdi::PixelFromColorRef(gdi::ColorRef(color) & 0x00FFFFFF);
}

// Gives every row of the surface its pixels through `write`, bands on several threads for a
// large surface. Shared bands get memory of their own first, holding the old pixels only where
// `write` reads them.
void WriteRows(gdi::Surface& surface, gdi::OldRows old, const RowWriter& write) {
  const std::int32_t height = surface.height();
  if (old == gdi::OldRows::kOverwritten) {
    (void)surface.PrepareRowsInTurn(0, height, old);
  } else {
    surface.UnshareRows(0, height);
  }
  // Asked for here, on this thread: the rows are the surface's own now, so nothing is copied.
  std::vector<Pixel*> rows(static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) rows[std::size_t(y)] = surface.MutableRow(y);
  graphics::ForEachBand(graphics::BandCount(surface.width(), height, 0), height,
                        [&](int, std::int32_t first, std::int32_t last) {
                          for (std::int32_t y = first; y < last; ++y)
                            write(y, rows[std::size_t(y)]);
                        });
  surface.MarkDirty(surface.bounds());
}

// New pixels of the given size, every row given by `write`.
[[nodiscard]] gdi::Surface MadePixels(std::int32_t width, std::int32_t height,
                                      const RowWriter& write) {
  std::optional<gdi::Surface> made = gdi::Surface::Uninitialized(width, height);
  if (!made) throw std::bad_alloc();
  WriteRows(*made, gdi::OldRows::kOverwritten, write);
  return std::move(*made);
}

// The card moved one pixel right and down, the row and column it leaves free set to `free`, the
// rest masked with `mask`: row y from row y - 1 of `from`.
void ShiftedRow(const gdi::Surface& from, Pixel mask, Pixel free, std::int32_t y, Pixel* row) {
  const std::int32_t width = from.width();
  row[0] = free;
  if (y == 0) {
    for (std::int32_t x = 1; x < width; ++x) row[x] = free;
    return;
  }
  const Pixel* source = from.Row(y - 1);
  for (std::int32_t x = 1; x < width; ++x) row[x] = source[x - 1] & mask;
}

// The block of columns and rows from 1000 on that the inverting passes whiten, on a card larger
// than 1000 both ways; [first, width) of row y, empty elsewhere.
struct Block {
  std::int32_t first_column = 0;
  std::int32_t first_row = 0;
  bool present = false;
  [[nodiscard]] std::int32_t StartIn(std::int32_t y, std::int32_t width) const {
    return present && y >= first_row ? first_column : width;
  }
};

}  // namespace

void SetPassFusionEnabled(bool enabled) {
  FusionSwitch() = enabled;
}

bool PassFusionEnabled() {
  return FusionSwitch();
}

gdi::Surface* TForm1::CardForFusedPasses() {
  if (!PassFusionEnabled()) return nullptr;
  const auto* bitmap = dynamic_cast<const graphics::TBitmap*>(Image.Picture().Graphic());
  if (bitmap == nullptr || bitmap->Empty() || Image.Width() != bitmap->Width() ||
      Image.Height() != bitmap->Height()) {
    return nullptr;
  }
  graphics::TCanvas& canvas = Image.Canvas();
  if (canvas.Brush().Style() != graphics::bsSolid) return nullptr;
  gdi::DeviceContext* dc = canvas.Target().dc();
  if (dc == nullptr || &dc->target() != &bitmap->Surface() ||
      dc->EffectiveClip() != gdi::Region(bitmap->Surface().bounds())) {
    return nullptr;
  }
  return &dc->target();
}

namespace {

const graphics::TBitmap* BitmapOf(forms::TImage& image) {
  return dynamic_cast<const graphics::TBitmap*>(image.Picture().Graphic());
}

}  // namespace

bool TForm1::CardHoldsSnapshot() {
  const graphics::TBitmap* card = BitmapOf(Image);
  const graphics::TBitmap* snapshot = BitmapOf(Image53);
  return card != nullptr && snapshot != nullptr && !card->Empty() &&
         snapshot->Width() == card->Width() && snapshot->Height() == card->Height() &&
         snapshot->Surface().ContentStamp() == card->Surface().ContentStamp();
}

// The first step of the first pass, as it runs on its own: the card (or the restore point's
// pixels, where they are the card's) to the clipboard. Another program may take it over at
// once; the passes then go on one by one from there, drawing nothing back. Otherwise nothing
// can take it before the command ends, and the fused form puts its own picture there instead.
bool TForm1::FirstCopyKept(const gdi::Surface& card) {
  CopyCardForPass(CardChange::kPixelsChange);
  return forms::Clipboard().HoldsOwnBitmapOf(card);
}

// RasterPass (MERGECOPY, 1000, 1000, MERGECOPY, 0, 0) with the brush P1, the brush made blue,
// RasterPass (WHITENESS, -1000, -1000, SRCCOPY, 1, 1) and RasterPass (MERGECOPY, 0, 0,
// MERGECOPY, 0, 0), from the card C of the restore point. The first leaves C AND P1 wherever
// the block lies; the second a white row 0 and column 0 and C AND P1 moved one pixel right and
// down, which the third finds on the clipboard; the third masks that with blue.
TForm1::FusedPasses TForm1::EtasPassesFused(graphics::TColor blue) {
  gdi::Surface* card = CardForFusedPasses();
  if (card == nullptr || !CardHoldsSnapshot()) return FusedPasses::kNotProven;
  const graphics::TBitmap* snapshot = BitmapOf(Image53);
  if (!FirstCopyKept(*card)) return FusedPasses::kFirstCopyMade;
  graphics::TCanvas& canvas = Image.Canvas();
  const gdi::Surface before = snapshot->Surface();
  const Pixel brush = PatternPixel(canvas.Brush().Color());
  const Pixel blue_pixel = PatternPixel(blue);
  const Pixel white = ResultOf(gdi::WHITENESS, 0, 0, 0);
  const Pixel mask = ResultOf(gdi::MERGECOPY, blue_pixel, brush, 0);
  const Pixel free = ResultOf(gdi::MERGECOPY, blue_pixel, white, 0);
  // Memory short for the card's new rows fails here as the first pass would, with the card as
  // it was and the first copy on the clipboard.
  WriteRows(*card, gdi::OldRows::kOverwritten,
            [&](std::int32_t y, Pixel* row) { ShiftedRow(before, mask, free, y, row); });
  forms::Clipboard().SetBitmapBuiltOnRead(
      {before.width(), before.height(), [before, brush, white] {
         return MadePixels(before.width(), before.height(), [&](std::int32_t y, Pixel* row) {
           ShiftedRow(before, brush, white, y, row);
         });
       }});
  canvas.Brush().SetColor(blue);
  canvas.SetCopyMode(gdi::MERGECOPY);
  return FusedPasses::kMade;
}

// The first pass of "Color Tram-Effect" put the restore point's pixels on the clipboard; where
// they are still there, its drawing back found them.
TForm1::PassesBeforeDialog TForm1::RecordPassesBeforeDialog(bool started_from_snapshot) {
  const graphics::TBitmap* card = BitmapOf(Image);
  const graphics::TBitmap* snapshot = BitmapOf(Image53);
  if (card == nullptr || snapshot == nullptr) return {};
  return {card->Surface().ContentStamp(), snapshot->Surface().ContentStamp(),
          started_from_snapshot && forms::Clipboard().HoldsOwnBitmapOf(snapshot->Surface())};
}

// Passes 2 to 4 from the card D the dialog closed on, with the brush P: RasterPass (MERGECOPY,
// 1000, 1000, MERGECOPY, 0, 0) leaves D AND P; the two RasterPass (BLACKNESS, 1000, 1000,
// DSTINVERT, 0, 0) each whiten the block and invert the rest, so the card ends as D AND P with
// the block white, and the clipboard holds the card between them: the same with the rest
// inverted. Where D is the first pass's card from the restore point C (NOT C outside the block),
// that picture is NOT ((NOT C) AND P) there, made from the restore point, which is in memory of
// its own anyway; otherwise it is made from the card, shared until either side draws.
TForm1::FusedPasses TForm1::TramPassesFused(const PassesBeforeDialog& before) {
  gdi::Surface* card = CardForFusedPasses();
  if (card == nullptr) return FusedPasses::kNotProven;
  if (!FirstCopyKept(*card)) return FusedPasses::kFirstCopyMade;
  graphics::TCanvas& canvas = Image.Canvas();
  const std::int32_t width = card->width(), height = card->height();
  const Block block{1000, 1000, width > 1000 && height > 1000};
  const Pixel brush = PatternPixel(canvas.Brush().Color());
  const Pixel white = ResultOf(gdi::DSTINVERT, 0, 0, ResultOf(gdi::BLACKNESS, 0, 0, 0));
  const graphics::TBitmap* snapshot = BitmapOf(Image53);
  const bool from_snapshot = before.from_snapshot && snapshot != nullptr &&
                             snapshot->Width() == width && snapshot->Height() == height &&
                             snapshot->Surface().ContentStamp() == before.snapshot &&
                             card->ContentStamp() == before.card;
  // The pixels the clipboard's picture is made from: the restore point now, or the card as it
  // ends, put in once it is made.
  auto source = std::make_shared<gdi::Surface>();
  if (from_snapshot) *source = snapshot->Surface();
  forms::Clipboard().SetBitmapBuiltOnRead(
      {width, height, [source, block, brush, white, from_snapshot] {
         return MadePixels(source->width(), source->height(), [&](std::int32_t y, Pixel* row) {
           const Pixel* from = source->Row(y);
           const std::int32_t end = block.StartIn(y, source->width());
           if (from_snapshot) {
             for (std::int32_t x = 0; x < end; ++x) row[x] = ~(~from[x] & brush);
           } else {
             for (std::int32_t x = 0; x < end; ++x) row[x] = ~from[x];
           }
           for (std::int32_t x = end; x < source->width(); ++x) row[x] = white;
         });
       }});
  // The picture went there first, so that the card is the only holder of its rows and is
  // written in place. Memory short for rows it still shared fails before any is written, as
  // the second pass would, with the card as it was on the clipboard again.
  try {
    WriteRows(*card, gdi::OldRows::kRead, [&](std::int32_t y, Pixel* row) {
      const std::int32_t end = block.StartIn(y, width);
      // MERGECOPY: the source AND the pattern.
      for (std::int32_t x = 0; x < end; ++x) row[x] &= brush;
      for (std::int32_t x = end; x < width; ++x) row[x] = white;
    });
  } catch (const std::bad_alloc&) {
    Copy1Click(this);
    throw;
  }
  if (!from_snapshot) *source = *card;
  canvas.SetCopyMode(gdi::DSTINVERT);
  return FusedPasses::kMade;
}

}  // namespace pintora
