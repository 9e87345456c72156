// TFont: a font given by name and by Font.Height, as the class library describes fonts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "forms/types.h"

class QFont;

namespace forms {

enum class TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using enum TFontStyle;

class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(TFontStyle style) : bits_(static_cast<std::uint8_t>(style)) {}
  [[nodiscard]] constexpr bool Contains(TFontStyle style) const {
    return (bits_ & static_cast<std::uint8_t>(style)) != 0;
  }
  friend constexpr TFontStyles operator|(TFontStyles a, TFontStyles b) {
    TFontStyles r;
    r.bits_ = a.bits_ | b.bits_;
    return r;
  }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  std::uint8_t bits_ = 0;
};
constexpr TFontStyles operator|(TFontStyle a, TFontStyle b) {
  return TFontStyles(a) | TFontStyles(b);
}

inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t SYMBOL_CHARSET = 2;
inline constexpr std::uint8_t SHIFTJIS_CHARSET = 128;
inline constexpr std::uint8_t GB2312_CHARSET = 134;
inline constexpr std::uint8_t CHINESEBIG5_CHARSET = 136;

// Height follows the class library: negative is the character height in pixels (the em size),
// positive the cell height (ascent plus descent), 0 the default size.
class TFont {
 public:
  TFont() = default;
  TFont(const TFont& other) : data_(other.data_) {}
  TFont& operator=(const TFont& other);

  [[nodiscard]] const std::string& Name() const { return data_.name; }
  void SetName(std::string name);
  [[nodiscard]] int Height() const { return data_.height; }
  void SetHeight(int height);
  // The point size at 96 pixels per inch; setting it sets a negative Height.
  [[nodiscard]] int Size() const;
  void SetSize(int points);
  [[nodiscard]] TColor Color() const { return data_.color; }
  void SetColor(TColor color);
  [[nodiscard]] TFontStyles Style() const { return data_.style; }
  void SetStyle(TFontStyles style);
  [[nodiscard]] std::uint8_t Charset() const { return data_.charset; }
  void SetCharset(std::uint8_t charset);

  // Copies every property; raises OnChange once.
  void Assign(const TFont& other) { *this = other; }
  [[nodiscard]] bool SameAs(const TFont& other) const { return data_ == other.data_; }

  // Raised after any property changed; the owning control re-applies the font.
  std::function<void()> OnChange;

 private:
  struct Data {
    std::string name = "MS Sans Serif";
    int height = -11;
    TColor color = clWindowText;
    TFontStyles style;
    std::uint8_t charset = DEFAULT_CHARSET;
    friend bool operator==(const Data&, const Data&) = default;
  };
  void Changed();
  Data data_;
};

// The toolkit font for a TFont, with substitutes for fonts the desktop lacks.
[[nodiscard]] QFont ToQFont(const TFont& font);
// Sizes a toolkit font by the class library's height: negative, the character (em) height in
// pixels; positive, the cell height (ascent plus descent); 0, 13 pixels.
void SetFontHeight(QFont& font, int height);
// The cell height (ascent plus descent) of the font as its named face has it, where that face
// is one this platform stands in for with a substitute of other metrics: "MS Sans Serif", a
// bitmap face of fixed sizes. Nothing for other faces, whose substitutes keep their metrics.
[[nodiscard]] std::optional<int> DesignedCellHeight(const TFont& font);
// Registers the substitutes ("MS Sans Serif" and "Arial" become metric-compatible free sans
// fonts). Called once by TApplication::Initialize.
void InstallFontSubstitutes();

}  // namespace forms
