#include "forms/accessible_controls.h"

#include <QAccessibleWidget>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "forms/image.h"
#include "forms/scrollbox.h"
#include "forms/speedbutton.h"
#include "forms/stdctrls.h"
#include "forms/text_box.h"
#include "forms/text_box_accessible.h"
#include "forms/updown.h"

namespace forms {
namespace {

template <class Control>
Control* ControlOf(QWidget* widget) {
  auto* bridge = dynamic_cast<ControlBridge*>(widget);
  return bridge != nullptr ? dynamic_cast<Control*>(bridge->control) : nullptr;
}

// A speed button is a push button; in a group it is checked while down: a radio button when one
// of the group is always down, a push button that stays pressed when all may be up. Its press
// action clicks it as the user does, after the screen reader's call has returned: the click may
// open a modal dialog, whose loop must not run inside that call.
class SpeedButtonAccessible : public QAccessibleWidget {
 public:
  explicit SpeedButtonAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::Button) {}

  [[nodiscard]] QAccessible::Role role() const override {
    const TSpeedButton* button = ControlOf<TSpeedButton>(widget());
    if (button == nullptr || button->GroupIndex() == 0 || button->AllowAllUp()) {
      return QAccessible::Button;
    }
    return QAccessible::RadioButton;
  }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (const TSpeedButton* button = ControlOf<TSpeedButton>(widget());
        button != nullptr && button->GroupIndex() != 0) {
      state.checkable = true;
      state.checked = button->Down();
    }
    return state;
  }
  [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
  [[nodiscard]] QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& action) override {
    if (action != pressAction()) return;
    QMetaObject::invokeMethod(
        widget(),
        [target = QPointer<QWidget>(widget())] {
          if (auto* button = ControlOf<TSpeedButton>(target.data());
              button != nullptr && button->Enabled() && button->Showing()) {
            button->Click();
          }
        },
        Qt::QueuedConnection);
  }
};

// An up-down is a spin button whose value is its position; its two arrows are its children,
// push buttons named after the up-down and their direction.
class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit UpDownAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  [[nodiscard]] QVariant currentValue() const override {
    const TUpDown* updown = ControlOf<TUpDown>(widget());
    return updown != nullptr ? QVariant(int(updown->Position())) : QVariant();
  }
  void setCurrentValue(const QVariant& value) override {
    if (TUpDown* updown = ControlOf<TUpDown>(widget()); updown != nullptr && updown->Enabled()) {
      updown->SetPosition(value.toInt());
    }
  }
  [[nodiscard]] QVariant maximumValue() const override {
    const TUpDown* updown = ControlOf<TUpDown>(widget());
    return updown != nullptr ? QVariant(int(std::max(updown->Min(), updown->Max()))) : QVariant();
  }
  [[nodiscard]] QVariant minimumValue() const override {
    const TUpDown* updown = ControlOf<TUpDown>(widget());
    return updown != nullptr ? QVariant(int(std::min(updown->Min(), updown->Max()))) : QVariant();
  }
  [[nodiscard]] QVariant minimumStepSize() const override {
    const TUpDown* updown = ControlOf<TUpDown>(widget());
    return updown != nullptr ? QVariant(updown->Increment()) : QVariant();
  }
};

// A picture is an image; unless the program describes it, its description is its size.
class ImageAccessible : public QAccessibleWidget {
 public:
  explicit ImageAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

  [[nodiscard]] QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Description) return QAccessibleWidget::text(t);
    TImage* image = ControlOf<TImage>(widget());
    if (image == nullptr) return {};
    if (!image->AccessibleDescription().empty()) {
      return QString::fromStdString(image->AccessibleDescription());
    }
    const graphics::TGraphic* graphic = image->Picture().Graphic();
    if (graphic == nullptr || graphic->Empty()) return QStringLiteral("No picture");
    return QStringLiteral("%1 × %2 pixels").arg(graphic->Width()).arg(graphic->Height());
  }
};

}  // namespace

QAccessibleInterface* NewControlAccessible(QWidget* widget, TControl& control) {
  if (auto* box = dynamic_cast<TextBox*>(widget)) return NewTextBoxAccessible(*box);
  if (dynamic_cast<TSpeedButton*>(&control) != nullptr) return new SpeedButtonAccessible(widget);
  if (dynamic_cast<TUpDown*>(&control) != nullptr) return new UpDownAccessible(widget);
  if (dynamic_cast<TImage*>(&control) != nullptr) return new ImageAccessible(widget);
  // A bevel only draws a line or a frame around other controls.
  if (dynamic_cast<TBevel*>(&control) != nullptr) {
    return new QAccessibleWidget(widget, QAccessible::Separator);
  }
  // A scroll box is a pane like a panel, not a frame of its own.
  if (dynamic_cast<TScrollBox*>(&control) != nullptr) {
    return new QAccessibleWidget(widget, QAccessible::Pane);
  }
  return nullptr;
}

}  // namespace forms
