// Exchange of pictures with the system clipboard, and the one undo restore point.
//
// The snapshot rule: the whole-card effects, the figure panel, the New Card load, "-> Protected"
// and start-up take a snapshot; the palette stamps, the figure button, "Catch" and clicks on the
// card or its scroll box only make Undo available; "<< Undo" restores the snapshot and makes
// itself unavailable; every other command leaves both alone.
#include "form1.h"
#include "forms/clipboard.h"
#include "gdi/constants.h"
#include "graphics/bitmap.h"
#include "graphics/errors.h"

namespace pintora {

using namespace forms;

void TForm1::PasteBitmapAt(graphics::TCanvas& canvas, std::int32_t x, std::int32_t y) {
  TClipboard& clipboard = Clipboard();
  if (!clipboard.HasFormat(CF_BITMAP)) return;
  try {
    graphics::TBitmap pasted;
    clipboard.AssignTo(pasted);
    canvas.Draw(x, y, pasted);
  } catch (const graphics::EClipboardTooLarge&) {
    // A picture another program offers that no bitmap can hold: silence would leave the user
    // wondering why nothing was pasted.
    throw;
  } catch (const std::exception&) {
    // Clipboard data that cannot be read, or a canvas that cannot be drawn on: nothing drawn.
  }
}

void TForm1::PasteOnCard(std::int32_t x, std::int32_t y) {
  if (!Clipboard().HasFormat(CF_BITMAP)) return;
  graphics::TCanvas* card = nullptr;
  try {
    card = &Image.Canvas();
  } catch (const graphics::EInvalidOperation&) {
    return;
  }
  PasteBitmapAt(*card, x, y);
}

void TForm1::Copy1Click(TObject*) {
  Clipboard().Assign(Image.Picture());
}

void TForm1::Cut1Click(TObject* sender) {
  Copy1Click(sender);
  graphics::TCanvas& card = Image.Canvas();
  card.SetCopyMode(gdi::WHITENESS);
  const gdi::Rect whole{0, 0, Image.Width(), Image.Height()};
  card.CopyRect(whole, card, whole);
  card.SetCopyMode(gdi::SRCCOPY);
}

void TForm1::Paste1Click(TObject*) {
  PasteOnCard(0, 0);
}

void TForm1::Paste21Click(TObject*) {
  PasteOnCard(10, 20);
}

void TForm1::Annul1Click(TObject*) {
  // An independent copy on a new bitmap, so the card canvas starts with the default settings.
  // Before the first snapshot the card becomes empty and keeps its size; its next use then
  // starts a white bitmap of that size.
  Image.SetPicture(Image53.Picture());
  Annul1.SetEnabled(false);
}

void TForm1::Protected1Click(TObject*) {
  TakeSnapshot();
}

void TForm1::ImageClick(TObject*) {
  Annul1.SetEnabled(true);
}

void TForm1::ScrollBox1Click(TObject*) {
  Annul1.SetEnabled(true);
}

}  // namespace pintora
