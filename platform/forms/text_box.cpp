#include "forms/text_box.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <limits>

namespace forms {

namespace {

bool IsSpace(QChar c) {
  return c.isSpace();
}

// Text from outside (a paste, a drop, an input method) breaks paragraphs at CR LF, CR and LF
// alike, as the text the program sets does.
QString WithLineFeeds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  text.replace(QChar::ParagraphSeparator, u'\n');
  return text;
}

}  // namespace

QString TextBox::SelectedText() const {
  return text_.TextBetween(SelectionStart(), SelectionEnd());
}

void TextBox::SetPlainText(const QString& text) {
  // The removed text is told to screen readers only.
  const QString removed = QAccessible::isActive() ? text_.Text() : QString(text_.Length(), u' ');
  text_.SetText(text);
  undo_.clear();
  redo_.clear();
  caret_ = anchor_ = 0;
  preedit_.clear();
  cache_.clear();
  widest_ = 0;
  Changed(0, removed, text);
  UpdateGeometry();
  UpdateCaret();
}

void TextBox::Select(int anchor, int caret) {
  const int length = text_.Length();
  anchor_ = std::clamp(anchor, 0, length);
  caret_ = std::clamp(caret, 0, length);
  SelectionChanged();
}

void TextBox::SelectAll() {
  Select(0, text_.Length());
  OwnTheSelection();
}

void TextBox::ReplaceText(int from, int to, const QString& text) {
  Apply(from, to, WithLineFeeds(text), Record::Fresh);
}

void TextBox::Apply(int from, int to, const QString& text, Record record) {
  const int length = text_.Length();
  from = std::clamp(from, 0, length);
  to = std::clamp(to, 0, length);
  if (to < from) std::swap(from, to);
  if (from == to && text.isEmpty()) return;
  QString removed = text_.TextBetween(from, to);
  text_.Replace(from, to, text);
  caret_ = anchor_ = from + int(text.size());
  Changed(from, removed, text);
  std::vector<Edit>& stack = record == Record::Undo ? redo_ : undo_;
  if (record == Record::Fresh) redo_.clear();
  // Letters typed one after another are taken back together, and so are Backspaces or Deletes
  // one after another.
  Edit* last = stack.empty() ? nullptr : &stack.back();
  const bool joins = record == Record::Fresh && last != nullptr && !removed.contains(u'\n') &&
                     !text.contains(u'\n') && last->inserted.size() + last->removed.size() < 4096;
  if (joins && removed.isEmpty() && !last->inserted.contains(u'\n') &&
      last->from + last->inserted.size() == from) {
    last->inserted += text;
  } else if (joins && text.isEmpty() && last->inserted.isEmpty() &&
             !last->removed.contains(u'\n') && (to == last->from || from == last->from)) {
    last->removed = to == last->from ? removed + last->removed : last->removed + removed;
    last->from = from;
  } else {
    stack.push_back(Edit{from, std::move(removed), text});
    // The oldest edits are forgotten first.
    constexpr std::size_t kMostEdits = 1000;
    if (stack.size() > kMostEdits) stack.erase(stack.begin());
  }
  ScrollToCaret();
}

void TextBox::Undo(std::vector<Edit>& from, Record record) {
  if (from.empty() || !Editable()) return;
  const Edit edit = std::move(from.back());
  from.pop_back();
  Apply(edit.from, edit.from + int(edit.inserted.size()), edit.removed, record);
}

void TextBox::InsertUserText(QString text) {
  if (!Editable()) return;
  text = WithLineFeeds(std::move(text));
  text.truncate(Room());
  if (text.isEmpty()) return;
  ReplaceText(SelectionStart(), SelectionEnd(), text);
}

qsizetype TextBox::Room() const {
  return std::numeric_limits<int>::max();
}

