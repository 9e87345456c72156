// The two fixed figures of the toolbar: SpeedButton1's frame, ellipse and centre cross, sized
// from the window, and "Catch", two squares by way of a recorded picture.
#include "form1.h"
#include "graphics/metafile.h"
#include "graphics/metafile_canvas.h"

namespace pintora {

using namespace forms;

void TForm1::SpeedButton1Click(TObject*) {
  Annul1.SetEnabled(true);
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  graphics::TCanvas& canvas = Image.Canvas();
  canvas.Rectangle(1000, 1000, cw - 10, ch - 10);
  canvas.Ellipse(2000, 2000, cw - 20, ch - 20);
  canvas.MoveTo(0, ch / 2);
  canvas.LineTo(cw, ch / 2);
  canvas.MoveTo(cw / 2, 0);
  canvas.LineTo(cw / 2, ch);
}

void TForm1::Button4Click(TObject*) {
  Annul1.SetEnabled(true);
  // The card is replaced by an equal copy, which brings back the default pen and brush.
  const graphics::TPicture same = Image.Picture();
  Image.SetPicture(same);

  // The recordings get a frame of the screen's size and the picture is drawn at that size, so
  // a recorded pixel lands on the same card pixel.
  graphics::TMetafile metafile;
  {
    graphics::TMetafileCanvas recording(metafile);
    recording.Brush().SetColor(graphics::clRed);
    recording.Rectangle(0, 0, 100, 100);
  }
  Image.Canvas().Draw(0, 0, metafile);
  {
    graphics::TMetafileCanvas recording(metafile);
    recording.Draw(0, 0, metafile);
    recording.Brush().SetColor(graphics::clBlue);
    recording.Rectangle(100, 100, 200, 200);
  }
  Image.Canvas().Draw(0, 0, metafile);
}

}  // namespace pintora
