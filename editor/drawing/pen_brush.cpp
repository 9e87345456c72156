// The pen and brush settings: the two bar toggles, the style buttons, the pen width field and
// the colour choices, all of them working on the card canvas's pen and brush.
//
// The settings belong to the card's current bitmap. A handler therefore asks the card for its
// canvas every time and keeps no reference across a modal dialog: the timers go on running
// while the colour dialog is open, and a New Card load in that time replaces the bitmap (and
// its canvas) under the dialog.
#include <cstdint>
#include <utility>

#include "form1.h"

namespace pintora {

using namespace forms;
using graphics::TBrushStyle;
using graphics::TPenStyle;

namespace {

// The pen bar's style buttons in the order a sender is compared with them.
constexpr std::pair<TSpeedButton TForm1::*, TPenStyle> kPenStyleButtons[] = {
    {&TForm1::SolidPen, graphics::psSolid},
    {&TForm1::DashPen, graphics::psDash},
    {&TForm1::DotPen, graphics::psDot},
    {&TForm1::DashDotPen, graphics::psDashDot},
    {&TForm1::DashDotDotPen, graphics::psDashDotDot},
    {&TForm1::ClearPen, graphics::psClear},
};

// The brush bar's style buttons, likewise.
constexpr std::pair<TSpeedButton TForm1::*, TBrushStyle> kBrushStyleButtons[] = {
    {&TForm1::SolidBrush, graphics::bsSolid},
    {&TForm1::ClearBrush, graphics::bsClear},
    {&TForm1::HorizontalBrush, graphics::bsHorizontal},
    {&TForm1::VerticalBrush, graphics::bsVertical},
    {&TForm1::FDiagonalBrush, graphics::bsFDiagonal},
    {&TForm1::BDiagonalBrush, graphics::bsBDiagonal},
    {&TForm1::CrossBrush, graphics::bsCross},
    {&TForm1::DiagCrossBrush, graphics::bsDiagCross},
};

}  // namespace

void TForm1::PenButtonClick(TObject*) {
  PenBar.SetVisible(PenButton.Down());
}

void TForm1::BrushButtonClick(TObject*) {
  BrushBar.SetVisible(BrushButton.Down());
}

void TForm1::SetPenStyle(TObject* sender) {
  for (const auto& [button, style] : kPenStyleButtons) {
    if (sender == &(this->*button)) {
      Image.Canvas().Pen().SetStyle(style);
      return;
    }
  }
}

void TForm1::SetBrushStyle(TObject* sender) {
  for (const auto& [button, style] : kBrushStyleButtons) {
    if (sender == &(this->*button)) {
      Image.Canvas().Brush().SetStyle(style);
      return;
    }
  }
}

void TForm1::PenSizeChange(TObject*) {
  // The up-down takes its position from the field when the text there is a whole number within
  // its range, and otherwise keeps its last one.
  Image.Canvas().Pen().SetWidth(PenWidth.Position());
}

// The seed is read before the dialog opens, so a card without a canvas fails here and no
// dialog is shown.
void TForm1::PenColorClick(TObject*) {
  ColorDialog1.SetColor(Image.Canvas().Pen().Color());
  if (ColorDialog1.Execute()) Image.Canvas().Pen().SetColor(ColorDialog1.Color());
}

void TForm1::BrushColorClick(TObject*) {
  ColorDialog1.SetColor(Image.Canvas().Brush().Color());
  if (ColorDialog1.Execute()) Image.Canvas().Brush().SetColor(ColorDialog1.Color());
}

// The window's own canvas, not the card's; the window paints nothing with it.
void TForm1::Bruch1Click(TObject*) {
  Canvas().Brush().SetColor(clRed);
}

void TForm1::BindPenBrushHandlers() {
  PenButton.OnClick = [this](TObject* sender) { PenButtonClick(sender); };
  BrushButton.OnClick = [this](TObject* sender) { BrushButtonClick(sender); };
  for (const auto& entry : kPenStyleButtons) {
    (this->*entry.first).OnClick = [this](TObject* sender) { SetPenStyle(sender); };
  }
  for (const auto& entry : kBrushStyleButtons) {
    (this->*entry.first).OnClick = [this](TObject* sender) { SetBrushStyle(sender); };
  }
  PenSize.OnChange = [this](TObject* sender) { PenSizeChange(sender); };
  PenColor.OnClick = [this](TObject* sender) { PenColorClick(sender); };
  PenColorref2.OnClick = [this](TObject* sender) { PenColorClick(sender); };
  BrushColor.OnClick = [this](TObject* sender) { BrushColorClick(sender); };
  BrushColorref1.OnClick = [this](TObject* sender) { BrushColorClick(sender); };
  Bruch1.OnClick = [this](TObject* sender) { Bruch1Click(sender); };
}

}  // namespace pintora
