/*
 * Clicks on the two child buttons and arrow keys caught by an event filter on the attached field
 * both end in Press, which steps the stored position and writes it back as text. While a field is
 * attached, its text is input too: Press and Position read it first and fall back on position_
 * when it is no whole number or out of range. SetMin, SetMax and SetPosition start from a given or
 * stored number instead, clamp it and overwrite the text. Min may exceed Max, so range checks sort
 * the two first.
 */
#include "forms/updown.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <charconv>

#include "forms/accessible.h"
#include "forms/handler.h"
#include "forms/stdctrls.h"

namespace forms {

namespace {

class UpDownWidget : public Bridged<QWidget> {
 public:
  UpDownWidget() {
    for (QToolButton*& button : buttons) {
      button = new QToolButton(this);
      // A button held down keeps emitting clicked, so each repeat is a full Press.
      button->setAutoRepeat(true);
      button->setFocusPolicy(Qt::NoFocus);
    }
  }
  // buttons[0] moves the position up (next), buttons[1] down (previous).
  QToolButton* buttons[2] = {nullptr, nullptr};

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (auto* updown = static_cast<TUpDown*>(control)) {
      const int w = width();
      const int h = height();
      if (updown->Orientation() == udVertical) {
        buttons[0]->setArrowType(Qt::UpArrow);
        buttons[1]->setArrowType(Qt::DownArrow);
        buttons[0]->setGeometry(0, 0, w, h / 2);
        // The second button takes the remainder, so an odd height leaves no gap: 21 splits into 10
        // and 11.
        buttons[1]->setGeometry(0, h / 2, w, h - h / 2);
      } else {
        buttons[0]->setArrowType(Qt::RightArrow);
        buttons[1]->setArrowType(Qt::LeftArrow);
        buttons[1]->setGeometry(0, 0, w / 2, h);
        buttons[0]->setGeometry(w / 2, 0, w - w / 2, h);
      }
    }
  }
};

// Arrow keys in the attached field press the arrows.
class ArrowKeyFilter : public QObject {
 public:
  explicit ArrowKeyFilter(TUpDown& updown) : updown_(updown) {}

 protected:
  // Returning true keeps the key from the field, even when a disabled up-down makes Press do
  // nothing.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !updown_.ArrowKeys()) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up)
      updown_.Press(btNext);
    else if (key == Qt::Key_Down)
      updown_.Press(btPrev);
    else
      return false;
    return true;
  }

 private:
  TUpDown& updown_;
};

// A whole decimal number, nothing before or after it.
bool ParseWhole(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && first != last;
}

}  // namespace

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner, new UpDownWidget) {
  auto* widget = static_cast<UpDownWidget*>(Widget());
  widget->setFocusPolicy(Qt::NoFocus);
  QObject::connect(widget->buttons[0], &QToolButton::clicked, [this] { Press(btNext); });
  QObject::connect(widget->buttons[1], &QToolButton::clicked, [this] { Press(btPrev); });
  SetTabStop(false);
  Widget()->setFocusPolicy(Qt::NoFocus);
  NameArrows();
}

TUpDown::~TUpDown() {
  // Deleting the filter also detaches it from a field that lives on and drops the destroyed
  // connection made with it as context.
  delete key_filter_;
}

void TUpDown::SetMin(int min) {
  min_ = static_cast<std::int16_t>(min);
  // Clamps the stored position to the new range and rewrites the field.
  SetPosition(position_);
}

void TUpDown::SetMax(int max) {
  max_ = static_cast<std::int16_t>(max);
  SetPosition(position_);
}

void TUpDown::SetPosition(int position) {
  // 65535 becomes -1 here, which a range of 0 to 100 then clamps to 0.
  int value = static_cast<std::int16_t>(static_cast<std::uint16_t>(position));
  const int low = std::min(min_, max_);
  const int high = std::max(min_, max_);
  value = std::clamp(value, low, high);
  position_ = static_cast<std::int16_t>(value);
  ShowPosition();
}

void TUpDown::ShowPosition() {
  if (associate_ != nullptr) associate_->SetText(std::to_string(position_));
  AccessibleValueChanged(Widget(), position_);
}

