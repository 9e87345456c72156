// The "Bitmap Dimensions" dialog: its controls and their places.
#include "new_bmp_form.h"

#include "forms/modal.h"

namespace pintora {

using namespace forms;

TNewBMPForm* NewBMPForm = nullptr;

namespace {

// Returns the control as its own type, so a setter such as SetShape can be chained.
template <class Control>
Control& PlaceIn(TNewBMPForm& form, Control& control, const char* name, int left, int top,
                 int width, int height) {
  control.SetName(name);
  control.SetParent(&form);
  control.SetBounds(left, top, width, height);
  return control;
}

}  // namespace

TNewBMPForm::TNewBMPForm(TComponent* owner) : TForm(owner) {
  SetName("NewBMPForm");
  SetCaption("Bitmap Dimensions");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-11);
  Font().SetColor(clBlack);
  SetClientWidth(233);
  SetClientHeight(120);

  PlaceIn(*this, Bevel1, "Bevel1", 8, 8, 217, 65).SetShape(TBevelShape::bsFrame);
  PlaceIn(*this, Label1, "Label1", 24, 16, 33, 11).SetCaption("&Width");
  PlaceIn(*this, Label2, "Label2", 24, 48, 49, 11).SetCaption("&Height");

  // The pair is centred: OK starts at 36 and Cancel ends at 120 + 77 = 197, leaving 36 of the 233
  // client width.
  PlaceIn(*this, OKBtn, "OKBtn", 36, 84, 77, 27).SetCaption("OK");
  OKBtn.SetDefault(true);
  OKBtn.SetModalResult(mrOk);
  OKBtn.SetTabOrder(0);
  PlaceIn(*this, CancelBtn, "CancelBtn", 120, 84, 77, 27).SetCaption("Cancel");
  CancelBtn.SetCancel(true);
  CancelBtn.SetModalResult(mrCancel);
  CancelBtn.SetTabOrder(1);
  // The fields follow the buttons in tab order; New1Click makes WidthEdit active before each
  // showing.
  PlaceIn(*this, WidthEdit, "WidthEdit", 88, 12, 121, 21).SetTabOrder(2);
  PlaceIn(*this, HeightEdit, "HeightEdit", 88, 44, 121, 21).SetTabOrder(3);
  // Alt+W and Alt+H move to the fields the labels name.
  Label1.SetFocusControl(&WidthEdit);
  Label2.SetFocusControl(&HeightEdit);
}

TNewBMPForm::~TNewBMPForm() {
  // New1Click uses this pointer whenever it is not null, so it must not outlive its form; the test
  // keeps another instance's end from clearing it.
  if (NewBMPForm == this) NewBMPForm = nullptr;
}

}  // namespace pintora
