/*
 * Puts a text box before assistive tools through Qt's accessibility interfaces. A tool asks
 * interface_cast for the text or editing side, and each call then goes straight to the live
 * TextBox, so no copy of its text, caret or selection is held here that could go stale. Offsets
 * count characters in the whole text, paragraph breaks included. The calls for the text at, before
 * and after an offset share one helper that finds the unit's edges, and use the toolkit's own
 * reading for boundaries the helper declines.
 */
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

  // The result is a void pointer, so each cast must name the exact interface asked for: with
  // several base classes, their parts of the object lie at different addresses. A read-only box
  // does not hand out its editing side and the request falls through to the base class.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface && !Box().IsReadOnly())
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // Asked afresh on each call, so a box switched to read-only later reports it, in step with
    // what interface_cast offers.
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
    // Both outputs are zeroed before this test, so an unknown index or an empty selection leaves
    // the caller with the range 0 to 0.
    if (index != 0 || Box().SelectionStart() == Box().SelectionEnd()) return;
    *start = Box().SelectionStart();
    *end = Box().SelectionEnd();
  }
  [[nodiscard]] int selectionCount() const override {
    return Box().SelectionStart() == Box().SelectionEnd() ? 0 : 1;
  }
  void addSelection(int start, int end) override { Box().Select(start, end); }
  // The box has at most one selection, so index 0 is the one accepted. The caret is sent to where
  // it already stands, so it does not jump when the selection goes.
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
    // A negative or too large end means the end of the text: in a text of 10 characters, 4 to -1
    // reads 4 to 10.
    if (end < 0 || end > length) end = length;
    return Box().Text().TextBetween(std::clamp(start, 0, length), end);
  }
  [[nodiscard]] int characterCount() const override { return Box().Text().Length(); }

  // Screen readers read the line or the word at the caret after every move: those come from
  // the box's lines and the paragraph around the offset, not from the whole text.
  [[nodiscard]] QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                     int* end) const override {
    if (!Bounds(offset, boundary, start, end))
      return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    return text(*start, *end);
  }
  [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* start, int* end) const override {
    int at_start = 0;
    int at_end = 0;
    if (!Bounds(offset, boundary, &at_start, &at_end))
      return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
    // The first unit has nothing before it. Without this return, the lookup one before it would be
    // clamped back to 0 and would give the first unit again.
    if (at_start == 0) {
      *start = *end = 0;
      return {};
    }
    // The character just before this unit belongs to the previous one. In "one two", offset 5 lies
    // in the word starting at 4, so offset 3 is looked up and gives 0 to 4, "one ".
    Bounds(at_start - 1, boundary, start, end);
    return text(*start, *end);
  }
  [[nodiscard]] QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                        int* start, int* end) const override {
    int at_start = 0;
    int at_end = 0;
    if (!Bounds(offset, boundary, &at_start, &at_end))
      return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
    if (at_end >= characterCount()) {
      *start = *end = characterCount();
      return {};
    }
    // A unit's end is the next one's first offset; the maximum makes sure that the lookup goes
    // forward from the offset asked about.
    Bounds(std::max(at_end, offset + 1), boundary, start, end);
    return text(*start, *end);
  }
  [[nodiscard]] QRect characterRect(int offset) const override {
    // The box answers in viewport coordinates and screen readers want screen ones. Rounding
    // outwards to whole pixels comes first, so no edge of the character is cut off.
    const QRectF place = Box().CharacterRect(offset);
    const QPoint origin = Box().viewport()->mapToGlobal(QPoint(0, 0));
    return place.toAlignedRect().translated(origin);
  }
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = Box().viewport()->mapFromGlobal(point);
    // A point outside the viewport gets -1 here, because OffsetAt would answer with the nearest
    // text instead.
    if (!Box().viewport()->rect().contains(local)) return -1;
    return Box().OffsetAt(local);
  }
  // Scrolling goes by way of the caret, so this call moves the caret too; the end of the substring
  // plays no part.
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
  // Where the character, word or line at an offset starts and ends; false for the boundaries
  // left to the toolkit's reading of the whole text.
  bool Bounds(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const {
    const WrappedText& text = Box().Text();
    offset = std::clamp(offset, 0, text.Length());
    switch (boundary) {
      case QAccessible::CharBoundary:
        *start = offset;
        *end = std::min(offset + 1, text.Length());
        return true;
      case QAccessible::LineBoundary: {
        const VisualLine line = text.LineAt(text.LineOf(offset));
        *start = text.ParagraphOffset(line.paragraph) + line.start;
        // The break belongs to a paragraph's last line only. In "ab\ncd" the first line runs from
        // 0 to 3, while the last is held to the text's length, 5, as no break follows it.
        const bool last = line.index + 1 == int(text.LineStarts(line.paragraph).size());
        // A line ends with its line break, as the toolkit's boxes say.
        *end = std::min(*start + line.length + (last ? 1 : 0), text.Length());
        return true;
      }
      case QAccessible::WordBoundary: {
        const TextPosition at = text.PositionOf(offset);
        const QString& para = text.Paragraph(at.paragraph);
        int from = at.offset;
        int to = at.offset;
        // A word with the spaces after it.
        while (from > 0 && !para[from - 1].isSpace()) --from;
        while (to < para.size() && !para[to].isSpace()) ++to;
        while (to < para.size() && para[to].isSpace()) ++to;
        // The offset at which the paragraph starts, which turns positions within it back into
        // positions in the whole text. At a paragraph's end the range takes in the break, so it is
        // not left short of the offset asked about.
        const int base = offset - at.offset;
        *start = base + from;
        *end = std::min(base + std::max(to, at.offset + 1), text.Length());
        return true;
      }
      default:
        return false;
    }
  }

  // The constructor takes nothing but a TextBox, which is what makes this unchecked cast valid.
  [[nodiscard]] TextBox& Box() const { return *static_cast<TextBox*>(widget()); }
};

}  // namespace

// Made with new and not kept here, so the caller takes ownership.
QAccessibleInterface* NewTextBoxAccessible(TextBox& box) {
  return new TextBoxAccessible(box);
}

}  // namespace forms
