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

// Each returns whether it changed the control.
bool ApplyText(TControl& control, std::string_view text) {
  if (control.Text() == text) return false;
  control.SetText(std::string(text));
  return true;
}
// The same for a prefix followed by any text, compared in its two parts.
bool ApplyText(TControl& control, std::string_view prefix, const std::string& rest) {
  const std::string current = control.Text();
  const std::string_view shown = current;
  if (shown.size() == prefix.size() + rest.size() && shown.starts_with(prefix) &&
      shown.ends_with(rest)) {
    return false;
  }
  control.SetText(std::string(prefix) + rest);
  return true;
}
bool ApplyColor(TControl& control, TColor color) {
  if (control.Color() == color) return false;
  control.SetColor(color);
  return true;
}

}  // namespace

void TForm1::Timer2Timer(TObject*) {
  // A tick that changes nothing leaves everything as the next one would find it, so the timer
  // then rests until an input or a handler may have changed what it reads; the next tick comes
  // at its usual turn after that.
  if (!RefreshDisplays()) Timer2.Rest();
}

bool TForm1::RefreshDisplays() {
  bool changed = false;
  Globals.ObjectHeight = 2 * std::int32_t{h1.Position()};
  Globals.ObjectWidth = 2 * std::int32_t{w1.Position()};
  if (ie.Height() != Globals.ObjectHeight) {
    ie.SetHeight(Globals.ObjectHeight);
    changed = true;
  }
  if (ie.Width() != Globals.ObjectWidth) {
    ie.SetWidth(Globals.ObjectWidth);
    changed = true;
  }
  changed |= ApplyText(Label6, ShortText("Height:", Globals.ObjectHeight).view());
  changed |= ApplyText(Label7, ShortText("Width:", Globals.ObjectWidth).view());
  // The fields still show the previous tick's cursor: they are rewritten further down.
  changed |= ApplyText(Label3, "Left:", Edit2.Text());
  changed |= ApplyText(Label4, "Top:", Edit3.Text());

  Globals.FigureRadius = cc.Position();
  Globals.FigureCenterX = a.Position();
  Globals.FigureCenterY = b.Position();
  Globals.FigureTotal = std::int32_t{a.Position()} + std::int32_t{b.Position()};
  changed |= ApplyText(ED, ShortText("", Globals.FigureTotal).view());
  changed |= ApplyText(Edit4, ShortText("centerX", Globals.FigureCenterX).view());
  changed |= ApplyText(Edit5, ShortText("centerY", Globals.FigureCenterY).view());
  changed |= ApplyText(Edit6, ShortText("", Globals.FigureRadius).view());

  Globals.CursorRow = eT.Position();
  Globals.CursorCol = eL.Position();
  changed |= ApplyText(Edit2, ShortText("", Globals.CursorCol).view());
  changed |= ApplyText(Edit3, ShortText("", Globals.CursorRow).view());
  const int marker_left = Globals.CursorCol * 10 - 15;
  const int marker_top = Globals.CursorRow * 10 - 15;
  if (cur.Left() != marker_left) {
    cur.SetLeft(marker_left);
    changed = true;
  }
  if (cur.Top() != marker_top) {
    cur.SetTop(marker_top);
    changed = true;
  }

  // A metafile card has no canvas to read the colours from; the swatches then keep the last
  // colours they showed, and the tick reports nothing, since every error box would run the
  // timer again inside its own loop.
  const graphics::TGraphic* card = Image.Picture().Graphic();
  if (card != nullptr && card->Kind() != graphics::GraphicKind::kBitmap) return changed;
  graphics::TCanvas& canvas = Image.Canvas();
  changed |= ApplyColor(Panel3, canvas.Pen().Color());
  changed |= ApplyColor(Panel2, canvas.Brush().Color());
  return changed;
}

void TForm1::Edit2Change(TObject*) {
  ApplyText(Edit2, ShortText("", eL.Position()).view());
}

void TForm1::Edit3Change(TObject*) {
  ApplyText(Edit3, ShortText("", eT.Position()).view());
}

}  // namespace pintora
