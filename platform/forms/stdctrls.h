// The standard controls: panels, buttons, edit fields, labels and bevels.
#pragma once

#include <cstdint>
#include <string>

#include "forms/control.h"

namespace forms {

enum class TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
using enum TBevelCut;
enum class TBorderStyle : std::uint8_t { bsNone, bsSingle };
enum class TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };
using enum TEditCharCase;

// A panel: a raised box with an optional centred caption that holds other controls. Cover
// panels are plain panels laid over other controls.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  [[nodiscard]] TBevelCut BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(TBevelCut cut);
  [[nodiscard]] TBevelCut BevelInner() const { return bevel_inner_; }
  void SetBevelInner(TBevelCut cut);
  [[nodiscard]] int BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(int width);

 protected:
  void CaptionChanged() override;
  void ColorChanged() override;

 private:
  TBevelCut bevel_outer_ = bvRaised;
  TBevelCut bevel_inner_ = bvNone;
  int bevel_width_ = 1;
};

// A push button. The caption's "&" marks the access letter; a button with a modal result sets
// it on its form when clicked, which ends a modal form.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  [[nodiscard]] bool Default() const { return default_; }
  void SetDefault(bool value);
  [[nodiscard]] bool Cancel() const { return cancel_; }
  void SetCancel(bool value);
  [[nodiscard]] int ModalResult() const { return modal_result_; }
  void SetModalResult(int result) { modal_result_ = result; }
  void Click() override;

 protected:
  void CaptionChanged() override;
  [[nodiscard]] bool ClicksOnRelease() const override { return false; }

 private:
  bool default_ = false;
  bool cancel_ = false;
  int modal_result_ = 0;
};

// A button that could carry a glyph; this platform draws it as a plain button.
class TBitBtn : public TButton {
 public:
  using TButton::TButton;
};

// A one-line edit field. OnChange follows every change of the text, by typing or by the
// program.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  [[nodiscard]] std::string Caption() const override;
  [[nodiscard]] TEditCharCase CharCase() const { return char_case_; }
  void SetCharCase(TEditCharCase char_case);
  [[nodiscard]] TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle style);
  [[nodiscard]] bool ReadOnly() const;
  void SetReadOnly(bool read_only);
  [[nodiscard]] int MaxLength() const { return max_length_; }
  void SetMaxLength(int length);
  void SelectAll();

  TNotifyEvent OnChange;

 protected:
  void CaptionChanged() override;
  void ColorChanged() override;
  // A field's caption is its content, never its name.
  [[nodiscard]] bool NamedByCaption() const override { return false; }

 private:
  void TextEdited(const std::string& text);
  TEditCharCase char_case_ = ecNormal;
  TBorderStyle border_style_ = TBorderStyle::bsSingle;
  int max_length_ = 0;
  bool applying_ = false;
};

// A label: text painted in its parent. With AutoSize it takes the size of its text.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  [[nodiscard]] bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  [[nodiscard]] bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  // The control that the label's access letter gives the focus to; none by default. It must
  // outlive the label or be reset first. Screen readers take the label as the control's name,
  // and tell the two belong together.
  [[nodiscard]] TWinControl* FocusControl() const { return focus_control_; }
  void SetFocusControl(TWinControl* control);

 protected:
  void CaptionChanged() override;
  void FontChanged() override;
  void ColorChanged() override;

 private:
  void AdjustSize();
  void ShowText();
  bool auto_size_ = true;
  bool transparent_ = false;
  TWinControl* focus_control_ = nullptr;
};

enum class TBevelShape : std::uint8_t {
  bsBox,
  bsFrame,
  bsTopLine,
  bsBottomLine,
  bsLeftLine,
  bsRightLine,
  bsSpacer
};
enum class TBevelStyle : std::uint8_t { bsLowered, bsRaised };

// A bevel: a lowered or raised box or line, painted in its parent.
class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* owner);
  [[nodiscard]] TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape shape);
  [[nodiscard]] TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle style);

 private:
  TBevelShape shape_ = TBevelShape::bsBox;
  TBevelStyle style_ = TBevelStyle::bsLowered;
};

}  // namespace forms
