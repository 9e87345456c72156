// The text box and input methods: a composition shows at the caret until the method commits
// its text; the method reads the text around the caret.
#include <QInputMethodEvent>
#include <QTextLayout>
#include <algorithm>

#include "forms/text_box.h"

namespace forms {

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!Editable()) {
    event->ignore();
    return;
  }
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    int from = SelectionStart();
    int to = SelectionEnd();
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
      from = std::clamp(caret_ + event->replacementStart(), 0, text_.Length());
      to = std::clamp(from + event->replacementLength(), 0, text_.Length());
    }
    QString commit = event->commitString();
    // What it replaces is room, the selection only where it is replaced.
    const qsizetype room = Room() + (to - from) - (SelectionEnd() - SelectionStart());
    commit.truncate(std::max<qsizetype>(0, room));
    ReplaceText(from, to, commit);
  }
  preedit_ = event->preeditString();
  preedit_cursor_ = int(preedit_.size());
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) preedit_cursor_ = attribute.start;
  }
  cache_.clear();
  viewport()->update();
  UpdateCaret();
  event->accept();
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The text around the caret, no more than an input method looks at, so that a query costs the
  // same in a long paragraph.
  constexpr int kAround = 256;
  const TextPosition at = text_.PositionOf(caret_);
  const QString& para = text_.Paragraph(at.paragraph);
  const int from = std::max(0, at.offset - kAround);
  switch (query) {
    case Qt::ImEnabled:
      return Editable();
    case Qt::ImCursorRectangle:
      return CaretRect().translated(viewport()->pos()).toAlignedRect();
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return at.offset - from;
    case Qt::ImAnchorPosition: {
      const TextPosition anchor = text_.PositionOf(anchor_);
      if (anchor.paragraph != at.paragraph) return at.offset - from;
      return std::clamp(anchor.offset - from, 0, kAround * 2);
    }
    case Qt::ImSurroundingText:
      return para.mid(from, kAround * 2);
    case Qt::ImCurrentSelection:
      return SelectedText();
    case Qt::ImHints:
      return int(Qt::ImhMultiLine);
    case Qt::ImMaximumTextLength:
      return QVariant();
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

}  // namespace forms
