// The main window as a whole: its own properties, the order in which the areas are built, and
// the embedded pictures.
#include <QColor>
#include <QImage>

#include <memory>

#include "assets/assets.h"
#include "form1.h"
#include "graphics/errors.h"
#include "layout_support.h"
#include "palette_table.h"

namespace pintora {

using namespace forms;

graphics::TBitmap EmbeddedBitmap(std::string_view name) {
  graphics::TBitmap bitmap;
  bitmap.LoadFromStream(assets::AssetBytes(name));
  return bitmap;
}

namespace {

// The window icon from its bitmap form, whose fuchsia pixels are the see-through ones.
QImage WindowIcon() {
  const auto bytes = assets::AssetBytes(assets::kWindowIconBitmap);
  QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP")
                     .convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(255, 0, 255);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((row[x] & 0xFFFFFFu) == (key & 0xFFFFFFu)) row[x] = 0;
    }
  }
  return image;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  LayoutWindow();
  LayoutMenu();
  LayoutToolbar();
  LayoutPenBar();
  LayoutPalette();
  LayoutObjectEditor();
  LayoutBrushBar();
  LayoutDrawingArea();
  LayoutComponents();
  LoadPictures();
  NameForScreenReaders();
  BindShellHandlers();
  BindDrawingHandlers();
  BindDocumentHandlers();
  BindPlacementHandlers();
  BindPenBrushHandlers();
  BindFigureHandlers();
  BindObjectEditorHandlers();
  BindEffectHandlers();

  DocumentPath.clear();
  // The card has no picture yet: asking for its canvas gives it a white bitmap of the control's
  // design size.
  Image.Canvas().MoveTo(0, 0);
}

TForm1::~TForm1() = default;

void TForm1::LayoutWindow() {
  SetName("Form1");
  SetCaption("Vellmoor Orvane Editor 02");
  SetPosition(poScreenCenter);
  SetBorderStyle(bsSizeable);
  SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-11);
  Font().SetColor(clWindowText);
  SetClientWidth(659);
  SetClientHeight(451);
  SetIcon(WindowIcon());
}

void TForm1::LoadPictures() {
  for (const PaletteRow& row : kPaletteRows) {
    ImageNumbered(row.source)
        .Picture()
        .SetGraphic(std::make_unique<graphics::TBitmap>(
            EmbeddedBitmap(assets::kPalettePictures.at(row.source - 1))));
  }
  // The marker is drawn see-through where its bitmap shows the key colour of its bottom-left
  // pixel.
  cur.Picture().SetGraphic(
      std::make_unique<graphics::TBitmap>(EmbeddedBitmap(assets::kMarkerBitmap)));
  cur.SetTransparent(true);
}

}  // namespace pintora
