#include "walk.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "forms/menus.h"
#include "forms/speedbutton.h"
#include "forms/stdctrls.h"
#include "forms/updown.h"

namespace soak {

namespace {

// Only a leaf with a handler counts; an item with children or a "-" separator is no command.
bool IsCommand(const forms::TMenuItem& item) {
  return item.Count() == 0 && item.Caption() != "-" && static_cast<bool>(item.OnClick);
}

// Whether a user can choose the item now: it and every menu above it are enabled and visible.
bool Reachable(const forms::TMenuItem& item) {
  for (const forms::TMenuItem* at = &item; at != nullptr; at = at->ParentItem()) {
    if (!at->Enabled() || !at->Visible()) return false;
  }
  return true;
}

// Buttons, speed buttons and up-downs qualify even without an OnClick handler; another control
// needs one.
bool Clickable(const forms::TControl& control) {
  return static_cast<bool>(control.OnClick) || dynamic_cast<const forms::TButton*>(&control) ||
         dynamic_cast<const forms::TSpeedButton*>(&control) ||
         dynamic_cast<const forms::TUpDown*>(&control);
}

// Controls the window keeps hidden all its life, which no user can reach: "Save2", the object
// editor's writing step, runs only from "Save as" (which the walk reaches).
constexpr std::array<std::string_view, 1> kNeverShown = {"Save2"};

bool NeverShown(const forms::TControl& control) {
  return std::find(kNeverShown.begin(), kNeverShown.end(), control.Name()) != kNeverShown.end();
}

bool OnScreen(const forms::TControl& control) {
  return control.Showing() && control.Enabled() && control.Widget() != nullptr &&
         control.Widget()->isVisible() && control.Widget()->width() > 0;
}

// Keeps the order of the form's components and runs the filter only on those that cast to Wanted.
// The pointers are borrowed, so callers build a fresh list for each use.
template <class Wanted, class Filter>
std::vector<Wanted*> Find(forms::TForm& form, Filter filter) {
  std::vector<Wanted*> found;
  for (forms::TComponent* component : form.Components()) {
    if (auto* wanted = dynamic_cast<Wanted*>(component); wanted != nullptr && filter(*wanted)) {
      found.push_back(wanted);
    }
  }
  return found;
}

// The widget under a point of the control's widget, and the point in its coordinates, so that a
// click on an up-down lands on its arrow.
std::pair<QWidget*, QPoint> Under(QWidget* widget, QPoint at) {
  QWidget* child = widget->childAt(at);
  if (child == nullptr) return {widget, at};
  return {child, child->mapFrom(widget, at)};
}

Qt::MouseButton ButtonOf(int index) {
  constexpr std::array<Qt::MouseButton, 3> kButtons = {Qt::LeftButton, Qt::RightButton,
                                                       Qt::MiddleButton};
  return kButtons[index];
}

// The Qt key of a shortcut's virtual key: letters and digits share their codes.
std::pair<Qt::Key, Qt::KeyboardModifiers> KeyOf(forms::TShortCut shortcut) {
  // The low byte is the key and the bits above it the modifiers: 0x4053 gives Key_S (0x53) with
  // Control.
  Qt::KeyboardModifiers modifiers;
  if (shortcut & 0x2000) modifiers |= Qt::ShiftModifier;
  if (shortcut & 0x4000) modifiers |= Qt::ControlModifier;
  if (shortcut & 0x8000) modifiers |= Qt::AltModifier;
  return {static_cast<Qt::Key>(shortcut & 0xFF), modifiers};
}

// The focus may be in another window of the application, such as a dialog; the form's own widget
// is the fallback, because a key click needs a widget.
QWidget* KeyboardTarget(forms::TForm& form) {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus : form.Widget();
}

}  // namespace

std::string MenuTarget(const forms::TComponent& item) {
  return "menu " + item.Name();
}
std::string ControlTarget(const forms::TComponent& control) {
  return "control " + control.Name();
}

std::vector<std::string> Walk::AllTargets(forms::TForm& form) {
  std::vector<std::string> targets;
  for (auto* item : Find<forms::TMenuItem>(form, IsCommand)) targets.push_back(MenuTarget(*item));
  for (auto* control : Find<forms::TControl>(form, Clickable)) {
    if (!NeverShown(*control)) targets.push_back(ControlTarget(*control));
  }
  return targets;
}

std::string Walk::Step(forms::TForm& form) {
  // Of 20 equal chances, 0-5 go to menus, 6-11 to clicks, 12-15 to gestures, 16-17 to keys and
  // 18-19 to text: 30, 30, 20, 10 and 10 percent.
  const int kind = Pick(20);
  if (kind < 6) return MenuCommand(form);
  if (kind < 12) return ClickControl(form);
  if (kind < 16) return Gesture(form);
  if (kind < 18) return Keys(form);
  return TypeText(form);
}

std::string Walk::MenuCommand(forms::TForm& form) {
  const auto items = Find<forms::TMenuItem>(
      form, [](const forms::TMenuItem& item) { return IsCommand(item) && Reachable(item); });
  // Returning here leaves uses_ untouched and keeps Pick from getting a count of 0, which has no
  // valid range.
  if (items.empty()) return "no menu command";
  forms::TMenuItem& item = *items[Pick(static_cast<int>(items.size()))];
  // A command with a shortcut is chosen by it half of the time, as the keyboard chooses it.
  if (item.ShortCut() != forms::scNone && Pick(2) == 0) {
    const auto [key, modifiers] = KeyOf(item.ShortCut());
    QTest::keyClick(KeyboardTarget(form), key, modifiers);
    // Counted under the same name as a direct click; only the returned trace text tells them
    // apart.
    return Used(MenuTarget(item)) + " by its shortcut";
  }
  item.Click();
  return Used(MenuTarget(item));
}

std::string Walk::ClickControl(forms::TForm& form) {
  const auto controls = Find<forms::TControl>(
      form, [](const forms::TControl& c) { return Clickable(c) && OnScreen(c); });
  if (controls.empty()) return "no control to click";
  forms::TControl& control = *controls[Pick(static_cast<int>(controls.size()))];
  QWidget* widget = control.Widget();
  const QPoint at(Pick(widget->width()), Pick(widget->height()));
  const auto [target, local] = Under(widget, at);
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
  return Used(ControlTarget(control));
}

std::string Walk::Gesture(forms::TForm& form) {
  const auto surfaces = Find<forms::TControl>(form, [](const forms::TControl& c) {
    return static_cast<bool>(c.OnMouseDown) && OnScreen(c);
  });
  if (surfaces.empty()) return "no surface for a gesture";
  forms::TControl& control = *surfaces[Pick(static_cast<int>(surfaces.size()))];
  QWidget* widget = control.Widget();
  // Points mostly on the control, some a little outside it.
  auto point = [&] {
    // A widget 100 pixels wide gives x from -30 to 129.
    return QPoint(Pick(widget->width() + 60) - 30, Pick(widget->height() + 60) - 30);
  };
  // Left three times in four, otherwise right or middle with equal odds.
  const Qt::MouseButton button = ButtonOf(Pick(4) == 0 ? 1 + Pick(2) : 0);
  const Qt::KeyboardModifiers modifiers = Pick(5) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
  QTest::mousePress(widget, button, modifiers, point());
  const int moves = Pick(6);
  for (int i = 0; i < moves; ++i) QTest::mouseMove(widget, point());
  // Now and then the button stays down (released over another window, say): the next press
  // ends it.
  if (Pick(10) != 0) QTest::mouseRelease(widget, button, modifiers, point());
  return Used("gesture on " + control.Name());
}

std::string Walk::Keys(forms::TForm& form) {
  constexpr std::array<Qt::Key, 16> kKeys = {
      Qt::Key_A,     Qt::Key_D,      Qt::Key_S,      Qt::Key_W,  Qt::Key_R,    Qt::Key_1,
      Qt::Key_0,     Qt::Key_Tab,    Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return,
      Qt::Key_Space, Qt::Key_Delete, Qt::Key_F10,    Qt::Key_Alt};
  const int count = 1 + Pick(4);
  for (int i = 0; i < count; ++i) {
    // The target is looked up again for every key, since a Tab or Return may have moved the focus.
    QTest::keyClick(KeyboardTarget(form), kKeys[Pick(static_cast<int>(kKeys.size()))],
                    Pick(6) == 0 ? Qt::ControlModifier : Qt::NoModifier);
  }
  return Used("keys");
}

std::string Walk::TypeText(forms::TForm& form) {
  const auto edits = Find<forms::TEdit>(form, OnScreen);
  if (edits.empty()) return "no field for text";
  forms::TEdit& edit = *edits[Pick(static_cast<int>(edits.size()))];
  QWidget* widget = edit.Widget();
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
  constexpr std::array<const char*, 8> kTexts = {"1", "42", "-7", "100", "x", "", "9999", " "};
  // Half of the time Ctrl+A selects the old text first, so that what is typed replaces it. The
  // empty text types nothing.
  if (Pick(2) == 0) QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(widget, kTexts[Pick(static_cast<int>(kTexts.size()))]);
  return Used("text into " + edit.Name());
}

}  // namespace soak
