/*
 * Ties each control to a toolkit widget: the control keeps position, visibility, font, color and
 * parent itself and pushes every change to the widget. Parents hold an ordered child list that
 * drives stacking and alignment, and a separate list for the tab order; a control enters and
 * leaves both through SetParent. Toolkit mouse and key events arrive through the Handle methods,
 * which translate them and call the program's handlers. One global pointer remembers the control
 * pressed with the left button, so that an interrupted press can be cancelled from anywhere.
 */
#include "forms/control.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

#include "forms/accessible.h"
#include "forms/form.h"
#include "forms/handler.h"
#include "forms/idle.h"
#include "forms/keys.h"

namespace forms {

namespace {

// The control that holds the mouse since a left press, until the release.
TControl* g_capture = nullptr;

// The buttons are those still down at the time of the event, so on a release the button just let
// go is not among them.
TShiftState ShiftOfMouse(const QMouseEvent& event) {
  TShiftState shift;
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (mods & Qt::ShiftModifier) shift |= ssShift;
  if (mods & Qt::ControlModifier) shift |= ssCtrl;
  if (mods & Qt::AltModifier) shift |= ssAlt;
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

// For buttons beyond these three it returns false and leaves the output unset, so callers must
// test the result before using it.
bool ButtonOf(const QMouseEvent& event, TMouseButton& button) {
  switch (event.button()) {
    case Qt::LeftButton:
      button = mbLeft;
      return true;
    case Qt::RightButton:
      button = mbRight;
      return true;
    case Qt::MiddleButton:
      button = mbMiddle;
      return true;
    default:
      return false;
  }
}

// Any bit in the top byte marks a color that stands for a palette entry instead of giving red,
// green and blue itself.
bool IsSystemColor(TColor color) {
  return (color & 0xFF000000u) != 0;
}

// Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ToQColor(TColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace

// Takes over the widget, which must not be null and is deleted by the destructor. It stays hidden
// until a parent is set, since a parentless widget would show as a window of its own.
TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget) {
  InstallAccessibleFactory();
  if (auto* bridge = dynamic_cast<ControlBridge*>(widget)) bridge->control = this;
  widget->hide();
  // A font change made directly on this control ends its following of the parent's font; one that
  // ParentFontChanged makes does not.
  font_.OnChange = [this] {
    if (!applying_parent_font_) parent_font_ = false;
    FontChanged();
  };
  // The widget shows the default font from the start, not the toolkit's own.
  TControl::FontChanged();
}

// Undoes the links from outside before the widget goes. The active control is cleared while the
// parent chain still leads to the form, and the bridge is emptied before the delete so that events
// sent during it find no control.
TControl::~TControl() {
  if (g_capture == this) g_capture = nullptr;
  if (TForm* form = ParentForm(); form != nullptr && form->ActiveControl() == this) {
    form->SetActiveControl(nullptr);
  }
  if (parent_ != nullptr) parent_->RemoveControl(this);
  WakeIdleTasks();
  if (auto* bridge = dynamic_cast<ControlBridge*>(widget_.data())) bridge->control = nullptr;
  delete widget_.data();
}

// For an aligned control the parent has the last word. An alTop control given 5, 5, 80, 20 in an
// otherwise empty parent with a client width of 300 ends at 0, 0, 300, 20: only its height counts.
void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  ApplyBounds(left, top, width, height);
  if (parent_ != nullptr && align_ != alNone) parent_->Realign();
}

// Sets the bounds without asking the parent to realign, which is why Realign can place children
// through it. Negative sizes become zero.
void TControl::ApplyBounds(int left, int top, int width, int height) {
  const bool size_changed = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // A scroll box follows the extent of its children after the handler.
  WakeIdleTasks();
  BoundsChanged(size_changed);
}

void TControl::BoundsChanged(bool) {
  if (widget_) widget_->setGeometry(left_, top_, width_, height_);
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  WakeIdleTasks();
  ApplyVisibility();
  // Realign skips invisible controls, so the siblings take over the space or give it back.
  if (parent_ != nullptr && align_ != alNone) parent_->Realign();
}

// Without a parent the widget stays hidden, and SetParent calls this again once there is one.
void TControl::ApplyVisibility() {
  if (!widget_ || parent_ == nullptr) return;
  widget_->setVisible(visible_);
}

// Every control up the chain must be marked visible, and the topmost widget must really be on the
// screen; a control under a hidden window is therefore not showing.
bool TControl::Showing() const {
  for (const TControl* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
    if (c->parent_ == nullptr) return c->widget_ && c->widget_->isVisible();
  }
  return false;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (widget_) widget_->setEnabled(enabled);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  WakeIdleTasks();
  // Leaves the old parent first, so that its lists never keep a control that has moved on.
  if (parent_ != nullptr) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_ == nullptr) {
    if (widget_) {
      widget_->hide();
      widget_->setParent(nullptr);
    }
    return;
  }
  widget_->setParent(parent_->ClientWidget());
  // The stored bounds are set before the insertion, because InsertControl may realign and replace
  // them. The widget must already be inside the new parent there, as raising and tab order work
  // among widgets of one window.
  widget_->setGeometry(left_, top_, width_, height_);
  parent_->InsertControl(this);
  if (parent_font_) ParentFontChanged(parent_->Font());
  // The toolkit hides a widget when its parent changes, so it has to be shown again.
  ApplyVisibility();
}

