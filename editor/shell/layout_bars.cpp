// The toolbar, the pen bar's own controls and the brush bar.
#include "assets/assets.h"
#include "form1.h"
#include "layout_support.h"

namespace pintora {

using namespace forms;

// Builds the toolbar across the top and the pen and brush bars down the left side. PlaceToolButton
// and PlacePanel wrap Place for the two commonest controls, and the other layout methods use
// PlacePanel too. Both side bars start hidden, and the covers Panel13 and Panel11 are added after
// the controls they hide, until StartTimer removes them. The pen bar is also the parent of the
// palette and the object editor, which are laid out separately.
void PlaceToolButton(TSpeedButton& button, std::string_view name, TWinControl* parent, int left,
                     int top, int group) {
  Place(button, name, parent, left, top, 25, 25);
  button.SetGroupIndex(group);
  // The glyph is looked up by the control's name, so renaming a button also needs an embedded
  // picture to match; EmbeddedBitmap throws EInvalidGraphic for a name it does not have.
  button.SetGlyph(EmbeddedBitmap(assets::GlyphName(name)));
}

TPanel& PlacePanel(TPanel& panel, std::string_view name, TWinControl* parent, int left, int top,
                   int width, int height) {
  Place(panel, name, parent, left, top, width, height);
  // Cleared after Place has set the name, so that a caption taken over from the name cannot stay
  // on the panel.
  panel.SetCaption("");
  return panel;
}

void TForm1::LayoutToolbar() {
  PlacePanel(Panel1, "Panel1", this, 0, 0, 659, 41);
  Panel1.SetAlign(alTop);

  PlaceToolButton(LineButton, "LineButton", &Panel1, 8, 8, 1);
  PlaceToolButton(RectangleButton, "RectangleButton", &Panel1, 40, 8, 1);
  PlaceToolButton(EllipseButton, "EllipseButton", &Panel1, 72, 8, 1);
  PlaceToolButton(RoundRectButton, "RoundRectButton", &Panel1, 104, 8, 1);
  PlaceToolButton(SpeedButton1, "SpeedButton1", &Panel1, 136, 8, 1);
  // The five shape buttons share group 1, so pressing one releases the others; the line is the
  // shape chosen at the start.
  LineButton.SetDown(true);
  PlaceToolButton(PenButton, "PenButton", &Panel1, 176, 8, 2);
  // Groups 2 and 3 have one button each. Without this setting a lone button, once pressed, could
  // not be released by a second click.
  PenButton.SetAllowAllUp(true);
  PlaceToolButton(BrushButton, "BrushButton", &Panel1, 208, 8, 3);
  BrushButton.SetAllowAllUp(true);

  Place(Panel2, "Panel2", &Panel1, 240, 16, 65, 17).SetCaption("Brush");
  Place(Panel3, "Panel3", &Panel1, 304, 16, 65, 17).SetCaption("Pen");
  Place(BitBtn1, "BitBtn1", &Panel1, 384, 8, 75, 25).SetCaption("Form Create");
  Place(Button4, "Button4", &Panel1, 472, 8, 75, 25).SetCaption("Catch");
  PlacePanel(Panel13, "Panel13", &Panel1, 8, 8, 1001, 25);
}

void TForm1::LayoutPenBar() {
  PlacePanel(PenBar, "PenBar", this, 0, 41, 137, 392);
  PenBar.SetAlign(alLeft);
  PenBar.SetVisible(false);

  PlaceToolButton(SolidPen, "SolidPen", &PenBar, 8, 8, 4);
  PlaceToolButton(DashPen, "DashPen", &PenBar, 33, 8, 4);
  PlaceToolButton(DotPen, "DotPen", &PenBar, 58, 8, 4);
  PlaceToolButton(DashDotPen, "DashDotPen", &PenBar, 11, 40, 4);
  PlaceToolButton(DashDotDotPen, "DashDotDotPen", &PenBar, 36, 40, 4);
  PlaceToolButton(ClearPen, "ClearPen", &PenBar, 61, 40, 4);
  SolidPen.SetDown(true);

  Place(Button7, "Button7", &PenBar, 96, 40, 27, 25).SetCaption("(*)");
  // Detached from the parent's font first, so the settings below belong to this button alone. A
  // negative height gives the character height in pixels rather than the line height.
  Button7.SetParentFont(false);
  Button7.Font().SetName("MS Sans Serif");
  Button7.Font().SetHeight(-13);
  Button7.Font().SetColor(clBlack);

  Place(PenSize, "PenSize", &PenBar, 8, 84, 29, 21).SetText("1");
  Place(PenWidth, "PenWidth", &PenBar, 37, 84, 16, 21);
  PenWidth.SetMin(0);
  PenWidth.SetMax(100);
  PenWidth.SetPosition(1);
  PenWidth.SetArrowKeys(false);
  // Links the up-down to the field, so a click writes the new position there. Left 37 is the
  // field's right edge (8 + 29), and position 1 matches its text.
  PenWidth.SetAssociate(&PenSize);
  // Group 0 makes this a plain push button that does not stay down.
  PlaceToolButton(PenColor, "PenColor", &PenBar, 54, 80, 0);
  Place(Button6, "Button6", &PenBar, 88, 80, 41, 25).SetCaption("Edit");

  Place(Label5, "Label5", &PenBar, 8, 128, 64, 13).SetCaption("Brush Object:");
  Place(Label3, "Label3", &PenBar, 8, 144, 18, 13).SetCaption("Left");
  Place(Label4, "Label4", &PenBar, 64, 144, 22, 13).SetCaption("Top:");
  Place(Edit2, "Edit2", &PenBar, 8, 160, 41, 21).SetText("1");
  Place(eL, "eL", &PenBar, 45, 160, 20, 21);
  Place(Edit3, "Edit3", &PenBar, 64, 160, 41, 21).SetText("1");
  Place(eT, "eT", &PenBar, 104, 160, 20, 21);
  // These two have no associated field: Timer2Timer copies their positions into Edit2 and Edit3
  // and moves the marker by 10 pixels a step.
  for (TUpDown* cursor : {&eL, &eT}) {
    cursor->SetMin(0);
    cursor->SetMax(100);
    cursor->SetPosition(1);
  }
}

void TForm1::LayoutBrushBar() {
  // Left 137 is the pen bar's width, which puts this bar to the right of it when both are aligned
  // left.
  PlacePanel(BrushBar, "BrushBar", this, 137, 41, 80, 392);
  BrushBar.SetAlign(alLeft);
  BrushBar.SetBevelOuter(bvNone);
  BrushBar.SetVisible(false);

  // The toolbar's shapes use group number 1 as well, but their parent is Panel1, not BrushBar.
  PlaceToolButton(SolidBrush, "SolidBrush", &BrushBar, 8, 8, 1);
  PlaceToolButton(ClearBrush, "ClearBrush", &BrushBar, 40, 8, 1);
  PlaceToolButton(HorizontalBrush, "HorizontalBrush", &BrushBar, 8, 40, 1);
  PlaceToolButton(VerticalBrush, "VerticalBrush", &BrushBar, 40, 40, 1);
  PlaceToolButton(FDiagonalBrush, "FDiagonalBrush", &BrushBar, 8, 72, 1);
  PlaceToolButton(BDiagonalBrush, "BDiagonalBrush", &BrushBar, 40, 72, 1);
  PlaceToolButton(CrossBrush, "CrossBrush", &BrushBar, 8, 104, 1);
  PlaceToolButton(DiagCrossBrush, "DiagCrossBrush", &BrushBar, 40, 104, 1);
  SolidBrush.SetDown(true);
  PlaceToolButton(BrushColor, "BrushColor", &BrushBar, 7, 136, 0);
  PlacePanel(Panel11, "Panel11", &BrushBar, 0, 0, 81, 497);
}

}  // namespace pintora
