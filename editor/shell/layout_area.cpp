// The drawing area with the card, the marker and the figure panel; the status bar; the dialogs
// and the timers.
#include "form1.h"
#include "layout_support.h"

namespace pintora {

using namespace forms;

// Builds the scrolling drawing area, the figure panel and the status bar, then sets up the dialogs
// and the four timers. LayoutDrawingArea puts the card, the marker, the figure panel and a cover
// into ScrollBox1, so all four share its coordinates. The figure up-downs get their ranges and
// start positions here, and Timer2Timer later copies those positions into the globals and the text
// fields. LayoutComponents touches no visible control; its timers act through the handlers that
// BindShellHandlers attaches.
void TForm1::LayoutDrawingArea() {
  Place(ScrollBox1, "ScrollBox1", this, 217, 41, 442, 392);
  ScrollBox1.SetAlign(alClient);

  Place(Image, "Image", &ScrollBox1, 0, 0, 200, 200);
  Image.SetAutoSize(true);
  Image.SetCursor(crCross);
  // This place lasts until the first Timer2 tick, which moves the marker to position * 10 - 15 on
  // each axis: with eL and eT at 1, that is -5, -5.
  Place(cur, "cur", &ScrollBox1, 216, 120, 33, 33);

  PlacePanel(Panel4, "Panel4", &ScrollBox1, 0, 0, 289, 217);
  Panel4.SetVisible(false);
  Place(Label1, "Label1", &Panel4, 56, 136, 27, 13).SetCaption("Total:");
  Place(Label2, "Label2", &Panel4, 48, 152, 36, 13).SetCaption("Radius:");
  Place(Button1, "Button1", &Panel4, 192, 96, 75, 25).SetCaption("Ellipse");
  Place(Panel5, "Panel5", &Panel4, 0, 0, 289, 33).SetCaption("RAYON");
  Panel5.SetColor(clSilver);
  Place(a, "a", &Panel4, 32, 56, 33, 49);
  Place(b, "b", &Panel4, 128, 56, 41, 49);
  Place(ED, "ED", &Panel4, 88, 136, 137, 21).SetText("EDIT4");
  Place(Edit4, "Edit4", &Panel4, 24, 112, 65, 17).SetText("Edit4");
  Place(Edit5, "Edit5", &Panel4, 120, 112, 65, 17).SetText("Edit4");
  Place(Edit6, "Edit6", &Panel4, 88, 152, 137, 21).SetText("EDIT4");
  for (TEdit* field : {&ED, &Edit4, &Edit5, &Edit6}) field->SetBorderStyle(TBorderStyle::bsNone);
  ED.SetCharCase(ecUpperCase);
  Edit6.SetCharCase(ecUpperCase);
  Place(cc, "cc", &Panel4, 56, 176, 81, 17);
  cc.SetOrientation(udHorizontal);
  for (TUpDown* figure : {&a, &b, &cc}) {
    figure->SetMin(0);
    figure->SetMax(100);
  }
  // Positions are set after the range, so they fall inside 0 to 100. The next Timer2 tick turns
  // them into the texts "2" in ED (1 + 1), "centerX1", "centerY1" and "30".
  a.SetPosition(1);
  b.SetPosition(1);
  cc.SetPosition(30);
  Place(Button2, "Button2", &Panel4, 192, 136, 75, 25).SetCaption("Line");
  Place(Button3, "Button3", &Panel4, 192, 56, 75, 25).SetCaption("Rectangle");
  Place(Button5, "Button5", &Panel4, 192, 176, 75, 25).SetCaption("Cancel");

  // Added last so that it lies over the card and the figure panel until StartTimer hides it.
  PlacePanel(Panel10, "Panel10", &ScrollBox1, 0, 0, 793, 625);
  Panel10.SetColor(clSilver);

  Place(StatusBar1, "StatusBar1", this, 0, 433, 659, 18);
  StatusBar1.SetAlign(alBottom);
  StatusBar1.SetSimplePanel(false);
  StatusBar1.Panels().Add().SetWidth(150);
  StatusBar1.Panels().Add().SetWidth(50);
}

void TForm1::LayoutComponents() {
  // The file dialogs take the typed name from their edit field, the only style this platform's
  // dialogs have.
  OpenDialog1.SetName("OpenDialog1");
  OpenDialog1.SetDefaultExt("bmp");
  OpenDialog1.SetFilter("Meta Data (*.wmf)|*.wmf|BitMap Data (*.bmp)|*.bmp");
  SaveDialog1.SetName("SaveDialog1");
  SaveDialog1.SetFilter("BitMap Data (*.bmp)|*.bmp");
  SaveDialog2.SetName("SaveDialog2");
  SaveDialog2.SetDefaultExt("bmp");
  SaveDialog2.SetFilter("Orvane Data (*.bmp)|*.bmp");
  OpenDialog2.SetName("OpenDialog2");
  OpenDialog2.SetFilter("BitMap Data (*.bmp)|*.bmp");
  SaveDialog3.SetName("SaveDialog3");
  SaveDialog3.SetFilter("BitMap Data (*.bmp)|*.bmp");
  ColorDialog1.SetName("ColorDialog1");
  ColorDialog1.SetCtl3D(true);

  // All four run from creation.
  struct TimerSetting {
    TTimer& timer;
    const char* name;
    unsigned interval;
  };
  for (const TimerSetting& setting :
       {TimerSetting{Timer1, "Timer1", 1000}, TimerSetting{Start, "Start", 1000},
        TimerSetting{Timer2, "Timer2", 10}, TimerSetting{Timer3, "Timer3", 1000}}) {
    setting.timer.SetName(setting.name);
    setting.timer.SetInterval(setting.interval);
    // Enabled after the interval is set, so the first wait already has the right length. Timer1
    // and Start switch themselves off in their handlers; Timer2 keeps ticking.
    setting.timer.SetEnabled(true);
  }
}

}  // namespace pintora