void TControl::SetAlign(TAlign align) {
  if (align_ == align) return;
  align_ = align;
  WakeIdleTasks();
  // Needed for a change to alNone as well: this control then keeps its bounds while the others
  // fill the space it claimed.
  if (parent_ != nullptr) parent_->Realign();
}

void TControl::SetCaption(const std::string& caption) {
  if (Caption() == caption) return;
  caption_ = caption;
  CaptionChanged();
}

void TControl::CaptionChanged() {
  if (NamedByCaption()) ApplyAccessibleName();
}

void TControl::SetAccessibleName(const std::string& name) {
  if (accessible_name_ == name) return;
  accessible_name_ = name;
  ApplyAccessibleName();
}

// A name set explicitly wins over the caption, and clearing it brings the caption back where
// NamedByCaption allows. The widget is touched only on a real difference, since setting the name
// notifies assistive programs.
void TControl::ApplyAccessibleName() {
  if (!widget_) return;
  const std::string name = !accessible_name_.empty() ? accessible_name_
                           : NamedByCaption()        ? StripAccessMarks(caption_)
                                                     : std::string();
  const QString shown = QString::fromStdString(name);
  if (widget_->accessibleName() != shown) widget_->setAccessibleName(shown);
}

void TControl::SetAccessibleDescription(const std::string& description) {
  if (accessible_description_ == description) return;
  accessible_description_ = description;
  if (widget_) widget_->setAccessibleDescription(QString::fromStdString(description));
}

void TControl::SetColor(TColor color) {
  if (color_ == color) return;
  color_ = color;
  ColorChanged();
}

void TControl::ColorChanged() {
  if (!widget_) return;
  QPalette palette = widget_->palette();
  // A system color takes the application palette's brush for the widget's background role; which
  // system color it is makes no difference here.
  if (IsSystemColor(color_)) {
    palette.setBrush(widget_->backgroundRole(), QPalette().brush(widget_->backgroundRole()));
  } else {
    palette.setColor(widget_->backgroundRole(), ToQColor(color_));
  }
  widget_->setPalette(palette);
  // A control left at its default system color does not fill its background, so what lies behind
  // it can show through.
  widget_->setAutoFillBackground(!IsSystemColor(color_) || color_ != default_color_);
}