void TextBox::Changed(int from, const QString& removed, const QString& inserted) {
  wanted_x_ = -1;
  if (!word_wrap_) {
    // Without wrapping the changed paragraphs may now be the widest.
    const int first = text_.PositionOf(from).paragraph;
    const int last = text_.PositionOf(from + int(inserted.size())).paragraph;
    for (int p = first; p <= last; ++p)
      widest_ = std::max(widest_, measure_->Width(text_.Paragraph(p)));
  }
  UpdateScrollBars();
  viewport()->update();
  if (QAccessible::isActive()) {
    if (!removed.isEmpty()) {
      QAccessibleTextRemoveEvent event(this, from, removed);
      QAccessible::updateAccessibility(&event);
    }
    if (!inserted.isEmpty()) {
      QAccessibleTextInsertEvent event(this, from, inserted);
      QAccessible::updateAccessibility(&event);
    }
  }
  if (on_change) on_change();
}

void TextBox::SelectionChanged() {
  ScrollToCaret();
  UpdateCaret();
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent event(this, caret_);
    QAccessible::updateAccessibility(&event);
  }
}

void TextBox::OwnTheSelection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || !clipboard->supportsSelection() || caret_ == anchor_) return;
  clipboard->setText(SelectedText(), QClipboard::Selection);
}

void TextBox::Copy() const {
  if (caret_ == anchor_) return;
  QGuiApplication::clipboard()->setText(SelectedText(), QClipboard::Clipboard);
}

void TextBox::Cut() {
  if (caret_ == anchor_ || !Editable()) return;
  Copy();
  ReplaceText(SelectionStart(), SelectionEnd(), QString());
}

void TextBox::Paste() {
  if (!Editable()) return;
  InsertFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

bool TextBox::CanInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void TextBox::InsertFromMimeData(const QMimeData* source) {
  if (CanInsertFromMimeData(source)) InsertUserText(source->text());
}

void TextBox::SetReadOnly(bool read_only) {
  read_only_ = read_only;
  setAttribute(Qt::WA_InputMethodEnabled, !read_only);
  viewport()->setCursor(read_only ? Qt::ArrowCursor : Qt::IBeamCursor);
}

// ----- moving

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

int TextBox::NextWord(int offset) const {
  const TextPosition at = text_.PositionOf(offset);
  const QString& para = text_.Paragraph(at.paragraph);
  if (at.offset >= para.size()) return std::min(offset + 1, text_.Length());
  int i = at.offset;
  while (i < para.size() && !IsSpace(para[i])) ++i;
  while (i < para.size() && IsSpace(para[i])) ++i;
  return offset + (i - at.offset);
}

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
  if (wanted_x_ < 0) wanted_x_ = here.left();
  const int target = text_.LineOf(offset) + lines;
  if (target < 0) return 0;
  if (target >= text_.LineCount()) return text_.Length();
  const double y = Origin().y() + (target + 0.5) * LineHeight();
  return OffsetAt(QPointF(wanted_x_, y));
}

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
  const double keep_x = wanted_x_;
  int to = -1;
  bool keep_anchor = false;
  const auto is = [&](QKeySequence::StandardKey move, QKeySequence::StandardKey select) {
    if (event.matches(select)) keep_anchor = true;
    return keep_anchor || event.matches(move);
  };
  const int page = std::max(1, viewport()->height() / LineHeight() - 1);
  if (is(QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar)) {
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
  const double x = wanted_x_;
  MoveTo(to, keep_anchor);
  // Up and Down keep to the column they started in.
  wanted_x_ = vertical ? (keep_x >= 0 ? keep_x : x) : -1;
  return true;
}

bool TextBox::HandleEditKey(QKeyEvent& event) {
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
  const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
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
    ReplaceText(selected ? SelectionStart() : PreviousWord(caret_), SelectionEnd(), QString());
    return true;
  }
  if (event.matches(QKeySequence::DeleteEndOfWord)) {
    ReplaceText(SelectionStart(), selected ? SelectionEnd() : NextWord(caret_), QString());
    return true;
  }
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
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
  for (const QChar c : text) {
    if (!c.isPrint() && c != u'\t') return false;
  }
  InsertUserText(text);
  return true;
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  if (HandleMoveKey(*event) || HandleEditKey(*event)) {
    event->accept();
    RestartBlink();
    return;
  }
  event->ignore();
}

bool TextBox::event(QEvent* event) {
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

bool TextBox::focusNextPrevChild(bool next) {
  // A box that takes Tab keeps it.
  if (!tab_changes_focus_ && Editable()) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

// ----- input methods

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
    QString commit = WithLineFeeds(event->commitString());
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
