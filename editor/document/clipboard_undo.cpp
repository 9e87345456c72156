// Exchange of pictures with the system clipboard, and the one undo restore point.
//
// The snapshot rule: the whole-card effects, the figure panel, the New Card load, "-> Protected"
// and start-up take a snapshot; the palette stamps, the figure button, "Catch" and clicks on the
// card or its scroll box only make Undo available; "<< Undo" restores the snapshot and makes
// itself unavailable; every other command leaves both alone.
#include <optional>
#include <utility>

#include "form1.h"
#include "forms/clipboard.h"
#include "gdi/constants.h"
#include "graphics/bitmap.h"
#include "graphics/errors.h"

namespace pintora {

using namespace forms;

namespace {

// The clipboard's bitmap, or nothing when there is none or it cannot be read. A picture another
// program offers that no bitmap can hold is reported: silence would leave the user wondering
// why nothing was pasted.
[[nodiscard]] std::optional<gdi::Surface> ClipboardPixels() {
  try {
    return Clipboard().ReadBitmap();
  } catch (const graphics::EClipboardTooLarge&) {
    throw;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The temporary bitmap drawn and freed; a canvas that cannot be drawn on draws nothing.
void DrawPasted(graphics::TCanvas& canvas, std::int32_t x, std::int32_t y, gdi::Surface pixels) {
  try {
    const graphics::TBitmap pasted(std::move(pixels));
    canvas.Draw(x, y, pasted);
  } catch (const std::exception&) {
  }
}

}  // namespace

void TForm1::PasteBitmapAt(graphics::TCanvas& canvas, std::int32_t x, std::int32_t y) {
  if (std::optional<gdi::Surface> pixels = ClipboardPixels()) {
    DrawPasted(canvas, x, y, std::move(*pixels));
  }
}

graphics::TCanvas* TForm1::CardCanvasOrNull() {
  try {
    return &Image.Canvas();
  } catch (const graphics::EInvalidOperation&) {
    return nullptr;
  }
}

void TForm1::PasteOnCard(std::int32_t x, std::int32_t y) {
  if (CardCanvasOrNull() == nullptr) return;
  // Another program's picture is waited for with the timers ticking, and the New Card load
  // among them replaces the card and its canvas: the canvas is looked up again once the
  // picture is here.
  std::optional<gdi::Surface> pixels = ClipboardPixels();
  if (!pixels) return;
  if (graphics::TCanvas* card = CardCanvasOrNull()) DrawPasted(*card, x, y, std::move(*pixels));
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