void TControl::FontChanged() {
  if (!widget_) return;
  widget_->setFont(ToQFont(font_));
  // Starts from the widget's current palette so that the background set by ColorChanged survives.
  // The text color goes into three roles because labels, edit fields and buttons each draw with a
  // different one.
  QPalette palette = widget_->palette();
  const TColor color = font_.Color();
  const QColor text =
      IsSystemColor(color) ? QPalette().color(QPalette::WindowText) : ToQColor(color);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, text);
  }
  widget_->setPalette(palette);
}

// Switching this on takes the parent's font at once; switching it off keeps the present font.
void TControl::SetParentFont(bool parent_font) {
  parent_font_ = parent_font;
  if (parent_font_ && parent_ != nullptr) ParentFontChanged(parent_->Font());
}

void TControl::ParentFontChanged(const TFont& font) {
  if (!parent_font_) return;
  // Tells the OnChange handler set in the constructor that this change comes from the parent;
  // without it the first inherited font would end the inheritance.
  applying_parent_font_ = true;
  font_.Assign(font);
  applying_parent_font_ = false;
}

// Climbs to the topmost control, the control itself if it has no parent. Null when that one is not
// a form.
TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_ != nullptr) c = c->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

// The end of the list is the front. The list is also the order in which Realign places controls of
// equal alignment, so moving a control here affects the layout at the next realignment.
void TControl::BringToFront() {
  if (parent_ == nullptr) return;
  auto& list = parent_->controls_;
  std::erase(list, this);
  list.push_back(this);
  parent_->Restack();
}

void TControl::SendToBack() {
  if (parent_ == nullptr) return;
  auto& list = parent_->controls_;
  std::erase(list, this);
  list.insert(list.begin(), this);
  parent_->Restack();
}

void TControl::Click() {
  Fire(OnClick, this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Fire(OnMouseDown, this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
  Fire(OnMouseMove, this, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  Fire(OnMouseUp, this, button, shift, x, y);
}

void TControl::HandleMousePress(QMouseEvent& event) {
  TMouseButton button;
  if (!ButtonOf(event, button) || !enabled_) return;
  capture_cancelled_ = false;
  if (button == mbLeft) {
    // Recorded before the handler runs, so that CancelMouseCapture, called while the handler is
    // running, finds this control.
    g_capture = this;
    pressed_inside_ = true;
  }
  const QPoint p = event.position().toPoint();
  // The toolkit sends the second press of a double click as this event instead of a press, so it
  // is handled as a press with ssDouble added.
  if (event.type() == QEvent::MouseButtonDblClick) {
    MouseDown(button, ShiftOfMouse(event) | ssDouble, p.x(), p.y());
  } else {
    MouseDown(button, ShiftOfMouse(event), p.x(), p.y());
  }
}

void TControl::HandleMouseMove(QMouseEvent& event) {
  // A cancelled capture keeps only the release of its press from the control; once the button
  // is up (the error box may have taken the release) nothing of it is left.
  if (capture_cancelled_ && !(event.buttons() & Qt::LeftButton)) capture_cancelled_ = false;
  if (!enabled_) return;
  const QPoint p = event.position().toPoint();
  MouseMove(ShiftOfMouse(event), p.x(), p.y());
}

void TControl::HandleMouseRelease(QMouseEvent& event) {
  TMouseButton button;
  if (!ButtonOf(event, button)) return;
  if (capture_cancelled_) {
    // The capture was cancelled by an error box: the release no longer belongs to this control.
    if (button == mbLeft) capture_cancelled_ = false;
    // Releases of the other buttons are dropped too while the left one is still awaited.
    return;
  }
  if (!enabled_) return;
  const QPoint p = event.position().toPoint();
  // The toolkit reports the release to the pressed widget even when the pointer has left it. The
  // far edges are outside: a width of 75 covers 0 to 74.
  const bool inside = p.x() >= 0 && p.y() >= 0 && p.x() < width_ && p.y() < height_;
  if (button == mbLeft) {
    // The capture ends before Click, so a cancellation during the click handler finds nothing to
    // cancel and the next release is not swallowed. The click comes before the mouse-up handler.
    if (g_capture == this) g_capture = nullptr;
    if (pressed_inside_ && inside && ClicksOnRelease()) Click();
    pressed_inside_ = false;
  }
  MouseUp(button, ShiftOfMouse(event), p.x(), p.y());
}

// Acts on whichever control holds the capture. A grab by the toolkit is released even when no
// control holds one; the marked control then ignores the release still to come.
void TControl::CancelMouseCapture() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  if (g_capture == nullptr) return;
  g_capture->capture_cancelled_ = true;
  g_capture->pressed_inside_ = false;
  g_capture = nullptr;
}

// --- TWinControl ---------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner, widget) {
  // Controls start as tab stops; this is the same policy that SetTabStop sets for true.
  widget->setFocusPolicy(Qt::StrongFocus);
}

// Children that outlive this control must not call RemoveControl on it from their own destructors.
TWinControl::~TWinControl() {
  for (TControl* child : controls_) child->parent_ = nullptr;
}

// A new control goes to the end of both lists, in front and last in the tab order. Restacking
// follows because a graphic control's new widget would otherwise lie above the windowed ones.
void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    tab_list_.push_back(win);
    RebuildTabChain();
  }
  Restack();
  if (control->Align() != alNone) Realign();
}

