// The object editor: the panel over the pen bar that holds the object picture, which "Edit1"
// stamps. Its commands load, cut, rescale and save that picture; the preview tick lives in
// object_tick.cpp.
//
// The object canvas is asked for anew after every modal dialog: the preview tick runs inside
// the dialog's loop and replaces the object picture, and with it the canvas.
#include "form1.h"
#include "gdi/constants.h"
#include "graphics/errors.h"

namespace pintora {

using namespace forms;

void TForm1::Button6Click(TObject*) {
  e.SetVisible(true);
}

void TForm1::BitBtn32Click(TObject*) {
  e.SetVisible(false);
}

void TForm1::BitBtn33Click(TObject*) {
  e.SetVisible(false);
  Image1.SetPicture(ie.Picture());
  Image31.SetStretch(true);
  Image31.SetPicture(Image1.Picture());
}

void TForm1::BitBtn34Click(TObject*) {
  v.SetVisible(true);
  v2.SetVisible(false);
}

void TForm1::BitBtn35Click(TObject*) {
  v2.SetVisible(true);
  v.SetVisible(false);
}

// The card through the chosen colour: its top-left part of the object's size becomes card pixel
// AND brush colour. The cuts at (300, 300) and the self-copy of (1000, 1000, w, h) touch only
// an object picture larger than those corners.
void TForm1::Button9Click(TObject* sender) {
  const std::int32_t card_width = Image.Width();
  const std::int32_t card_height = Image.Height();
  const std::int32_t display_width = ie.Width();
  const std::int32_t display_height = ie.Height();

  Copy1Click(sender);
  {
    graphics::TCanvas& object = ie.Canvas();
    object.SetCopyMode(gdi::MERGECOPY);
    const gdi::Rect beyond{300, 300, card_width, card_height};
    // A metafile card has no canvas: EInvalidOperation ends the cut here, with the card's
    // metafile on the clipboard and the object's copy mode left at MERGECOPY.
    object.CopyRect(beyond, Image.Canvas(), beyond);
    object.SetCopyMode(gdi::MERGECOPY);
    PasteBitmapAt(object, 300, 300);
    ColorDialog1.SetColor(object.Brush().Color());
  }
  if (ColorDialog1.Execute()) ie.Canvas().Brush().SetColor(ColorDialog1.Color());

  // Copied again: a tick during the dialog put the object picture on the clipboard.
  Copy1Click(sender);
  graphics::TCanvas& object = ie.Canvas();
  object.SetCopyMode(gdi::MERGECOPY);
  // Left and top beyond right and bottom, passed on as they are: the copy is mirrored on both
  // axes onto itself.
  const gdi::Rect outside{1000, 1000, display_width, display_height};
  object.CopyRect(outside, object, outside);
  object.SetCopyMode(gdi::MERGECOPY);
  PasteBitmapAt(object, 0, 0);
}

void TForm1::Button10Click(TObject*) {
  tx.SetPicture(ie.Picture());
  ie.SetStretch(true);
  ie.SetPicture(tx.Picture());
}

void TForm1::Button12Click(TObject*) {
  ie.SetStretch(true);
  ie.SetPicture(v.Picture());
}

// The object picture must be a bitmap: a metafile has no canvas and an icon cannot go to the
// clipboard, so either would make every preview tick fail. Open refuses them, with one error
// box, before anything changes.
void TForm1::Button8Click(TObject*) {
  ie.SetStretch(false);
  if (OpenDialog2.Execute()) {
    const std::string& name = OpenDialog2.FileName();
    graphics::TPicture loaded;
    // Raises before the object picture or the file name change.
    loaded.LoadFromFile(name);
    const graphics::TGraphic* graphic = loaded.Graphic();
    if (graphic == nullptr || graphic->Kind() != graphics::GraphicKind::kBitmap) {
      throw graphics::EInvalidGraphic();
    }
    ie.SetPicture(loaded);
    SetObjectDocumentPath(name);
  }
  v2.SetStretch(true);
  v2.SetPicture(ie.Picture());
}

void TForm1::Button11Click(TObject* sender) {
  if (!SaveDialog3.Execute()) return;
  SetObjectDocumentPath(SaveDialog3.FileName());
  Save2Click(sender);
}

// Writes the object picture to DocumentPath as a bitmap file, under exactly that name.
void TForm1::Save2Click(TObject*) {
  if (DocumentPath.empty()) return;
  ie.Picture().SaveToFile(DocumentPath);
}

void TForm1::BindObjectEditorHandlers() {
  Button6.OnClick = [this](TObject* sender) { Button6Click(sender); };
  BitBtn32.OnClick = [this](TObject* sender) { BitBtn32Click(sender); };
  BitBtn33.OnClick = [this](TObject* sender) { BitBtn33Click(sender); };
  BitBtn34.OnClick = [this](TObject* sender) { BitBtn34Click(sender); };
  BitBtn35.OnClick = [this](TObject* sender) { BitBtn35Click(sender); };
  Button9.OnClick = [this](TObject* sender) { Button9Click(sender); };
  Button10.OnClick = [this](TObject* sender) { Button10Click(sender); };
  Button12.OnClick = [this](TObject* sender) { Button12Click(sender); };
  Button8.OnClick = [this](TObject* sender) { Button8Click(sender); };
  Button11.OnClick = [this](TObject* sender) { Button11Click(sender); };
  Save2.OnClick = [this](TObject* sender) { Save2Click(sender); };
  Timer3.OnTimer = [this](TObject* sender) { Timer3Timer(sender); };
}

}  // namespace pintora
