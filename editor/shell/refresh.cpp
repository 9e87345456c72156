// The periodic refresh: every 10 ms the editor globals follow the up-downs and the labels,
// fields, marker and swatches follow the globals. Each value is applied only when it differs, so
// a tick that finds nothing changed updates no widget and raises no change event.
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "form1.h"

namespace pintora {

using namespace forms;

namespace {

// A label or field text, a prefix followed by a decimal number (IntToStr's digits), built on the
// stack: a steady tick compares sixteen texts, a hundred times a second, and should neither
// allocate nor format through a string of its own for each.
class ShortText {
 public:
  ShortText(std::string_view prefix, std::int64_t value) {
    std::memcpy(chars_.data(), prefix.data(), prefix.size());
    size_ = std::to_chars(chars_.data() + prefix.size(), chars_.data() + chars_.size(), value).ptr -
            chars_.data();
  }
  [[nodiscard]] std::string_view view() const { return {chars_.data(), size_}; }

 private:
  // The longest prefix ("centerX", "Height:") and a signed 64-bit number.
  std::array<char, 32> chars_{};
  std::size_t size_ = 0;
};

void ApplyText(TControl& control, std::string_view text) {
  if (control.Text() != text) control.SetText(std::string(text));
}
// The same for a prefix followed by any text, compared in its two parts.
void ApplyText(TControl& control, std::string_view prefix, const std::string& rest) {
  const std::string current = control.Text();
  const std::string_view shown = current;
  if (shown.size() == prefix.size() + rest.size() && shown.starts_with(prefix) &&
      shown.ends_with(rest)) {
    return;
  }
  control.SetText(std::string(prefix) + rest);
}
void ApplyColor(TControl& control, TColor color) {
  if (control.Color() != color) control.SetColor(color);
}

}  // namespace

void TForm1::Timer2Timer(TObject*) {
  Globals.ObjectHeight = 2 * std::int32_t{h1.Position()};
  Globals.ObjectWidth = 2 * std::int32_t{w1.Position()};
  if (ie.Height() != Globals.ObjectHeight) ie.SetHeight(Globals.ObjectHeight);
  if (ie.Width() != Globals.ObjectWidth) ie.SetWidth(Globals.ObjectWidth);
  ApplyText(Label6, ShortText("Height:", Globals.ObjectHeight).view());
  ApplyText(Label7, ShortText("Width:", Globals.ObjectWidth).view());
  // The fields still show the previous tick's cursor: they are rewritten further down.
  ApplyText(Label3, "Left:", Edit2.Text());
  ApplyText(Label4, "Top:", Edit3.Text());

  Globals.FigureRadius = cc.Position();
  Globals.FigureCenterX = a.Position();
  Globals.FigureCenterY = b.Position();
  Globals.FigureTotal = std::int32_t{a.Position()} + std::int32_t{b.Position()};
  ApplyText(ED, ShortText("", Globals.FigureTotal).view());
  ApplyText(Edit4, ShortText("centerX", Globals.FigureCenterX).view());
  ApplyText(Edit5, ShortText("centerY", Globals.FigureCenterY).view());
  ApplyText(Edit6, ShortText("", Globals.FigureRadius).view());

  Globals.CursorRow = eT.Position();
  Globals.CursorCol = eL.Position();
  ApplyText(Edit2, ShortText("", Globals.CursorCol).view());
  ApplyText(Edit3, ShortText("", Globals.CursorRow).view());
  const int marker_left = Globals.CursorCol * 10 - 15;
  const int marker_top = Globals.CursorRow * 10 - 15;
  if (cur.Left() != marker_left) cur.SetLeft(marker_left);
  if (cur.Top() != marker_top) cur.SetTop(marker_top);

  // A metafile card has no canvas to read the colours from; the swatches then keep the last
  // colours they showed, and the tick reports nothing, since every error box would run the
  // timer again inside its own loop.
  const graphics::TGraphic* card = Image.Picture().Graphic();
  if (card != nullptr && card->Kind() != graphics::GraphicKind::kBitmap) return;
  graphics::TCanvas& canvas = Image.Canvas();
  ApplyColor(Panel3, canvas.Pen().Color());
  ApplyColor(Panel2, canvas.Brush().Color());
}

void TForm1::Edit2Change(TObject*) {
  ApplyText(Edit2, ShortText("", eL.Position()).view());
}

void TForm1::Edit3Change(TObject*) {
  ApplyText(Edit3, ShortText("", eT.Position()).view());
}

}  // namespace pintora