// Erases before realigning, so the layout no longer touches a control that is being destroyed. For
// a graphic control the tab list simply has no match.
void TWinControl::RemoveControl(TControl* control) {
  std::erase(controls_, control);
  std::erase(tab_list_, control);
  if (control->Align() != alNone) Realign();
}

// Each raise puts a widget on top of all its siblings, so the last one raised is in front. A list
// of edit, label A, label B is raised as label A, label B, edit.
void TWinControl::Restack() {
  // Graphic controls first, each in front of the earlier ones; windowed controls above them all.
  for (bool windowed : {false, true}) {
    for (TControl* c : controls_) {
      if (c->IsWindowed() == windowed && c->Widget()) c->Widget()->raise();
    }
  }
}

// The place among the windowed siblings, counted from 0, or -1 without a parent.
int TWinControl::TabOrder() const {
  if (Parent() == nullptr) return -1;
  const auto& list = Parent()->tab_list_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  TWinControl* parent = Parent();
  if (parent == nullptr) return;
  auto& list = parent->tab_list_;
  std::erase(list, this);
  // The control is already out of the list, so places count the others only. With four siblings in
  // all, an order of 9 becomes 3, the last place; a negative one becomes 0.
  const auto place = static_cast<std::size_t>(std::clamp(order, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), this);
  parent->RebuildTabChain();
}

void TWinControl::SetTabStop(bool tab_stop) {
  tab_stop_ = tab_stop;
  // Off the tab chain a control can still take the focus by a click.
  if (Widget()) Widget()->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TWinControl::RebuildTabChain() {
  const std::vector<TWinControl*>& ordered = tab_list_;
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    // Each call places the second widget right after the first, so the pairs must be linked from
    // front to back.
    QWidget::setTabOrder(ordered[i - 1]->Widget(), ordered[i]->Widget());
  }
}

void TWinControl::SetFocus() {
  if (Widget()) Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  return Widget() && Widget()->hasFocus();
}

// Judges by the controls' own flags up the chain and not by the widgets, so the answer does not
// depend on the window being on the screen.
bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c != nullptr; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  return true;
}

void TWinControl::BoundsChanged(bool size_changed) {
  TControl::BoundsChanged(size_changed);
  // Child positions are relative to this control, so a mere move leaves the layout as it is.
  if (size_changed) Realign();
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  // A child with a font of its own ignores this; a windowed child that accepts it passes it on to
  // its children in the same way.
  for (TControl* child : controls_) child->ParentFontChanged(Font());
}

