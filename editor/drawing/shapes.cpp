// The shape tools: the tool buttons, DrawShape and the drag on the card with its rubber band.
//
// The band is drawn straight into the card bitmap under NOTXOR, which restores every pixel when
// the same band is drawn again; the final figure is drawn over the last band in copy mode.
#include <cstdio>
#include <string>

#include "form1.h"

namespace pintora {

using namespace forms;
using graphics::TPenMode;

namespace {

std::string PointText(const char* label, int x, int y) {
  char text[64];
  std::snprintf(text, sizeof text, "%s: (%d, %d)", label, x, y);
  return text;
}

}  // namespace

void TForm1::LineButtonClick(TObject*) {
  ShapeTool = stLine;
}
void TForm1::RectangleButtonClick(TObject*) {
  ShapeTool = stRectangle;
}
void TForm1::EllipseButtonClick(TObject*) {
  ShapeTool = stEllipse;
}
void TForm1::RoundRectButtonClick(TObject*) {
  ShapeTool = stRoundRect;
}

void TForm1::DrawShape(TPenMode mode, TPoint from, TPoint to) {
  graphics::TCanvas& canvas = Image.Canvas();
  canvas.Pen().SetMode(mode);
  switch (ShapeTool) {
    case stLine:
      canvas.MoveTo(from.x, from.y);
      canvas.LineTo(to.x, to.y);
      break;
    case stRectangle:
      canvas.Rectangle(from.x, from.y, to.x, to.y);
      break;
    case stEllipse:
      canvas.Ellipse(from.x, from.y, to.x, to.y);
      break;
    case stRoundRect:
      // Corner sizes as computed, negative when the drag runs right or down.
      canvas.RoundRect(from.x, from.y, to.x, to.y, (from.x - to.x) / 2, (from.y - to.y) / 2);
      break;
  }
}

void TForm1::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  Dragging = true;
  try {
    Image.Canvas().MoveTo(x, y);
  } catch (...) {
    // A card without a canvas (a metafile) reports this press once; no drag is left under way,
    // so the moves that follow do not report it again.
    Dragging = false;
    throw;
  }
  AnchorPt = TPoint{x, y};
  TrackPt = AnchorPt;
  StatusBar1.Panels()[0].SetText(PointText("Origin", x, y));
}

void TForm1::FormMouseMove(TObject*, TShiftState, int x, int y) {
  if (Dragging) {
    try {
      DrawShape(graphics::pmNotXor, AnchorPt, TrackPt);
      TrackPt = TPoint{x, y};
      DrawShape(graphics::pmNotXor, AnchorPt, TrackPt);
    } catch (...) {
      // The card became a metafile while the drag was under way (a right-button drag released
      // outside the card never ends): the band cannot be drawn. The drag ends here, so the
      // failure is reported once and not again for every move and the release.
      Dragging = false;
      throw;
    }
  }
  StatusBar1.Panels()[1].SetText(PointText("Current", x, y));
}

void TForm1::FormMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
  if (!Dragging) return;
  // The drag ends also when the figure cannot be drawn.
  Dragging = false;
  DrawShape(graphics::pmCopy, AnchorPt, TPoint{x, y});
}

void TForm1::BindDrawingHandlers() {
  LineButton.OnClick = [this](TObject* sender) { LineButtonClick(sender); };
  RectangleButton.OnClick = [this](TObject* sender) { RectangleButtonClick(sender); };
  EllipseButton.OnClick = [this](TObject* sender) { EllipseButtonClick(sender); };
  RoundRectButton.OnClick = [this](TObject* sender) { RoundRectButtonClick(sender); };
  SpeedButton1.OnClick = [this](TObject* sender) { SpeedButton1Click(sender); };
  Button4.OnClick = [this](TObject* sender) { Button4Click(sender); };
  Image.OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                             int y) { FormMouseDown(sender, button, shift, x, y); };
  Image.OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
    FormMouseMove(sender, shift, x, y);
  };
  Image.OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    FormMouseUp(sender, button, shift, x, y);
  };
}

}  // namespace pintora
