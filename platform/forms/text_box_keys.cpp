// The text box and the keyboard: the keys that move the caret and select, and those that edit.
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "forms/text_box.h"

namespace forms {

namespace {

bool IsSpace(QChar c) {
  return c.isSpace();
}

}  // namespace

// Steps over a surrogate pair as one, so the caret does not land between its halves: with such a
// pair at offset 0 the answer is 2. At a paragraph's end the step is 1, over the break to the next
// paragraph's start. At the end of the text it returns the length, which makes Delete there an
// empty replacement.
int TextBox::NextCharacter(int offset) const {
  if (offset >= text_.Length()) return text_.Length();
  const TextPosition at = text_.PositionOf(offset);
  const QString& para = text_.Paragraph(at.paragraph);
  if (at.offset + 1 < para.size() && para[at.offset].isHighSurrogate() &&
      para[at.offset + 1].isLowSurrogate()) {
    return offset + 2;
  }
  return offset + 1;
}

// The mirror of NextCharacter: it looks at the two units before the offset. At a paragraph's start
// there are none, so it steps back 1, over the break.
int TextBox::PreviousCharacter(int offset) const {
  if (offset <= 0) return 0;
  const TextPosition at = text_.PositionOf(offset);
  const QString& para = text_.Paragraph(at.paragraph);
  if (at.offset >= 2 && para[at.offset - 1].isLowSurrogate() &&
      para[at.offset - 2].isHighSurrogate()) {
    return offset - 2;
  }
  return offset - 1;
}

// Goes past the rest of the word and then the spaces after it, to the next word's start. In "one
// two", offset 1 gives 4. It stays within the paragraph, except from its very end, where it
// crosses the break.
int TextBox::NextWord(int offset) const {
  const TextPosition at = text_.PositionOf(offset);
  const QString& para = text_.Paragraph(at.paragraph);
  if (at.offset >= para.size()) return std::min(offset + 1, text_.Length());
  int i = at.offset;
  while (i < para.size() && !IsSpace(para[i])) ++i;
  while (i < para.size() && IsSpace(para[i])) ++i;
  return offset + (i - at.offset);
}

// Skips spaces first and then the word before them, the reverse order of NextWord, so it lands on
// a word's start: in "one two" both 4 and 3 give 0, and 6 gives 4.
int TextBox::PreviousWord(int offset) const {
  const TextPosition at = text_.PositionOf(offset);
  if (at.offset == 0) return std::max(offset - 1, 0);
  const QString& para = text_.Paragraph(at.paragraph);
  int i = at.offset;
  while (i > 0 && IsSpace(para[i - 1])) --i;
  while (i > 0 && !IsSpace(para[i - 1])) --i;
  return offset - (at.offset - i);
}

int TextBox::LineEdge(int offset, bool end) const {
  const VisualLine line = text_.LineAt(text_.LineOf(offset));
  const int para_start = text_.ParagraphOffset(line.paragraph);
  if (!end) return para_start + line.start;
  // For "aaa bbb" wrapped after the space, the first line has length 4, so its end is 4, but the
  // End key must give 3. A paragraph's last line has no line after it and gives its true end.
  const int line_end = line.start + line.length;
  const QString& para = text_.Paragraph(line.paragraph);
  // A wrapped line's end is where the next line starts; the caret stays on this line before the
  // space the line broke after.
  if (line_end < para.size() && line.length > 0 && IsSpace(para[line_end - 1]))
    return para_start + line_end - 1;
  return para_start + line_end;
}

int TextBox::LineMove(int offset, int lines) {
  const QRectF here = CharacterRect(offset);
  // A negative value means that no column is held yet. The first vertical move stores the caret's
  // x, and later ones reuse it, so passing through a short line does not lose the column.
  if (wanted_x_ < 0) wanted_x_ = here.left();
  const int target = text_.LineOf(offset) + lines;
  if (target < 0) return 0;
  if (target >= text_.LineCount()) return text_.Length();
  const double y = Origin().y() + (target + 0.5) * LineHeight();
  return OffsetAt(QPointF(wanted_x_, y));
}

// Without keep_anchor both ends go to the same offset, which leaves an empty selection there; with
// it, the selection stretches from the old anchor.
void TextBox::MoveTo(int caret, bool keep_anchor) {
  Select(keep_anchor ? anchor_ : caret, caret);
  if (keep_anchor) OwnTheSelection();
}

bool TextBox::HandleMoveKey(QKeyEvent& event) {
  struct Move {
    QKeySequence::StandardKey move, select;
    int (TextBox::*to)(int);
  };
  const bool selected = caret_ != anchor_;
  // Read before LineMove can fill it in, so that the end of this method can tell a column already
  // held from one just taken.
  const double keep_x = wanted_x_;
  int to = -1;
  bool keep_anchor = false;
  // Tests the selecting form as well as the plain one. A match on the selecting form makes the
  // call return true and ends the chain, so keep_anchor cannot carry over into a later branch.
  const auto is = [&](QKeySequence::StandardKey move, QKeySequence::StandardKey select) {
    if (event.matches(select)) keep_anchor = true;
    return keep_anchor || event.matches(move);
  };
  // One line less than fits, so a line of the old page stays in view: 205 pixels with lines of 20
  // hold 10, and the page is 9. A very low box still moves by 1.
  const int page = std::max(1, viewport()->height() / LineHeight() - 1);
  if (is(QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar)) {
    // With text selected, a plain arrow key goes to the selection's edge rather than one character
    // beyond the caret.
    to = selected && !keep_anchor ? SelectionEnd() : NextCharacter(caret_);
  } else if (is(QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar)) {
    to = selected && !keep_anchor ? SelectionStart() : PreviousCharacter(caret_);
  } else if (is(QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord)) {
    to = NextWord(caret_);
  } else if (is(QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord)) {
    to = PreviousWord(caret_);
  } else if (is(QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine)) {
    to = LineEdge(caret_, false);
  } else if (is(QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine)) {
    to = LineEdge(caret_, true);
  } else if (is(QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument)) {
    to = 0;
  } else if (is(QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument)) {
    to = text_.Length();
  } else if (is(QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine)) {
    to = LineMove(caret_, 1);
  } else if (is(QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine)) {
    to = LineMove(caret_, -1);
  } else if (is(QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage)) {
    to = LineMove(caret_, page);
    // The view moves as far as the caret does, so the caret keeps its height on the screen; the
    // scroll bar itself stops at its ends.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + page * LineHeight());
  } else if (is(QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage)) {
    to = LineMove(caret_, -page);
    verticalScrollBar()->setValue(verticalScrollBar()->value() - page * LineHeight());
  } else if (event.matches(QKeySequence::SelectAll)) {
    SelectAll();
    return true;
  } else {
    return false;
  }
  const bool vertical = event.key() == Qt::Key_Up || event.key() == Qt::Key_Down ||
                        event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown;
  // Read before MoveTo and written back after it, so the column holds whatever selecting does to
  // it.
  const double x = wanted_x_;
  MoveTo(to, keep_anchor);
  // Up and Down keep to the column they started in.
  wanted_x_ = vertical ? (keep_x >= 0 ? keep_x : x) : -1;
  return true;
}

bool TextBox::HandleEditKey(QKeyEvent& event) {
  // These three come before the test for Editable(), so a read-only box still copies, and none of
  // them goes on to the parent.
  if (event.matches(QKeySequence::Copy)) {
    Copy();
    return true;
  }
  if (event.matches(QKeySequence::Cut)) {
    Cut();
    return true;
  }
  if (event.matches(QKeySequence::Paste)) {
    Paste();
    return true;
  }
  if (!Editable()) return false;
  if (event.matches(QKeySequence::Undo)) {
    Undo(undo_, Record::Undo);
    return true;
  }
  if (event.matches(QKeySequence::Redo)) {
    Undo(redo_, Record::Redo);
    return true;
  }
  const bool selected = caret_ != anchor_;
  // Keys on the number pad carry a modifier of their own, which must not make them look like a
  // combination.
  const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
  // Taken with or without Shift. With Ctrl or another modifier it falls through to the platform's
  // bindings below, such as deleting a word. At the start of the text nothing is deleted, yet the
  // key counts as handled.
  if (event.key() == Qt::Key_Backspace && !(mods & ~Qt::ShiftModifier)) {
    if (selected) {
      ReplaceText(SelectionStart(), SelectionEnd(), QString());
    } else if (caret_ > 0) {
      ReplaceText(PreviousCharacter(caret_), caret_, QString());
    }
    return true;
  }
  if (event.matches(QKeySequence::Delete)) {
    if (selected) {
      ReplaceText(SelectionStart(), SelectionEnd(), QString());
    } else {
      ReplaceText(caret_, NextCharacter(caret_), QString());
    }
    return true;
  }
  if (event.matches(QKeySequence::DeleteStartOfWord)) {
    // With nothing selected, SelectionEnd() is the caret, so one call covers both cases: the
    // selection, or from the word's start to the caret.
    ReplaceText(selected ? SelectionStart() : PreviousWord(caret_), SelectionEnd(), QString());
    return true;
  }
  if (event.matches(QKeySequence::DeleteEndOfWord)) {
    ReplaceText(SelectionStart(), selected ? SelectionEnd() : NextWord(caret_), QString());
    return true;
  }
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
    // Enter with Ctrl, Alt or Meta is left for the parent to act on.
    if (mods & ~Qt::ShiftModifier) return false;
    InsertUserText(QStringLiteral("\n"));
    return true;
  }
  if (event.key() == Qt::Key_Tab && !tab_changes_focus_ && !(mods & ~Qt::ShiftModifier)) {
    InsertUserText(QStringLiteral("\t"));
    return true;
  }
  const QString text = event.text();
  if (text.isEmpty() || (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return false;
  // One control character is enough to turn the whole text down, so Escape and the like do not end
  // up in the box.
  for (const QChar c : text) {
    if (!c.isPrint() && c != u'\t') return false;
  }
  InsertUserText(text);
  return true;
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  // Movement is tried first, and editing only if that declines. A key that neither takes is
  // ignored, which lets Qt offer it to the parent widget.
  if (HandleMoveKey(*event) || HandleEditKey(*event)) {
    event->accept();
    RestartBlink();
    return;
  }
  event->ignore();
}

bool TextBox::event(QEvent* event) {
  // Qt sends this before it looks for a shortcut. Accepting it handles nothing yet: it makes the
  // key arrive as an ordinary key press, which keyPressEvent then acts on.
  if (event->type() == QEvent::ShortcutOverride) {
    // Keys the box acts on are the box's, before any shortcut of the window. A plain letter is
    // told first: asking the platform's key bindings costs more than the letter itself.
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const bool typed =
        !key->text().isEmpty() && key->text().front().isPrint() && mods == Qt::NoModifier;
    if (typed) {
      event->accept();
      return true;
    }
    for (const QKeySequence::StandardKey standard :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::SelectAll,
          QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
          QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
          QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
          QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
          QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::Undo,
          QKeySequence::Redo}) {
      if (key->matches(standard)) {
        event->accept();
        return true;
      }
    }
  }
  return QAbstractScrollArea::event(event);
}

// Returning false tells Qt that focus did not move, so the Tab goes on to keyPressEvent and
// HandleEditKey inserts it.
bool TextBox::focusNextPrevChild(bool next) {
  // A box that takes Tab keeps it.
  if (!tab_changes_focus_ && Editable()) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

}  // namespace forms
