/*
 * Gives Qt's accessibility layer an interface for each widget that stands for one of the
 * platform's controls, and sends it events when such a control changes. Qt calls Factory with an
 * object; ControlOf finds the control behind it, and its type decides which interface is made. A
 * status bar has panels that are no widgets of their own, so its interface makes child objects for
 * them and owns them through ids registered with Qt. Nothing about the panels is cached: texts,
 * places and counts are worked out from the live control on each query. InstallAccessibleFactory
 * must have run before any of this is reached.
 */
#include "forms/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <string>
#include <vector>

#include "forms/accessible_controls.h"
#include "forms/comctrls.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/stdctrls.h"

namespace forms {

namespace {

template <class Control>
Control* ControlOf(QObject* object) {
  // A cross cast from the Qt object to the bridge beside it, then a cast down to the control
  // wanted. A null object, a plain Qt widget or a control of another type all give nullptr.
  auto* bridge = dynamic_cast<ControlBridge*>(object);
  return bridge != nullptr ? dynamic_cast<Control*>(bridge->control) : nullptr;
}

// The texts the status bar shows, one a panel (the simple text alone in simple mode), and where
// each lies in the bar, as the bar paints them.
struct ShownPanel {
  std::string text;
  QRect place;
};

// Corners are inclusive, hence the -1s. In a bar 200 wide, panels of widths 50, 60 and 40 lie at 0
// to 49, 52 to 111 and 114 to 199.
std::vector<ShownPanel> ShownPanels(TStatusBar& bar, const QWidget& widget) {
  const int top = 2;
  const int bottom = widget.height() - 1;
  if (bar.SimplePanel()) {
    return {{bar.SimpleText(), QRect(QPoint(0, top), QPoint(widget.width() - 1, bottom))}};
  }
  std::vector<ShownPanel> shown;
  TStatusPanels& panels = bar.Panels();
  int left = 0;
  for (int i = 0; i < panels.Count(); ++i) {
    // The last panel runs to the bar's right edge, whatever its own width.
    const int right = i + 1 == panels.Count() ? widget.width() - 1 : left + panels[i].Width() - 1;
    shown.push_back({panels[i].Text(), QRect(QPoint(left, top), QPoint(right, bottom))});
    left += panels[i].Width() + 2;
  }
  return shown;
}

class StatusBarAccessible;

// One panel of a status bar: a label with the panel's text.
class PanelAccessible : public QAccessibleInterface {
 public:
  PanelAccessible(StatusBarAccessible* bar, int index) : bar_(bar), index_(index) {}
  [[nodiscard]] bool isValid() const override;
  // A panel has no QObject, so Qt cannot tie its lifetime to one; the bar's destructor ends it
  // instead.
  [[nodiscard]] QObject* object() const override { return nullptr; }
  [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  [[nodiscard]] QAccessibleInterface* parent() const override;
  [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
  [[nodiscard]] int childCount() const override { return 0; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  [[nodiscard]] QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  [[nodiscard]] QRect rect() const override;
  [[nodiscard]] QAccessible::Role role() const override { return QAccessible::StaticText; }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }
  void Detach() { bar_ = nullptr; }

 private:
  // Not owned; null once the bar has detached the panel, so each use checks it first.
  StatusBarAccessible* bar_;
  int index_;
};

// The status bar: its name is what it shows, its children are its panels.
class StatusBarAccessible : public QAccessibleWidget {
 public:
  explicit StatusBarAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::StatusBar) {}
  ~StatusBarAccessible() override {
    for (const QAccessible::Id id : children_) {
      // The cast holds because child() registers nothing but PanelAccessible under these ids. An
      // id Qt has already dropped gives nullptr and is skipped.
      if (auto* panel = static_cast<PanelAccessible*>(QAccessible::accessibleInterface(id))) {
        panel->Detach();
        QAccessible::deleteAccessibleInterface(id);
      }
    }
  }

  [[nodiscard]] std::vector<ShownPanel> Shown() const {
    TStatusBar* bar = ControlOf<TStatusBar>(widget());
    return bar != nullptr ? ShownPanels(*bar, *widget()) : std::vector<ShownPanel>{};
  }
  [[nodiscard]] int childCount() const override { return int(Shown().size()); }
  // Panels are made on first request and in order, so children_[i] is always the panel with index
  // i: child(2) on an empty list makes 0, 1 and 2. When the bar loses panels the surplus objects
  // stay registered, report themselves invalid, and serve again if the count grows back.
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    while (int(children_.size()) <= index) {
      auto* panel =
          new PanelAccessible(const_cast<StatusBarAccessible*>(this), int(children_.size()));
      children_.push_back(QAccessible::registerAccessibleInterface(panel));
    }
    return QAccessible::accessibleInterface(children_[std::size_t(index)]);
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < children_.size(); ++i) {
      if (QAccessible::accessibleInterface(children_[i]) == child) return int(i);
    }
    return -1;
  }
  // The point is in screen coordinates, like rect(). The two-pixel gaps between panels belong to
  // no child.
  [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (QAccessibleInterface* panel = child(i); panel->rect().contains(x, y)) return panel;
    }
    return nullptr;
  }
  // Empty panels are left out, so "Ready", "" and "Row 3" read as "Ready, Row 3".
  [[nodiscard]] QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    QStringList texts;
    for (const ShownPanel& panel : Shown()) {
      if (!panel.text.empty()) texts << QString::fromStdString(panel.text);
    }
    // With nothing shown the bar is still there to be found, by its name or by what it is.
    if (texts.isEmpty()) {
      const QString own = QAccessibleWidget::text(t);
      return own.isEmpty() ? QStringLiteral("Status bar") : own;
    }
    return texts.join(QStringLiteral(", "));
  }
  [[nodiscard]] QString PanelText(int index) const {
    const std::vector<ShownPanel> shown = Shown();
    // The bar may have fewer panels now than when this one was made; the text is then empty, as is
    // the rectangle in PanelRect.
    return index < int(shown.size()) ? QString::fromStdString(shown[std::size_t(index)].text)
                                     : QString();
  }
  [[nodiscard]] QRect PanelRect(int index) const {
    const std::vector<ShownPanel> shown = Shown();
    if (index >= int(shown.size())) return {};
    const QRect place = shown[std::size_t(index)].place;
    return QRect(widget()->mapToGlobal(place.topLeft()), place.size());
  }

 private:
  mutable std::vector<QAccessible::Id> children_;
};