// Each aligned child takes a strip off the remaining rectangle. In 400 by 300, a top child 30
// high, a bottom one 20 high and a left one 100 wide leave the client child 300 by 250 at 100, 30.
// Top and bottom go before left and right, so they span the full width.
void TWinControl::Realign() {
  // Handlers run by a child's new bounds may lead back here; such a nested call is dropped, since
  // the outer one is still placing children.
  if (aligning_) return;
  aligning_ = true;
  int left = 0;
  int top = 0;
  int right = ClientWidth();
  int bottom = ClientHeight();
  for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->Align() != kind || !c->Visible()) continue;
      // Strips larger than the space left can make the edges cross; the remaining size then counts
      // as zero.
      const int width = std::max(0, right - left);
      const int height = std::max(0, bottom - top);
      switch (kind) {
        case alTop:
          c->ApplyBounds(left, top, width, c->Height());
          top += c->Height();
          break;
        case alBottom:
          c->ApplyBounds(left, bottom - c->Height(), width, c->Height());
          bottom -= c->Height();
          break;
        case alLeft:
          c->ApplyBounds(left, top, c->Width(), height);
          left += c->Width();
          break;
        case alRight:
          c->ApplyBounds(right - c->Width(), top, c->Width(), height);
          right -= c->Width();
          break;
        case alClient:
          // Nothing is taken off here, so several alClient children share the same rectangle and
          // cover one another.
          c->ApplyBounds(left, top, width, height);
          break;
        case alNone:
          break;
      }
    }
  }
  aligning_ = false;
}

bool TWinControl::HandleKeyDown(QKeyEvent& event) {
  std::uint16_t key = VirtualKeyOf(event);
  // A Tab the control does not want is left to the toolkit, which moves the focus with it.
  if (key == VK_TAB && !WantsTab()) return false;
  if (!OnKeyDown || key == 0) return false;
  Fire(OnKeyDown, this, key, ShiftStateOf(event));
  // The handler takes the key by setting it to zero. Keys without a code were turned away above,
  // so zero here can only come from the handler.
  return key == 0;
}

bool TWinControl::HandleKeyUp(QKeyEvent& event) {
  std::uint16_t key = VirtualKeyOf(event);
  if (key == VK_TAB && !WantsTab()) return false;
  if (!OnKeyUp || key == 0) return false;
  Fire(OnKeyUp, this, key, ShiftStateOf(event));
  return key == 0;
}

bool TWinControl::HandleInputMethodCommit(const QInputMethodEvent& event) {
  // An empty commit means that the text is still being composed, so there is no key to report yet.
  if (event.commitString().isEmpty()) return false;
  // Text an input method composed (a dead key or compose sequence, say) arrives without a key
  // event of its own; for the key handlers it is one key-down with the code of keys that have
  // none of their own here.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, event.commitString());
  return HandleKeyDown(key);
}

// True means that a handler took the event and the widget should not process it. A bridge whose
// control is gone, or is not a windowed one, takes nothing.
bool DeliverKeyToControl(ControlBridge& bridge, QEvent* event) {
  auto* win = dynamic_cast<TWinControl*>(bridge.control);
  if (win == nullptr) return false;
  if (event->type() == QEvent::InputMethod) {
    QWidget* focus = QApplication::focusWidget();
    // As with keys, input belongs to the focused widget; when none has the focus, the event is let
    // through.
    if (focus != nullptr && focus != win->Widget()) return false;
    return win->HandleInputMethodCommit(*static_cast<QInputMethodEvent*>(event));
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  // Keys a child left untaken travel up to the parents; they belong to the child alone.
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr && focus != win->Widget()) return false;
  if (event->type() == QEvent::KeyPress) return win->HandleKeyDown(*static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::KeyRelease) return win->HandleKeyUp(*static_cast<QKeyEvent*>(event));
  return false;
}

}  // namespace forms
