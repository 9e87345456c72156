// The text box and the mouse: a click puts the caret, a drag selects, a double click selects a
// word, a middle click pastes the X selection, and selected text can be dragged out of the box
// and text dragged into it.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include "forms/dropped_text.h"
#include "forms/text_box.h"

namespace forms {

void TextBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const int at = OffsetAt(event->position());
  press_at_ = event->position().toPoint();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  if (!shift && caret_ != anchor_ && at >= SelectionStart() && at < SelectionEnd()) {
    // Perhaps the start of a drag of the selected text; a click without a drag puts the caret.
    press_ = Press::OnSelection;
    return;
  }
  press_ = Press::Selecting;
  MoveTo(at, shift);
  wanted_x_ = -1;
  RestartBlink();
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  if (press_ == Press::OnSelection) {
    if ((event->position().toPoint() - press_at_).manhattanLength() >=
        QApplication::startDragDistance()) {
      press_ = Press::None;
      StartDrag();
    }
    return;
  }
  if (press_ != Press::Selecting) return;
  // Dragging past the top or the bottom scrolls the text along.
  const double y = event->position().y();
  QScrollBar* vertical = verticalScrollBar();
  if (y < 0) vertical->setValue(vertical->value() - LineHeight());
  if (y > viewport()->height()) vertical->setValue(vertical->value() + LineHeight());
  Select(anchor_, OffsetAt(event->position()));
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (Editable() && clipboard != nullptr && clipboard->supportsSelection()) {
      MoveCaret(OffsetAt(event->position()));
      InsertFromMimeData(clipboard->mimeData(QClipboard::Selection));
    }
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (press_ == Press::OnSelection) MoveCaret(OffsetAt(event->position()));
  press_ = Press::None;
  OwnTheSelection();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int at = OffsetAt(event->position());
  const TextPosition place = Text().PositionOf(at);
  const QString& para = Text().Paragraph(place.paragraph);
  // A word, or the run of spaces between two words.
  const auto same = [&](int i) { return para[i].isSpace() == para[place.offset].isSpace(); };
  int from = place.offset;
  int to = place.offset;
  if (place.offset < para.size()) {
    while (from > 0 && same(from - 1)) --from;
    while (to < para.size() && same(to)) ++to;
  }
  const int start = at - place.offset;
  press_ = Press::None;
  Select(start + from, start + to);
  OwnTheSelection();
}

void TextBox::StartDrag() {
  auto* data = new QMimeData;
  data->setText(SelectedText());
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  const int from = SelectionStart();
  const int to = SelectionEnd();
  const Qt::DropActions actions = Editable() ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction;
  // Within the box a drag moves the words, as in any editor; Ctrl makes it a copy.
  const Qt::DropAction done = drag->exec(actions, Editable() ? Qt::MoveAction : Qt::CopyAction);
  // Moved to another program: the text leaves the box. A move within the box is done by the
  // drop itself.
  if (done == Qt::MoveAction && drag->target() == nullptr && Editable()) ReplaceText(from, to, {});
}

void TextBox::dragEnterEvent(QDragEnterEvent* event) {
  if (!Editable() || !CanInsertFromMimeData(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void TextBox::dragMoveEvent(QDragMoveEvent* event) {
  if (!Editable() || !CanInsertFromMimeData(event->mimeData())) {
    event->ignore();
    return;
  }
  const int at = OffsetAt(event->position());
  // Dropped onto itself, a selection goes nowhere.
  const bool onto_itself =
      event->source() == this && at >= SelectionStart() && at <= SelectionEnd();
  if (onto_itself) {
    event->ignore();
  } else {
    event->acceptProposedAction();
  }
  drop_caret_ = at;
  viewport()->update();
}

void TextBox::dragLeaveEvent(QDragLeaveEvent* event) {
  drop_caret_ = -1;
  viewport()->update();
  event->accept();
}

void TextBox::dropEvent(QDropEvent* event) {
  drop_caret_ = -1;
  viewport()->update();
  if (!Editable() || !CanInsertFromMimeData(event->mimeData())) {
    event->ignore();
    return;
  }
  int at = OffsetAt(event->position());
  const bool from_here = event->source() == this;
  if (from_here && at >= SelectionStart() && at <= SelectionEnd()) {
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    return;
  }
  const QString text = DroppedText(*event);
  Qt::DropAction action = event->proposedAction();
  if (from_here && action == Qt::MoveAction) {
    // The text moves within the box: out of its old place, into the new one.
    const int from = SelectionStart();
    const int to = SelectionEnd();
    ReplaceText(from, to, QString());
    if (at > to) at -= to - from;
  } else if (action != Qt::MoveAction) {
    action = Qt::CopyAction;
  }
  MoveCaret(at);
  InsertUserText(text);
  event->setDropAction(action);
  event->accept();
  setFocus(Qt::MouseFocusReason);
}

}  // namespace forms
