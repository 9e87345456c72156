/*
 * Runs the colour chooser for a component. Execute packs the current colour and the custom colours
 * into a request, the modal host either declines it or runs Qt's dialog, and the component changes
 * only when an answer comes back. Colours are converted from TColor to QColor on the way in and
 * back again on the way out.
 */
#include "forms/dialogs_color.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>

#include "forms/application.h"
#include "forms/dialogs_file.h"
#include "forms/modal.h"
#include "forms/window_hints.h"

namespace forms {
namespace {

// Red sits in the lowest byte and blue in the third: 0x00FF8000 gives red 0, green 128, blue 255.
// Bits above the third byte are ignored.
[[nodiscard]] QColor ToQColor(TColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

[[nodiscard]] TColor FromQColor(const QColor& color) {
  return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

}  // namespace

TColorDialog::TColorDialog(TComponent* owner) : TComponent(owner) {
  custom_colors_.fill(clWhite);
}

bool TColorDialog::Execute() {
  const std::optional<ColorDialogAnswer> answer =
      Application->Modal().ExecuteColor(ColorDialogRequest{color_, custom_colors_});
  if (!answer) return false;
  // Clears everything above the three colour bytes, so Color holds plain red, green and blue after
  // an OK.
  color_ = answer->color & 0x00FFFFFF;
  custom_colors_ = answer->custom_colors;
  return true;
}

std::optional<ColorDialogAnswer> ModalHost::ExecuteColor(const ColorDialogRequest& request) {
  // Execute treats the empty answer as Cancel, so nothing waits for a user here.
  if (!PlatformShowsDialogs()) return std::nullopt;
  return RunQtColorDialog(request);
}

std::optional<ColorDialogAnswer> RunQtColorDialog(const ColorDialogRequest& request) {
  // Qt keeps one set of custom colours for all its colour dialogs; each run loads the
  // component's own set into it and reads it back on OK.
  for (int i = 0; i < kCustomColorCount; ++i) {
    QColorDialog::setCustomColor(i, ToQColor(request.custom_colors[std::size_t(i)]));
  }
  QColorDialog dialog(ToQColor(request.color), ModalOwnerWindow());
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowTitle(QStringLiteral("Farbe"));
  FrameAsDialog(dialog, DialogFrame::kFixed);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  ColorDialogAnswer answer;
  answer.color = FromQColor(dialog.selectedColor());
  for (int i = 0; i < kCustomColorCount; ++i) {
    answer.custom_colors[std::size_t(i)] = FromQColor(QColorDialog::customColor(i));
  }
  return answer;
}

}  // namespace forms
