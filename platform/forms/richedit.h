// TRichEdit: a multi-line text box. Its Lines are the box's lines in order; as one text each
// line ends with CR LF.
#pragma once

#include <cstdint>
#include <string>

#include "forms/control.h"

namespace forms {

class TextBox;

enum class TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
using enum TScrollStyle;

class TRichEdit;

// The lines of a text box, as a list of strings.
class TRichEditLines {
 public:
  explicit TRichEditLines(TRichEdit& owner) : owner_(owner) {}
  [[nodiscard]] int Count() const;
  [[nodiscard]] std::string operator[](int index) const;
  // Every line followed by CR LF; an empty box gives an empty text.
  [[nodiscard]] std::string Text() const;
  // Replaces the content; CR LF, CR and LF all end a line.
  void SetText(const std::string& text);
  void Add(const std::string& line);
  void Clear();

 private:
  TRichEdit& owner_;
};

class TRichEdit : public TWinControl {
 public:
  explicit TRichEdit(TComponent* owner);

  [[nodiscard]] TRichEditLines& Lines() { return lines_; }
  [[nodiscard]] std::string Caption() const override;
  [[nodiscard]] bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  [[nodiscard]] bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool word_wrap);
  [[nodiscard]] TScrollStyle ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(TScrollStyle style);
  // The most characters the user can put into the box by typing, pasting or dropping; text set
  // by the program is not limited. 0, the default, is the platform's limit of 64K characters.
  static constexpr int kDefaultTextLimit = 65536;
  [[nodiscard]] int MaxLength() const { return max_length_; }
  void SetMaxLength(int max_length) { max_length_ = max_length < 0 ? 0 : max_length; }
  [[nodiscard]] int TextLimit() const { return max_length_ > 0 ? max_length_ : kDefaultTextLimit; }
  // Whether Tab is typed into the box; otherwise it moves the focus and never reaches the box.
  [[nodiscard]] bool WantTabs() const { return want_tabs_; }
  void SetWantTabs(bool want_tabs);

  TNotifyEvent OnChange;

  [[nodiscard]] TextBox* Editor() const;
  // Puts keys typed in a run that the box has not taken in yet into its text (see richedit.cpp).
  void FlushTyped() const;

 protected:
  void CaptionChanged() override;
  // The box's caption is its text, never its name.
  [[nodiscard]] bool NamedByCaption() const override { return false; }
  void ColorChanged() override;
  [[nodiscard]] bool WantsTab() const override { return want_tabs_; }

 private:
  TRichEditLines lines_{*this};
  bool read_only_ = false;
  bool word_wrap_ = true;
  bool want_tabs_ = false;
  int max_length_ = 0;
  TScrollStyle scroll_bars_ = ssNone;
};

}  // namespace forms
