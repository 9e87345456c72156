// The placement cursor, the palette stamps and the view under the palette.
//
// A stamp puts its picture on the system clipboard and pastes it back on the card at the
// cursor, (CursorCol x 10, CursorRow x 10), under the card canvas's copy mode. Both steps run in
// the one handler, so no tick of the editor replaces the clipboard between them.
#include "form1.h"
#include "forms/clipboard.h"

namespace pintora {

using namespace forms;

void TForm1::StampAtCursor(const graphics::TPicture& picture) {
  // No snapshot: Undo goes back to the last restore point, before this stamp and the others.
  Annul1.SetEnabled(true);
  Clipboard().Assign(picture);
  PasteOnCard(Globals.CursorCol * 10, Globals.CursorRow * 10);
}

// "Edit1" stamps what the object image holds now, whether or not the object editor's OK
// handed it to the palette.
void TForm1::BitBtn2Click(TObject*) {
  tx.SetPicture(ie.Picture());
  Image1.SetPicture(tx.Picture());
  Image1.SetPicture(ie.Picture());
  StampAtCursor(Image1.Picture());
}

// The other rows stamp their source picture at its own size, not the 33 x 33 view of it.
void TForm1::BitBtn3Click(TObject*) {
  StampAtCursor(Image5.Picture());
}
void TForm1::BitBtn4Click(TObject*) {
  StampAtCursor(Image3.Picture());
}
void TForm1::BitBtn5Click(TObject*) {
  StampAtCursor(Image2.Picture());
}
void TForm1::BitBtn6Click(TObject*) {
  StampAtCursor(Image6.Picture());
}
void TForm1::BitBtn7Click(TObject*) {
  StampAtCursor(Image7.Picture());
}
void TForm1::BitBtn8Click(TObject*) {
  StampAtCursor(Image8.Picture());
}
void TForm1::BitBtn9Click(TObject*) {
  StampAtCursor(Image9.Picture());
}
void TForm1::BitBtn10Click(TObject*) {
  StampAtCursor(Image10.Picture());
}
void TForm1::BitBtn11Click(TObject*) {
  StampAtCursor(Image11.Picture());
}
void TForm1::BitBtn12Click(TObject*) {
  StampAtCursor(Image12.Picture());
}
void TForm1::BitBtn13Click(TObject*) {
  StampAtCursor(Image13.Picture());
}
void TForm1::BitBtn14Click(TObject*) {
  StampAtCursor(Image14.Picture());
}
void TForm1::BitBtn15Click(TObject*) {
  StampAtCursor(Image15.Picture());
}
void TForm1::BitBtn16Click(TObject*) {
  StampAtCursor(Image16.Picture());
}
void TForm1::BitBtn17Click(TObject*) {
  StampAtCursor(Image17.Picture());
}
void TForm1::BitBtn18Click(TObject*) {
  StampAtCursor(Image18.Picture());
}
void TForm1::BitBtn19Click(TObject*) {
  StampAtCursor(Image19.Picture());
}
void TForm1::BitBtn20Click(TObject*) {
  StampAtCursor(Image20.Picture());
}
void TForm1::BitBtn21Click(TObject*) {
  StampAtCursor(Image21.Picture());
}
void TForm1::BitBtn22Click(TObject*) {
  StampAtCursor(Image22.Picture());
}
void TForm1::BitBtn23Click(TObject*) {
  StampAtCursor(Image23.Picture());
}
void TForm1::BitBtn24Click(TObject*) {
  StampAtCursor(Image24.Picture());
}
void TForm1::BitBtn25Click(TObject*) {
  StampAtCursor(Image25.Picture());
}
void TForm1::BitBtn26Click(TObject*) {
  StampAtCursor(Image26.Picture());
}
void TForm1::BitBtn27Click(TObject*) {
  StampAtCursor(Image27.Picture());
}
void TForm1::BitBtn28Click(TObject*) {
  StampAtCursor(Image28.Picture());
}
void TForm1::BitBtn29Click(TObject*) {
  StampAtCursor(Image4.Picture());
}
void TForm1::BitBtn30Click(TObject*) {
  StampAtCursor(Image29.Picture());
}
void TForm1::BitBtn31Click(TObject*) {
  StampAtCursor(Image30.Picture());
}

// The cursor steps: the up-downs hold their positions within 0 to 100, and the globals, the
// fields and the marker follow at the next refresh tick.
void TForm1::Height1Click(TObject*) {
  eL.SetPosition(eL.Position() + 1);
}
void TForm1::Left1Click(TObject*) {
  eL.SetPosition(eL.Position() - 1);
}
void TForm1::Top1Click(TObject*) {
  eT.SetPosition(eT.Position() + 1);
}
void TForm1::Top2Click(TObject*) {
  eT.SetPosition(eT.Position() - 1);
}

// Puts the marker where the refresh keeps it. The cursor itself stays as the up-downs and the
// refresh set it: storing the marker's pixel place into CursorCol and CursorRow would make a
// stamp before the next tick land at ten times that place.
void TForm1::ResetCursor1Click(TObject*) {
  cur.SetLeft(Globals.CursorCol * 10 - 15);
  cur.SetTop(Globals.CursorRow * 10 - 15);
}

void TForm1::SpeedButton2Click(TObject*) {
  Panel6.SetVisible(true);
  ScrollBox3.SetVisible(false);
}

void TForm1::SpeedButton3Click(TObject*) {
  Panel6.SetVisible(false);
  ScrollBox3.SetVisible(true);
}

void TForm1::BindPlacementHandlers() {
  using Handler = void (TForm1::*)(TObject*);
  // The stamp buttons BitBtn2 to BitBtn31, top to bottom.
  static constexpr Handler kStamps[30] = {
      &TForm1::BitBtn2Click,  &TForm1::BitBtn3Click,  &TForm1::BitBtn4Click,
      &TForm1::BitBtn5Click,  &TForm1::BitBtn6Click,  &TForm1::BitBtn7Click,
      &TForm1::BitBtn8Click,  &TForm1::BitBtn9Click,  &TForm1::BitBtn10Click,
      &TForm1::BitBtn11Click, &TForm1::BitBtn12Click, &TForm1::BitBtn13Click,
      &TForm1::BitBtn14Click, &TForm1::BitBtn15Click, &TForm1::BitBtn16Click,
      &TForm1::BitBtn17Click, &TForm1::BitBtn18Click, &TForm1::BitBtn19Click,
      &TForm1::BitBtn20Click, &TForm1::BitBtn21Click, &TForm1::BitBtn22Click,
      &TForm1::BitBtn23Click, &TForm1::BitBtn24Click, &TForm1::BitBtn25Click,
      &TForm1::BitBtn26Click, &TForm1::BitBtn27Click, &TForm1::BitBtn28Click,
      &TForm1::BitBtn29Click, &TForm1::BitBtn30Click, &TForm1::BitBtn31Click,
  };
  for (int i = 0; i < 30; ++i) {
    const Handler handler = kStamps[i];
    BitBtnNumbered(i + 2).OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
  }
  Height1.OnClick = [this](TObject* sender) { Height1Click(sender); };
  Left1.OnClick = [this](TObject* sender) { Left1Click(sender); };
  Top1.OnClick = [this](TObject* sender) { Top1Click(sender); };
  Top2.OnClick = [this](TObject* sender) { Top2Click(sender); };
  ResetCursor1.OnClick = [this](TObject* sender) { ResetCursor1Click(sender); };
  SpeedButton2.OnClick = [this](TObject* sender) { SpeedButton2Click(sender); };
  SpeedButton3.OnClick = [this](TObject* sender) { SpeedButton3Click(sender); };
}

}  // namespace pintora
