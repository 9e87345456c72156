// The text box's text: edits, the caret and the selection, undo, and the clipboard.
#include "forms/text_box.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <limits>

namespace forms {

namespace {

// Text from outside (a paste, a drop, an input method) breaks paragraphs at CR LF, CR and LF
// alike, as the text the program sets does.
QString WithLineFeeds(QString text) {
  // CR LF goes first: replacing lone CRs before it would turn each pair into two line feeds, and
  // so into an extra empty paragraph.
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
  // Undo entries hold offsets into the old text, so both stacks go with it, as do the unfinished
  // input method text and the cached lines. The widest line is measured afresh by Changed, which
  // therefore runs after the reset.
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
  // Offsets outside the text are clamped, so with 10 characters Select(-3, 50) selects 0 to 10.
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
  // The old characters are copied out before the replacement, since undo and screen readers both
  // need them.
  QString removed = text_.TextBetween(from, to);
  text_.Replace(from, to, text);
  // The caret moves before Changed runs, so on_change finds a caret that fits the new text.
  caret_ = anchor_ = from + int(text.size());
  Changed(from, removed, text);
  // Undoing records its inverse for redo; redoing and fresh edits record for undo. Only a fresh
  // edit drops what could be redone.
  std::vector<Edit>& stack = record == Record::Undo ? redo_ : undo_;
  if (record == Record::Fresh) redo_.clear();
  // Letters typed one after another are taken back together, and so are Backspaces or Deletes
  // one after another.
  Edit* last = stack.empty() ? nullptr : &stack.back();
  const bool joins = record == Record::Fresh && last != nullptr && !removed.contains(u'\n') &&
                     !text.contains(u'\n') && last->inserted.size() + last->removed.size() < 4096;
  // Typing joins where the last insertion ended: after "ab" put in at 3, a letter at 5 extends it
  // to "abc".
  if (joins && removed.isEmpty() && !last->inserted.contains(u'\n') &&
      last->from + last->inserted.size() == from) {
    last->inserted += text;
  } else if (joins && text.isEmpty() && last->inserted.isEmpty() &&
             !last->removed.contains(u'\n') && (to == last->from || from == last->from)) {
    // Backspace removes the text before the last removal, Delete the text after it. With "e"
    // removed at 4, a Backspace over "d" (3 to 4) makes the entry "de" from 3; a Delete at 4 that
    // removes "f" makes it "ef", still from 4.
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
  // The entry leaves its stack before Apply pushes the inverse on the other. An entry at 5 that
  // replaced "ab" with "xyz" is undone by replacing 5 to 8 with "ab".
  const Edit edit = std::move(from.back());
  from.pop_back();
  Apply(edit.from, edit.from + int(edit.inserted.size()), edit.removed, record);
}

void TextBox::InsertUserText(QString text) {
  if (!Editable()) return;
  // Line ends are converted before the cut, so a CR LF takes up one character of the room, not
  // two.
  text = WithLineFeeds(std::move(text));
  text.truncate(Room());
  // With nothing left to insert, the selected text stays instead of being deleted.
  if (text.isEmpty()) return;
  ReplaceText(SelectionStart(), SelectionEnd(), text);
}

qsizetype TextBox::Room() const {
  // Offsets are ints, so this is the bound when no subclass sets a smaller one.
  return std::numeric_limits<int>::max();
}

void TextBox::Changed(int from, const QString& removed, const QString& inserted) {
  wanted_x_ = -1;
  if (!word_wrap_) {
    // Without wrapping the changed paragraphs may now be the widest.
    const int first = text_.PositionOf(from).paragraph;
    const int last = text_.PositionOf(from + int(inserted.size())).paragraph;
    // The width only grows here: shortening the widest paragraph leaves the old value in place.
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
  // An empty selection leaves the X selection as it was, so moving the caret doesn't wipe it.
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
  // The insertion goes through the virtual method, so a subclass can decide what is taken.
  InsertFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

bool TextBox::CanInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void TextBox::InsertFromMimeData(const QMimeData* source) {
  if (CanInsertFromMimeData(source)) InsertUserText(source->text());
}

void TextBox::SetReadOnly(bool read_only) {
  // This stops the user's edits, undo and redo included; ReplaceText and SetPlainText still change
  // the text.
  read_only_ = read_only;
  setAttribute(Qt::WA_InputMethodEnabled, !read_only);
  viewport()->setCursor(read_only ? Qt::ArrowCursor : Qt::IBeamCursor);
}

}  // namespace forms
