// TControl, the base of everything with a place on screen, and TWinControl, the windowed controls
// that hold other controls, lay out their aligned children and take the keyboard focus.
#pragma once

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/component.h"
#include "forms/font.h"
#include "forms/types.h"

class QKeyEvent;
class QInputMethodEvent;

namespace forms {

class TControl;
class TWinControl;
class TForm;

// The link from a toolkit widget back to the control it shows. Every widget of a control derives
// from it (see Bridged below).
class ControlBridge {
 public:
  virtual ~ControlBridge() = default;
  TControl* control = nullptr;
};

class TControl : public TComponent {
 public:
  ~TControl() override;

  [[nodiscard]] int Left() const { return left_; }
  [[nodiscard]] int Top() const { return top_; }
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
  virtual void SetBounds(int left, int top, int width, int height);
  [[nodiscard]] virtual int ClientWidth() const { return width_; }
  [[nodiscard]] virtual int ClientHeight() const { return height_; }

  // The control's own flag; it shows on screen only while every parent shows too.
  [[nodiscard]] bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Whether the control and every parent up to the window are visible.
  [[nodiscard]] bool Showing() const;
  [[nodiscard]] bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  [[nodiscard]] TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);
  [[nodiscard]] TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  // Caption and Text are one property: the caption of buttons, labels and panels, the text of
  // edit fields.
  [[nodiscard]] virtual std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  [[nodiscard]] std::string Text() const { return Caption(); }
  void SetText(const std::string& text) { SetCaption(text); }

  // What screen readers call the control where neither its caption nor a label tied to it
  // (TLabel::FocusControl) says what it is: a button that shows only a glyph, a picture, an
  // up-down, a field without a label. It takes the place of the caption.
  [[nodiscard]] const std::string& AccessibleName() const { return accessible_name_; }
  void SetAccessibleName(const std::string& name);
  // What screen readers add about the control, beyond its name.
  [[nodiscard]] const std::string& AccessibleDescription() const { return accessible_description_; }
  void SetAccessibleDescription(const std::string& description);

  [[nodiscard]] TColor Color() const { return color_; }
  void SetColor(TColor color);
  [[nodiscard]] TFont& Font() { return font_; }
  [[nodiscard]] const TFont& Font() const { return font_; }
  [[nodiscard]] bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool parent_font);

  // The form this control lies on, or nullptr.
  [[nodiscard]] TForm* ParentForm() const;
  // Controls are windowed (TWinControl) or graphic (labels, pictures, bevels, speed buttons).
  [[nodiscard]] virtual bool IsWindowed() const { return false; }
  // Brings the control in front of its siblings of the same kind.
  void BringToFront();
  void SendToBack();

  // Raises OnClick through the handler wrapper, as a click by the user does.
  virtual void Click();

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  [[nodiscard]] QWidget* Widget() const { return widget_; }

  // Called by the widget bridge; not for program code.
  void HandleMousePress(QMouseEvent& event);
  void HandleMouseMove(QMouseEvent& event);
  void HandleMouseRelease(QMouseEvent& event);
  // Releases a mouse capture held by any control (the standard error box does this).
  static void CancelMouseCapture();

 protected:
  // `widget` must derive from ControlBridge; the control owns it.
  TControl(TComponent* owner, QWidget* widget);

  // The handlers of the mouse, each raising its event; a subclass may filter.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Whether a left press and release over the control is a click (not for buttons: their
  // widget reports clicks itself).
  [[nodiscard]] virtual bool ClicksOnRelease() const { return true; }

  // Hooks for subclasses: the caption, colour or font changed and must reach the widget.
  virtual void CaptionChanged();
  // Whether screen readers name the control by its caption when it has no name of its own; not
  // a field, whose caption is its content.
  [[nodiscard]] virtual bool NamedByCaption() const { return true; }
  // Gives the widget the name screen readers see: the accessible name, else the caption where
  // it names the control, else none (a label tied to the control names it then).
  virtual void ApplyAccessibleName();
  virtual void ColorChanged();
  virtual void FontChanged();
  // Sets the caption without applying it, for widgets that changed their text themselves.
  void StoreCaption(std::string caption) { caption_ = std::move(caption); }
  // Moves the widget without asking the parent to realign (used by the layout itself).
  void ApplyBounds(int left, int top, int width, int height);
  virtual void BoundsChanged(bool size_changed);
  void ApplyVisibility();
  void ParentFontChanged(const TFont& font);

  // The default colour of the control kind; the widget keeps the desktop palette for it.
  TColor default_color_ = clBtnFace;

 private:
  friend class TWinControl;
  QPointer<QWidget> widget_;
  TWinControl* parent_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  bool parent_font_ = true;
  bool applying_parent_font_ = false;
  bool capture_cancelled_ = false;
  bool pressed_inside_ = false;
  TAlign align_ = alNone;
  std::string caption_;
  std::string accessible_name_;
  std::string accessible_description_;
  TColor color_ = clBtnFace;
  TFont font_;
};

