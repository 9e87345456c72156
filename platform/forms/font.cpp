#include "forms/font.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <cmath>

namespace forms {

TFont& TFont::operator=(const TFont& other) {
  if (!(data_ == other.data_)) {
    data_ = other.data_;
    Changed();
  }
  return *this;
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

void TFont::SetName(std::string name) {
  if (data_.name == name) return;
  data_.name = std::move(name);
  Changed();
}

void TFont::SetHeight(int height) {
  if (data_.height == height) return;
  data_.height = height;
  Changed();
}

int TFont::Size() const {
  // Size = -Height * 72 / PixelsPerInch, rounded as the class library rounds (MulDiv).
  const double points = -data_.height * 72.0 / 96.0;
  return static_cast<int>(std::lround(points));
}

void TFont::SetSize(int points) {
  SetHeight(-static_cast<int>(std::lround(points * 96.0 / 72.0)));
}

void TFont::SetColor(TColor color) {
  if (data_.color == color) return;
  data_.color = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (data_.style == style) return;
  data_.style = style;
  Changed();
}

void TFont::SetCharset(std::uint8_t charset) {
  if (data_.charset == charset) return;
  data_.charset = charset;
  Changed();
}

namespace {

// The sizes of "MS Sans Serif" at 96 pixels per inch (8, 10, 12 and 14 points): the character
// height a negative Font.Height asks for, and the cell that size has.
struct BitmapFaceSize {
  int character;
  int cell;
};
constexpr BitmapFaceSize kMsSansSerifSizes[] = {{11, 13}, {13, 16}, {16, 20}, {19, 24}};
// The 18-point size, where the sizes known here end: from its character height (or cell) on,
// the substitute's metrics stand.
constexpr BitmapFaceSize kMsSansSerifBeyondKnown{23, 29};

}  // namespace

std::optional<int> DesignedCellHeight(const TFont& font) {
  if (QString::fromStdString(font.Name())
          .compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) != 0) {
    return std::nullopt;
  }
  const int height = font.Height() == 0 ? -13 : font.Height();
  const bool by_character = height < 0;
  const int wanted = by_character ? -height : height;
  auto measure = [by_character](const BitmapFaceSize& size) {
    return by_character ? size.character : size.cell;
  };
  if (wanted >= measure(kMsSansSerifBeyondKnown)) return std::nullopt;
  // A bitmap face is drawn at its largest size that fits the request, or at its smallest.
  const BitmapFaceSize* chosen = &kMsSansSerifSizes[0];
  for (const BitmapFaceSize& size : kMsSansSerifSizes) {
    if (measure(size) <= wanted) chosen = &size;
  }
  return chosen->cell;
}

void InstallFontSubstitutes() {
  QFont::insertSubstitutions("MS Sans Serif", QStringList() << "Liberation Sans"
                                                            << "DejaVu Sans");
  QFont::insertSubstitutions("Arial", QStringList() << "Liberation Sans"
                                                    << "DejaVu Sans");
  QFont::insertSubstitutions("Times New Roman", QStringList() << "Liberation Serif"
                                                              << "DejaVu Serif");
  QFont::insertSubstitutions("Courier New", QStringList() << "Liberation Mono"
                                                          << "DejaVu Sans Mono");
  // Faces that pictures name besides those: the older bitmap faces and the Symbol font, whose
  // letters are drawn as Greek from a font that has them.
  QFont::insertSubstitutions("MS Serif", QStringList() << "Liberation Serif"
                                                       << "DejaVu Serif");
  QFont::insertSubstitutions("Courier", QStringList() << "Liberation Mono"
                                                      << "DejaVu Sans Mono");
  QFont::insertSubstitutions("Symbol", QStringList() << "DejaVu Sans");
}

void SetFontHeight(QFont& font, int height) {
  if (height == 0) height = -13;
  if (height < 0) {
    font.setPixelSize(-height);
    return;
  }
  // A cell height: find the em size whose ascent plus descent comes to it.
  constexpr int kProbe = 100;
  QFont probe = font;
  probe.setPixelSize(kProbe);
  const int cell = QFontMetrics(probe).height();
  const int em = cell > 0 ? static_cast<int>(std::lround(double(height) * kProbe / cell)) : height;
  font.setPixelSize(std::max(1, em));
}

QFont ToQFont(const TFont& font) {
  QFont result(QString::fromStdString(font.Name()));
  result.setStyleHint(QFont::SansSerif);
  SetFontHeight(result, font.Height());
  const TFontStyles style = font.Style();
  result.setBold(style.Contains(fsBold));
  result.setItalic(style.Contains(fsItalic));
  result.setUnderline(style.Contains(fsUnderline));
  result.setStrikeOut(style.Contains(fsStrikeOut));
  return result;
}

}  // namespace forms
