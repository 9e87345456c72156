// The periodic refresh: every 10 ms the editor globals follow the up-downs and the labels,
// fields, marker and swatches follow the globals. Each value is applied only when it differs, so
// a tick that finds nothing changed updates no widget and raises no change event.
#include <string>

#include "form1.h"
#include "graphics/conversions.h"

namespace pintora {

using namespace forms;
using graphics::IntToStr;

namespace {

void ApplyText(TControl& control, const std::string& text) {
  if (control.Text() != text) control.SetText(text);
}
void ApplyColor(TControl& control, TColor color) {
  if (control.Color() != color) control.SetColor(color);
}

}  // namespace

void TForm1::Timer2Timer(TObject*) {
  Globals.ObjectHeight = 2 * std::int32_t{h1.Position()};
  Globals.ObjectWidth = 2 * std::int32_t{w1.Position()};
  if (ie.Height() != Globals.ObjectHeight) ie.SetHeight(Globals.ObjectHeight);
  if (ie.Width() != Globals.ObjectWidth) ie.SetWidth(Globals.ObjectWidth);
  ApplyText(Label6, "Height:" + IntToStr(Globals.ObjectHeight));
  ApplyText(Label7, "Width:" + IntToStr(Globals.ObjectWidth));
  // The fields still show the previous tick's cursor: they are rewritten further down.
  ApplyText(Label3, "Left:" + Edit2.Text());
  ApplyText(Label4, "Top:" + Edit3.Text());

  Globals.FigureRadius = cc.Position();
  Globals.FigureCenterX = a.Position();
  Globals.FigureCenterY = b.Position();
  Globals.FigureTotal = std::int32_t{a.Position()} + std::int32_t{b.Position()};
  ApplyText(ED, IntToStr(Globals.FigureTotal));
  ApplyText(Edit4, "centerX" + IntToStr(Globals.FigureCenterX));
  ApplyText(Edit5, "centerY" + IntToStr(Globals.FigureCenterY));
  ApplyText(Edit6, IntToStr(Globals.FigureRadius));

  Globals.CursorRow = eT.Position();
  Globals.CursorCol = eL.Position();
  ApplyText(Edit2, IntToStr(Globals.CursorCol));
  ApplyText(Edit3, IntToStr(Globals.CursorRow));
  const int marker_left = Globals.CursorCol * 10 - 15;
  const int marker_top = Globals.CursorRow * 10 - 15;
  if (cur.Left() != marker_left) cur.SetLeft(marker_left);
  if (cur.Top() != marker_top) cur.SetTop(marker_top);

  // A metafile card has no canvas to read the colours from; the swatches then keep the last
  // colours they showed, and the tick reports nothing, since every error box would run the
  // timer again inside its own loop.
  const graphics::TGraphic* card = Image.Picture().Graphic();
  if (card != nullptr && card->Kind() != graphics::GraphicKind::kBitmap) return;
  graphics::TCanvas& canvas = Image.Canvas();
  ApplyColor(Panel3, canvas.Pen().Color());
  ApplyColor(Panel2, canvas.Brush().Color());
}

void TForm1::Edit2Change(TObject*) {
  ApplyText(Edit2, IntToStr(eL.Position()));
}

void TForm1::Edit3Change(TObject*) {
  ApplyText(Edit3, IntToStr(eT.Position()));
}

}  // namespace pintora
