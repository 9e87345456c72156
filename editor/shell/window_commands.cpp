// The window's small commands: close, minimise, "Result" and "About".
#include "form1.h"
#include "forms/application.h"

namespace pintora {

using namespace forms;

void TForm1::Exit1Click(TObject*) {
  Close();
}

// Through the window's own handle, not through the application object.
void TForm1::q1Click(TObject*) {
  ShowWindow(Handle(), SW_SHOWMINIMIZED);
}

// The main window is never shown modally, so nothing reads the result.
void TForm1::Result1Click(TObject*) {
  SetModalResult(mrOk);
}

void TForm1::About1Click(TObject*) {
  Application->MessageBox(
      "(Copy and Paste the object) Orvane Editor for the map cards of Vellmoor, drawn on Linux "
      "with its own raster core.",
      "About: Vellmoor Orvane Editor", MB_OKCANCEL);
}

}  // namespace pintora
