// The figure panel "RAYON": one filled circle or square on the card, its box along the card's
// diagonal from the radius corner to a corner taken from the window's client size and the two
// centre values.
//
// The buttons read the editor globals, which the refresh copies from the up-downs every 10 ms:
// a change of an up-down takes effect with the next refresh.
#include <algorithm>

#include "form1.h"
#include "graphics/errors.h"

namespace pintora {

using namespace forms;

namespace {

// The figures' colours: an azure blue fill inside a pure blue outline.
constexpr graphics::TColor kFigureBrushColor = 0xFF8000;
constexpr graphics::TColor kFigurePenColor = graphics::clBlue;

}  // namespace

void TForm1::BitBtn1Click(TObject*) {
  Panel4.SetVisible(true);
}

void TForm1::Button5Click(TObject*) {
  Panel4.SetVisible(false);
}

std::int32_t TForm1::FigureSteps() {
  // Undo and the restore point come first, so that a figure that fails further down can still
  // be taken back to the card as it was.
  Annul1.SetEnabled(true);
  TakeSnapshot();
  Panel4.SetVisible(false);
  // A metafile card has no canvas: EInvalidOperation ends the command here.
  graphics::TCanvas& card = Image.Canvas();
  card.Brush().SetColor(kFigureBrushColor);
  card.Pen().SetColor(kFigurePenColor);
  // Both up-downs go down to 0; the division then raises EDivByZero ("Division durch Null")
  // for the error box instead of halting the program. The width quotient is taken first, so a
  // zero centre X is reported even when centre Y is zero too.
  const std::int32_t across = graphics::DivideOrThrow(ClientWidth(), Globals.FigureCenterX);
  const std::int32_t down = graphics::DivideOrThrow(ClientHeight(), Globals.FigureCenterY);
  FigureExtent = std::min(across, down);
  return FigureExtent;
}

void TForm1::Button1Click(TObject*) {
  const std::int32_t extent = FigureSteps();
  const std::int32_t corner = Globals.FigureRadius * 10;
  Image.Canvas().Ellipse(corner, corner, extent, extent);
}

void TForm1::Button3Click(TObject*) {
  const std::int32_t extent = FigureSteps();
  const std::int32_t corner = Globals.FigureRadius * 10;
  Image.Canvas().Rectangle(corner, corner, extent, extent);
}

// "Line" draws the figure its caption names between the same two corners its neighbours use:
// the box's diagonal, from the radius corner toward the extent corner, with the card pen (whose
// end point, as every line's, is not drawn).
void TForm1::Button2Click(TObject*) {
  const std::int32_t extent = FigureSteps();
  const std::int32_t corner = Globals.FigureRadius * 10;
  graphics::TCanvas& card = Image.Canvas();
  card.MoveTo(corner, corner);
  card.LineTo(extent, extent);
}

void TForm1::BindFigureHandlers() {
  BitBtn1.OnClick = [this](TObject* sender) { BitBtn1Click(sender); };
  Button1.OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button2.OnClick = [this](TObject* sender) { Button2Click(sender); };
  Button3.OnClick = [this](TObject* sender) { Button3Click(sender); };
  Button5.OnClick = [this](TObject* sender) { Button5Click(sender); };
}

}  // namespace pintora
