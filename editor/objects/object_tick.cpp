// The object editor's preview tick, once a second for the whole life of the program: the two
// previews of the object picture, the palette's "Visual" overview of the card, and the object
// picture on the clipboard.
//
// The clipboard is shared with every other program on the desktop. The tick writes it only
// while it holds this program's own content (its last Copy, Cut, stamp, cut or tick), so that
// text or a file copied in another program is never replaced behind the user's back, and it
// publishes nothing when the clipboard holds the same object picture already, so clipboard
// managers do not record an entry a second. While another program holds the clipboard, the
// "Old" preview is drawn from the tick's own copy of the object picture instead.
//
// The tick stays cheap on large cards: the overview keeps only its scaled pixels, so it shares
// no buffer with the card (which would make the card's next drawing copy all of it), and is
// made again only when the card's pixels changed since the last tick.
#include <cstdint>
#include <memory>

#include "form1.h"
#include "forms/clipboard.h"
#include "gdi/constants.h"
#include "graphics/bitmap.h"
#include "overview.h"

namespace pintora {

using namespace forms;

// The same picture a scaled display without smoothing shows.
gdi::Surface ScaledOverview(const gdi::Surface& card, std::int32_t width, std::int32_t height) {
  gdi::Surface overview(width, height);
  if (card.empty() || overview.empty()) return overview;
  const std::int64_t card_width = card.width();
  const std::int64_t card_height = card.height();
  for (std::int32_t y = 0; y < height; ++y) {
    const gdi::Pixel* from =
        card.Row(static_cast<std::int32_t>((2 * y + 1) * card_height / (2 * std::int64_t{height})));
    gdi::Pixel* to = overview.MutableRow(y);
    for (std::int32_t x = 0; x < width; ++x) {
      to[x] = from[(2 * x + 1) * card_width / (2 * std::int64_t{width})];
    }
  }
  return overview;
}

void TForm1::RefreshOverview() {
  Image54.SetStretch(true);
  const graphics::TGraphic* card = Image.Picture().Graphic();
  const auto* bitmap = dynamic_cast<const graphics::TBitmap*>(card);
  if (bitmap == nullptr) {
    // An empty card, or a metafile: a copy of it shares no pixels with the card.
    OverviewStamp = 0;
    Image54.SetPicture(Image.Picture());
    return;
  }
  const gdi::Surface& pixels = bitmap->Surface();
  if (OverviewStamp == pixels.ContentStamp()) return;
  OverviewStamp = pixels.ContentStamp();
  Image54.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(
      ScaledOverview(pixels, Image54.Width(), Image54.Height())));
}

PreviewInputs TForm1::ReadPreviewInputs() {
  PreviewInputs inputs;
  const graphics::TGraphic* object = ie.Picture().Graphic();
  inputs.object = object;
  inputs.display_width = ie.Width();
  inputs.display_height = ie.Height();
  if (const auto* bitmap = dynamic_cast<const graphics::TBitmap*>(object)) {
    const gdi::Surface& pixels = bitmap->Surface();
    inputs.object_stamp = pixels.ContentStamp();
    inputs.object_width = pixels.width();
    inputs.object_height = pixels.height();
    const graphics::TCanvas& canvas = ie.Canvas();
    inputs.copy_mode = canvas.CopyMode();
    inputs.brush_color = canvas.Brush().Color();
    inputs.brush_style = static_cast<int>(canvas.Brush().Style());
    inputs.pen_color = canvas.Pen().Color();
    inputs.pen_width = canvas.Pen().Width();
    inputs.pen_style = static_cast<int>(canvas.Pen().Style());
    inputs.pen_mode = static_cast<int>(canvas.Pen().Mode());
    const TClipboard& clipboard = Clipboard();
    inputs.clipboard_ours = clipboard.HoldsOwnContent();
    inputs.clipboard_has_object = inputs.clipboard_ours && clipboard.HoldsOwnBitmapOf(pixels);
  }
  if (const auto* old = dynamic_cast<const graphics::TBitmap*>(v.Picture().Graphic())) {
    inputs.old_preview_stamp = old->Surface().ContentStamp();
  }
  inputs.new_preview_stretched = v2.Stretch();
  inputs.overview_stretched = Image54.Stretch();
  const graphics::TGraphic* card = Image.Picture().Graphic();
  inputs.card = card;
  // A tick copies a picture that is no bitmap (a metafile) into the preview or the overview
  // anew each time; which copy shows there then says nothing, the picture itself does.
  if (dynamic_cast<const graphics::TBitmap*>(object) != nullptr) {
    inputs.new_preview = v2.Picture().Graphic();
  }
  if (const auto* bitmap = dynamic_cast<const graphics::TBitmap*>(card)) {
    inputs.card_stamp = bitmap->Surface().ContentStamp();
    inputs.overview = Image54.Picture().Graphic();
  }
  return inputs;
}

void TForm1::Timer3Timer(TObject*) {
  // A tick that finds everything as the last one left it would only copy the object picture
  // around to the same result: it does nothing, and the timer rests until something happens.
  if (LastPreviewInputs && *LastPreviewInputs == ReadPreviewInputs()) {
    Timer3.Rest();
    return;
  }
  LastPreviewInputs.reset();
  PreviewTick();
  LastPreviewInputs = ReadPreviewInputs();
}

void TForm1::PreviewTick() {
  // 1. The working copy, which also feeds the "Old" preview while the clipboard is not ours.
  tx.SetPicture(ie.Picture());
  const graphics::TGraphic* object = ie.Picture().Graphic();
  // Only Open and "Copy Visuel" replace the object picture, and both give a bitmap. Anything
  // else (a program that put another kind there) skips the steps that need the object's
  // canvas or the clipboard, since a failure here would open an error box every second.
  const auto* object_bitmap = dynamic_cast<const graphics::TBitmap*>(object);
  if (object != nullptr && object_bitmap == nullptr) {
    RefreshOverview();
    v2.SetStretch(true);
    v2.SetPicture(ie.Picture());
    return;
  }

  // 2. The object picture on the clipboard, while the clipboard is ours.
  TClipboard& clipboard = Clipboard();
  const bool ours = clipboard.HoldsOwnContent();
  if (ours && (object_bitmap == nullptr || !clipboard.HoldsOwnBitmapOf(object_bitmap->Surface()))) {
    clipboard.Assign(ie.Picture());
  }

  // 3. White within the display size, undone at step 6.
  {
    graphics::TCanvas& canvas = ie.Canvas();
    canvas.SetCopyMode(gdi::WHITENESS);
    const gdi::Rect shown{0, 0, ie.Width(), ie.Height()};
    canvas.CopyRect(shown, canvas, shown);
    canvas.SetCopyMode(gdi::SRCCOPY);
  }

  // 4. The object picture as it was before step 3, unscaled on the "Old" preview.
  if (ours) {
    PasteBitmapAt(v.Canvas(), 0, 0);
  } else if (const graphics::TGraphic* copy = tx.Picture().Graphic()) {
    v.Canvas().Draw(0, 0, *copy);
  }

  // 5. The "Visual" overview.
  RefreshOverview();

  // 6. The object picture back from the working copy, on a new bitmap with a default canvas.
  ie.SetPicture(tx.Picture());

  // 7. The "New" preview, scaled.
  v2.SetStretch(true);
  v2.SetPicture(ie.Picture());
}

}  // namespace pintora
