#include "forms/shortcuts.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <functional>

#include "forms/control.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/menus.h"
#include "forms/stdctrls.h"

namespace forms {

namespace {

// The control a widget belongs to, within the widget's own window: a dialog that a form opens
// (a file or colour dialog) is a window of its own, and its keys are not the form's.
TControl* ControlOfWidget(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (auto* bridge = dynamic_cast<ControlBridge*>(w)) return bridge->control;
    if (w->isWindow()) break;
  }
  return nullptr;
}

// The first enabled, showing control of the form whose caption has the access letter and that
// acts on it: a button, or a label that names a control to focus.
TControl* FindAccessTarget(TWinControl& parent, char letter) {
  for (TControl* c : parent.Controls()) {
    if (!c->Visible() || !c->Enabled()) continue;
    if (dynamic_cast<TButton*>(c) != nullptr && AccessLetterOf(c->Caption()) == letter) return c;
    if (auto* label = dynamic_cast<TLabel*>(c)) {
      if (label->FocusControl() != nullptr && AccessLetterOf(label->Caption()) == letter)
        return label;
    }
    if (auto* win = dynamic_cast<TWinControl*>(c)) {
      if (TControl* found = FindAccessTarget(*win, letter)) return found;
    }
  }
  return nullptr;
}

bool WantsReturn(TControl* control) {
  auto* win = dynamic_cast<TWinControl*>(control);
  return win != nullptr && dynamic_cast<TButton*>(win) == nullptr &&
         win->Widget()->inherits("forms::TextBox");
}

// Whether a menu takes the keys: one is open, or the menu bar has the focus (after Alt, or with
// a menu opened from it).
bool MenuHasTheKeyboard() {
  return QApplication::activePopupWidget() != nullptr ||
         qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr;
}

class ShortcutFilter : public QObject {
 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && MenuHasTheKeyboard()) {
      // The toolkit would run an item's shortcut before the open menu saw the key; taking the
      // key as a plain key leaves it to the menu, where a letter chooses an item.
      event->accept();
      return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(target);
    if (widget == nullptr) return false;
    // A key travels up the parents while nobody takes it; only its first receiver counts.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr ? widget != focus : !widget->isWindow()) return false;
    // Inside an open menu, or while the menu bar has the focus, a letter chooses an item of the
    // menu: the menu handles its own keys.
    if (qobject_cast<QMenu*>(widget->window()) != nullptr || MenuHasTheKeyboard()) return false;
    TControl* control = ControlOfWidget(widget);
    TForm* form = control != nullptr ? control->ParentForm() : nullptr;
    if (form == nullptr) return false;
    return DispatchFormKey(*form, widget, *static_cast<QKeyEvent*>(event));
  }
};

}  // namespace

bool DispatchFormKey(TForm& form, QWidget* focus, const QKeyEvent& event) {
  const TShortCut shortcut = ShortCutOf(event);
  if (shortcut == scNone) return false;
  if (form.Menu() != nullptr && form.Menu()->IsShortCut(shortcut)) return true;

  const std::uint16_t key = shortcut & 0xFF;
  const bool alt = (shortcut & scAlt) != 0;
  const bool ctrl = (shortcut & scCtrl) != 0;
  TControl* focused = ControlOfWidget(focus);
  auto* focused_button = dynamic_cast<TButton*>(focused);
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');

  // Access letters: with Alt from anywhere in the window, without it while a button has the
  // focus (a button takes no characters).
  if (letter && !ctrl && (alt || focused_button != nullptr)) {
    if (TControl* target = FindAccessTarget(form, static_cast<char>(key))) {
      if (auto* label = dynamic_cast<TLabel*>(target)) {
        label->FocusControl()->SetFocus();
      } else {
        target->Click();
      }
      return true;
    }
    return alt;
  }
  if (key == VK_RETURN && !alt && !ctrl) {
    if (focused_button != nullptr) {
      focused_button->Click();
      return true;
    }
    TButton* button = form.DefaultButton();
    if (button != nullptr && !WantsReturn(focused)) {
      button->Click();
      return true;
    }
  }
  if (key == VK_ESCAPE && !alt && !ctrl) {
    TButton* button = form.CancelButton();
    if (button != nullptr) {
      button->Click();
      return true;
    }
  }
  return false;
}

void InstallShortcutDispatcher() {
  static ShortcutFilter* filter = nullptr;
  if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
  filter = new ShortcutFilter;
  QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace forms
