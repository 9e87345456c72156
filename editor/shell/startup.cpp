// Creation, the one-shot start-up step, the standard card load and the undo snapshot.
#include <ctime>
#include <string>
#include <utility>

#include "form1.h"
#include "palette_table.h"
#include "standard_card.h"

namespace pintora {

using namespace forms;

namespace {

// Takes the editor from creation to a loaded card and keeps the undo snapshot. FormCreate seeds
// the random source and resets the globals; StartTimer then uncovers the window and fills the
// palette, and Timer1Timer loads the standard card. Each of these two timers switches itself off,
// and both handlers end in TakeSnapshot. BindShellHandlers has to run before the events fire,
// since it connects them.
SecondsClock& ClockOverride() {
  static SecondsClock clock;
  return clock;
}

}  // namespace

void SetSecondsClock(SecondsClock clock) {
  ClockOverride() = std::move(clock);
}

std::uint32_t NowInSeconds() {
  if (ClockOverride()) return ClockOverride()();
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void TForm1::FormCreate(TObject*) {
  Random.Seed(NowInSeconds());
  Globals = EditorGlobals{};
  Globals.ObjectWidth = 100;
  Globals.ObjectHeight = 100;
  // Holds until the first Timer2 tick, which replaces it with the position of cc, 30 at the start.
  Globals.FigureRadius = 300;
}

void TForm1::StartTimer(TObject*) {
  // The casts give the list one element type; without them the compiler could not deduce it from
  // panels and an image.
  for (TControl* cover : {static_cast<TControl*>(&Panel13), static_cast<TControl*>(&Panel10),
                          static_cast<TControl*>(&Panel11), static_cast<TControl*>(&Panel12),
                          static_cast<TControl*>(&Image1)}) {
    cover->SetVisible(false);
  }
  ie.SetPicture(Image1.Picture());
  for (const ThumbnailFill& fill : kThumbnailFillOrder) {
    TImage& thumbnail = ImageNumbered(fill.thumbnail);
    // Scales the picture to the 33 x 33 cell.
    thumbnail.SetStretch(true);
    thumbnail.SetPicture(ImageNumbered(fill.source).Picture());
  }
  SetWindowState(wsMaximized);
  Start.SetEnabled(false);
  tx.SetHeight(ie.Height());
  tx.SetWidth(ie.Width());
  TakeSnapshot();
}

void TForm1::Timer1Timer(TObject*) {
  Annul1.SetEnabled(true);
  try {
    Image.Picture().LoadFromFile(StandardCardFile(ProgramFolder()));
  } catch (...) {
    // Stopped before the error box opens, whose own loop would otherwise run the load again.
    Timer1.SetEnabled(false);
    throw;
  }
  Timer1.SetEnabled(false);
  TakeSnapshot();
}

void TForm1::TakeSnapshot() {
  Image53.SetHeight(Image.Height());
  Image53.SetWidth(Image.Width());
  // TakeCopy may hand over a finished copy, which is moved into the snapshot; when it returns
  // null, the card's own picture is used.
  if (std::unique_ptr<graphics::TGraphic> copy = Spare.TakeCopy()) {
    Image53.Picture().SetGraphic(std::move(copy));
  } else {
    Image53.SetPicture(Image.Picture());
  }
}

void TForm1::BindShellHandlers() {
  // The handlers capture the form's address, so the form must stay where it is while they are
  // bound.
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  Start.OnTimer = [this](TObject* sender) { StartTimer(sender); };
  Timer1.OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
  Timer2.OnTimer = [this](TObject* sender) { Timer2Timer(sender); };
  Edit2.OnChange = [this](TObject* sender) { Edit2Change(sender); };
  Edit3.OnChange = [this](TObject* sender) { Edit3Change(sender); };
  Exit1.OnClick = [this](TObject* sender) { Exit1Click(sender); };
  q1.OnClick = [this](TObject* sender) { q1Click(sender); };
  Result1.OnClick = [this](TObject* sender) { Result1Click(sender); };
  About1.OnClick = [this](TObject* sender) { About1Click(sender); };
}

}  // namespace pintora