void TUpDown::SetOrientation(TUDOrientation orientation) {
  orientation_ = orientation;
  Layout();
  NameArrows();
}

void TUpDown::ApplyAccessibleName() {
  TWinControl::ApplyAccessibleName();
  NameArrows();
}

void TUpDown::NameArrows() {
  auto* widget = static_cast<UpDownWidget*>(Widget());
  if (widget == nullptr) return;
  const bool vertical = orientation_ == udVertical;
  const QString field = widget->accessibleName();
  const QString names[2] = {vertical ? QStringLiteral("up") : QStringLiteral("right"),
                            vertical ? QStringLiteral("down") : QStringLiteral("left")};
  for (int i = 0; i < 2; ++i) {
    // A field named "Pen width" gives "Pen width up"; with no name the button is just "Up".
    QString name = field.isEmpty() ? names[i] : field + QLatin1Char(' ') + names[i];
    if (field.isEmpty()) name[0] = name[0].toUpper();
    if (widget->buttons[i]->accessibleName() != name) widget->buttons[i]->setAccessibleName(name);
  }
}

void TUpDown::Layout() {
  QWidget* widget = Widget();
  // The size is unchanged, so a resize event is sent by hand to make resizeEvent place the buttons
  // anew.
  QResizeEvent event(widget->size(), widget->size());
  QCoreApplication::sendEvent(widget, &event);
}

void TUpDown::SetAssociate(TEdit* edit) {
  // Unhook the old field first, or its keys would still move the position and its destruction
  // would clear the new link.
  if (associate_ != nullptr && key_filter_ != nullptr) {
    associate_->Widget()->removeEventFilter(key_filter_);
    QObject::disconnect(associate_->Widget(), &QObject::destroyed, key_filter_, nullptr);
  }
  associate_ = edit;
  if (associate_ == nullptr) return;
  if (key_filter_ == nullptr) key_filter_ = new ArrowKeyFilter(*this);
  associate_->Widget()->installEventFilter(key_filter_);
  // A field that goes first leaves no dangling link; the filter's lifetime bounds the link.
  QObject::connect(associate_->Widget(), &QObject::destroyed, key_filter_,
                   [this] { associate_ = nullptr; });
  // The up-down sits at the field's right edge, as the platform attaches it.
  SetBounds(associate_->Left() + associate_->Width(), associate_->Top(), Width(),
            associate_->Height());
  // The field's earlier text is replaced, not read.
  ShowPosition();
}

std::optional<int> TUpDown::TypedPosition() const {
  if (associate_ == nullptr) return std::nullopt;
  int typed = 0;
  if (ParseWhole(associate_->Text(), typed) && typed >= std::min(min_, max_) &&
      typed <= std::max(min_, max_)) {
    return typed;
  }
  return std::nullopt;
}

std::int16_t TUpDown::Position() const {
  // The typed value is stored, so it remains the position if the text later becomes unusable.
  if (const std::optional<int> typed = TypedPosition())
    position_ = static_cast<std::int16_t>(*typed);
  return position_;
}

void TUpDown::Press(TUDBtnType button) {
  if (!Enabled()) return;
  // Read before OnChanging runs: a handler's change to the position does not alter this step, but
  // one to the range, Increment or Wrap does.
  const int value = TypedPosition().value_or(position_);
  Fire(OnChanging, this);
  const int low = std::min(min_, max_);
  const int high = std::max(min_, max_);
  // With Min 10 and Max 0 the step is negated, so btNext still moves towards Max, from 5 to 4.
  const int step = (button == btNext ? 1 : -1) * (min_ <= max_ ? increment_ : -increment_);
  int next = value + step;
  // Wrapping lands on the opposite end without carrying the excess: in 0 to 100, 98 plus 7 gives
  // 0, or 100 without Wrap.
  if (next > high) next = wrap_ ? low : high;
  if (next < low) next = wrap_ ? high : low;
  position_ = static_cast<std::int16_t>(next);
  ShowPosition();
  if (OnClick) RunHandler([&] { OnClick(this, button); });
}

}  // namespace forms