bool PanelAccessible::isValid() const {
  return bar_ != nullptr && bar_->isValid() && index_ < bar_->childCount();
}
QAccessibleInterface* PanelAccessible::parent() const {
  return bar_;
}
QString PanelAccessible::text(QAccessible::Text t) const {
  if (bar_ == nullptr || t != QAccessible::Name) return {};
  return bar_->PanelText(index_);
}
QRect PanelAccessible::rect() const {
  return bar_ != nullptr ? bar_->PanelRect(index_) : QRect();
}

// A form: a window, or a dialog while it has a dialog's border.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}
  // Asked on each query, so a change of border style shows without a new interface.
  [[nodiscard]] QAccessible::Role role() const override {
    TForm* form = ControlOf<TForm>(widget());
    return form != nullptr && form->BorderStyle() == bsDialog ? QAccessible::Dialog
                                                              : QAccessible::Window;
  }
};

// The class name is ignored, since the control behind the bridge decides. Returning nullptr leaves
// the object to Qt's own interfaces.
QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (ControlOf<TStatusBar>(object) != nullptr) return new StatusBarAccessible(widget);
  // A form is a window, one with a dialog's border a dialog, named by its caption.
  if (ControlOf<TForm>(object) != nullptr) return new FormAccessible(widget);
  // A panel is a pane, named by its caption (the control sets the accessible name).
  if (ControlOf<TPanel>(object) != nullptr) return new QAccessibleWidget(widget, QAccessible::Pane);
  // The broadest test comes last, so it sees only what the specific ones let through.
  if (TControl* control = ControlOf<TControl>(object))
    return NewControlAccessible(widget, *control);
  return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&Factory);
}

void AccessibleTextsChanged(QWidget* widget) {
  // Without an active accessibility client no interface is built and no event sent.
  if (widget == nullptr || !QAccessible::isActive()) return;
  QAccessibleEvent name(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (iface == nullptr) return;
  // Asking a status bar for its children also makes the panels not yet requested, so new ones are
  // announced too.
  for (int i = 0; i < iface->childCount(); ++i) {
    if (QAccessibleInterface* child = iface->child(i)) {
      QAccessibleEvent changed(child, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&changed);
    }
  }
}

void AccessibleDescriptionChanged(QWidget* widget) {
  if (widget == nullptr || !QAccessible::isActive()) return;
  QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

void AccessibleCheckedChanged(QWidget* widget) {
  if (widget == nullptr || !QAccessible::isActive()) return;
  QAccessible::State changed;
  // Marks which state changed, not its new value, so it is true for a release as well as a press.
  changed.checked = true;
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

void AccessibleValueChanged(QWidget* widget, int value) {
  if (widget == nullptr || !QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(widget, value);
  QAccessible::updateAccessibility(&event);
}

}  // namespace forms