// A windowed control: it can hold children, lays out the aligned ones, takes the focus and sees
// keys.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  [[nodiscard]] bool IsWindowed() const override { return true; }
  [[nodiscard]] const std::vector<TControl*>& Controls() const { return controls_; }
  [[nodiscard]] int ControlCount() const { return static_cast<int>(controls_.size()); }

  // The widget children live in; the client area's size is ClientWidth x ClientHeight.
  [[nodiscard]] virtual QWidget* ClientWidget() const { return Widget(); }

  void SetFocus();
  [[nodiscard]] bool Focused() const;
  [[nodiscard]] bool CanFocus() const;
  // The place in the parent's tab list; setting it moves the control there and renumbers the
  // others.
  [[nodiscard]] int TabOrder() const;
  void SetTabOrder(int order);
  [[nodiscard]] bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool tab_stop);

  // Lays out the aligned children: in creation order, top bars first, then bottom, left and
  // right bars, and the client control takes what remains.
  void Realign();

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;

  // Called by the widget bridge for every key before the widget sees it; returns whether the
  // key was swallowed.
  bool HandleKeyDown(QKeyEvent& event);
  bool HandleKeyUp(QKeyEvent& event);
  // Committed input-method text, which is a key-down for the key handlers.
  bool HandleInputMethodCommit(const QInputMethodEvent& event);

 protected:
  TWinControl(TComponent* owner, QWidget* widget);
  void BoundsChanged(bool size_changed) override;
  void FontChanged() override;
  // Whether the control sees Tab itself; most controls leave it to move the focus.
  [[nodiscard]] virtual bool WantsTab() const { return false; }

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void Restack();
  void RebuildTabChain();
  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tab_list_;
  bool aligning_ = false;
  bool tab_stop_ = true;
};

// Graphic controls paint into their parent, below the windowed children.
class TGraphicControl : public TControl {
 protected:
  using TControl::TControl;
};

// A toolkit widget that reports its mouse and key input to its control. Mouse input belongs to
// the control under the pointer alone: the event is kept here, so that the toolkit does not pass
// it on to the parents (a click on an inner panel is no click on the panel around it).
template <class Base>
class Bridged : public Base, public ControlBridge {
 public:
  using Base::Base;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    Base::mousePressEvent(event);
    if (control) control->HandleMousePress(*event);
    event->accept();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    Base::mouseMoveEvent(event);
    if (control) control->HandleMouseMove(*event);
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Base::mouseReleaseEvent(event);
    if (control) control->HandleMouseRelease(*event);
    event->accept();
  }
  bool event(QEvent* event) override;
};

// Key events reach OnKeyDown before the widget handles them (Tab included, which the widget
// would otherwise turn into a focus move before any key handler ran).
bool DeliverKeyToControl(ControlBridge& bridge, QEvent* event);

template <class Base>
bool Bridged<Base>::event(QEvent* event) {
  if (DeliverKeyToControl(*this, event)) return true;
  return Base::event(event);
}

}  // namespace forms
