// The card's files: New with its size dialog, New Card, Open, Save, Save as, Export as Orvane,
// and Print.
//
// A picture that fails to load, a size that cannot be made and a file that cannot be written
// all raise before anything changes, so the card and DocumentPath stay as they were; the error
// box reports them. Files are written through a temporary file renamed over the target, so a
// failed write leaves an existing file byte for byte as it was.
#include <memory>
#include <utility>

#include "card_printer.h"
#include "form1.h"
#include "forms/modal.h"
#include "gdi/constants.h"
#include "graphics/bitmap.h"
#include "graphics/conversions.h"
#include "graphics/metafile.h"
#include "new_bmp_form.h"

namespace pintora {

using namespace forms;

namespace {

// Open reads metafile cards: the reader must be linked in and registered.
[[maybe_unused]] const bool kMetafileCards = graphics::RegisterMetafileFormats();

TPrinter*& PrinterOverride() {
  static TPrinter* printer = nullptr;
  return printer;
}

}  // namespace

TPrinter& CardPrinter() {
  return PrinterOverride() != nullptr ? *PrinterOverride() : Printer();
}

void SetCardPrinter(TPrinter* printer) {
  PrinterOverride() = printer;
}

void TForm1::SetObjectDocumentPath(std::string path) {
  DocumentPath = std::move(path);
  DocumentPathOwner = TPathOwner::ObjectEditor;
}

void TForm1::New1Click(TObject*) {
  TNewBMPForm* dialog = NewBMPForm;
  if (dialog == nullptr) {
    if (!OwnNewBMPForm) OwnNewBMPForm = std::make_shared<TNewBMPForm>(nullptr);
    dialog = OwnNewBMPForm.get();
  }
  dialog->SetActiveControl(&dialog->WidthEdit);
  dialog->WidthEdit.SetText(graphics::IntToStr(Image.Picture().Width()));
  dialog->HeightEdit.SetText(graphics::IntToStr(Image.Picture().Height()));
  if (dialog->ShowModal() != mrOk) return;

  // The width text is converted, and reported when bad, before the height text is looked at.
  const std::int32_t width = graphics::StrToInt(dialog->WidthEdit.Text());
  const std::int32_t height = graphics::StrToInt(dialog->HeightEdit.Text());
  // A negative size or one too large to allocate raises here, before the card is touched.
  auto card = std::make_unique<graphics::TBitmap>(width, height);
  Image.Picture().SetGraphic(std::move(card));
  DocumentPath.clear();
  DocumentPathOwner = TPathOwner::Card;
}

void TForm1::NewCard1Click(TObject*) {
  // Already running, the timer keeps its sequence: the load comes a second after the first
  // New Card.
  Timer1.SetEnabled(true);
}

void TForm1::Open1Click(TObject*) {
  if (!OpenDialog1.Execute()) return;
  OpenCardFile(OpenDialog1.FileName());
}

void TForm1::OpenCardFile(const std::string& path) {
  // Loading raises before the picture changes; the old name then stays too.
  Image.Picture().LoadFromFile(path);
  DocumentPath = path;
  DocumentPathOwner = TPathOwner::Card;
}

void TForm1::Save1Click(TObject* sender) {
  // A name the object editor gave is its picture's file: writing the card there without a
  // question would lose that picture.
  if (DocumentPath.empty() || DocumentPathOwner == TPathOwner::ObjectEditor) {
    SaveAs1Click(sender);
    return;
  }
  Image.Picture().SaveToFile(DocumentPath);
}

void TForm1::SaveAs1Click(TObject* sender) {
  if (!SaveDialog1.Execute()) return;
  DocumentPath = SaveDialog1.FileName();
  DocumentPathOwner = TPathOwner::Card;
  Save1Click(sender);
}

void TForm1::ExportasOrvane1Click(TObject* sender) {
  if (!SaveDialog2.Execute()) return;
  DocumentPath = SaveDialog2.FileName();
  DocumentPathOwner = TPathOwner::Card;
  Save1Click(sender);
}

void TForm1::Print1Click(TObject*) {
  TPrinter& printer = CardPrinter();
  printer.BeginDoc();
  try {
    const gdi::Rect card{0, 0, Image.Width(), Image.Height()};
    graphics::TCanvas& page = printer.Canvas();
    page.SetCopyMode(gdi::SRCCOPY);
    page.CopyRect(card, Image.Canvas(), card);
  } catch (...) {
    // Nothing half-drawn reaches the paper.
    printer.Abort();
    throw;
  }
  printer.EndDoc();
}

void TForm1::BindDocumentHandlers() {
  Copy1.OnClick = [this](TObject* sender) { Copy1Click(sender); };
  Cut1.OnClick = [this](TObject* sender) { Cut1Click(sender); };
  Paste1.OnClick = [this](TObject* sender) { Paste1Click(sender); };
  Paste21.OnClick = [this](TObject* sender) { Paste21Click(sender); };
  Annul1.OnClick = [this](TObject* sender) { Annul1Click(sender); };
  Protected1.OnClick = [this](TObject* sender) { Protected1Click(sender); };
  Image.OnClick = [this](TObject* sender) { ImageClick(sender); };
  ScrollBox1.OnClick = [this](TObject* sender) { ScrollBox1Click(sender); };
  NewCard1.OnClick = [this](TObject* sender) { NewCard1Click(sender); };
  New1.OnClick = [this](TObject* sender) { New1Click(sender); };
  Open1.OnClick = [this](TObject* sender) { Open1Click(sender); };
  Save1.OnClick = [this](TObject* sender) { Save1Click(sender); };
  Saveas1.OnClick = [this](TObject* sender) { SaveAs1Click(sender); };
  ExportasOrvane1.OnClick = [this](TObject* sender) { ExportasOrvane1Click(sender); };
  Print1.OnClick = [this](TObject* sender) { Print1Click(sender); };
  BindOutsideFileHandlers();
}

}  // namespace pintora
