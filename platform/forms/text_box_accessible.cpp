#include "forms/text_box_accessible.h"

#include <QAccessibleWidget>
#include <QScrollBar>

#include <algorithm>

#include "forms/text_box.h"

namespace forms {

namespace {

class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  explicit TextBoxAccessible(TextBox& box) : QAccessibleWidget(&box, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface && !Box().IsReadOnly())
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Box().IsReadOnly();
    state.readOnly = Box().IsReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  [[nodiscard]] QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Box().PlainText();
    return QAccessibleWidget::text(t);
  }

  // ----- reading
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || Box().SelectionStart() == Box().SelectionEnd()) return;
    *start = Box().SelectionStart();
    *end = Box().SelectionEnd();
  }
  [[nodiscard]] int selectionCount() const override {
    return Box().SelectionStart() == Box().SelectionEnd() ? 0 : 1;
  }
  void addSelection(int start, int end) override { Box().Select(start, end); }
  void removeSelection(int index) override {
    if (index == 0) Box().MoveCaret(Box().Caret());
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) Box().Select(start, end);
  }
  [[nodiscard]] int cursorPosition() const override { return Box().Caret(); }
  void setCursorPosition(int position) override { Box().MoveCaret(position); }
  [[nodiscard]] QString text(int start, int end) const override {
    const int length = characterCount();
    if (end < 0 || end > length) end = length;
    return Box().Text().TextBetween(std::clamp(start, 0, length), end);
  }
  [[nodiscard]] int characterCount() const override { return Box().Text().Length(); }
  [[nodiscard]] QRect characterRect(int offset) const override {
    const QRectF place = Box().CharacterRect(offset);
    const QPoint origin = Box().viewport()->mapToGlobal(QPoint(0, 0));
    return place.toAlignedRect().translated(origin);
  }
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = Box().viewport()->mapFromGlobal(point);
    if (!Box().viewport()->rect().contains(local)) return -1;
    return Box().OffsetAt(local);
  }
  void scrollToSubstring(int start, int) override {
    Box().MoveCaret(start);
    Box().ScrollToCaret();
  }
  [[nodiscard]] QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

  // ----- editing: a screen reader's edits are the program's, not cut to the room.
  void deleteText(int start, int end) override { Box().ReplaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override {
    Box().ReplaceText(offset, offset, text);
  }
  void replaceText(int start, int end, const QString& text) override {
    Box().ReplaceText(start, end, text);
  }

 private:
  [[nodiscard]] TextBox& Box() const { return *static_cast<TextBox*>(widget()); }
};

}  // namespace

QAccessibleInterface* NewTextBoxAccessible(TextBox& box) {
  return new TextBoxAccessible(box);
}

}  // namespace forms
