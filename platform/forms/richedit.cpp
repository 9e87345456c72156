#include "forms/richedit.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "forms/clipboard_text.h"
#include "forms/file_drop.h"
#include "forms/handler.h"
#include "forms/scrollbar_style.h"

namespace forms {

namespace {

std::string LineOf(const QTextBlock& block) {
  return block.text().toStdString();
}

// The box's widget. A middle click on X11 pastes the selection, and text dragged in from
// anywhere (another program, or a selection of the box itself) is dropped into it; both are
// pastes like Ctrl+V, and like Ctrl+V they reach the key handlers first. A handler that takes
// the key (sets it to 0) refuses the paste or the drop. A dragged file is no text: the box
// refuses it rather than take the file's address as typed words.
//
// Typing is taken in runs. Each key still reaches the key handlers on its own and in order, but
// the characters of plain keys that arrive together (an input tool's burst, a fast typist ahead
// of a busy box) go into the text as one insertion once the keys at hand are handled: the box
// lays out its paragraph once for the run instead of once a key, and the keys never fall behind
// the timers. Anything else that reaches the box, and anything that reads its text, puts the
// run in first, so the order of keys, clicks and reads stays as it was.
//
// Another program's text comes through the bounded read of clipboard_text.h, not the toolkit's
// clipboard: a program that never answers costs a paste a second at most, during which the
// window repaints and the timers tick.
class RichEditWidget : public Bridged<QTextEdit> {
 public:
  // Puts the characters typed so far into the text.
  void FlushTyped() {
    if (typed_.isEmpty()) return;
    QString run = std::exchange(typed_, QString());
    if (isReadOnly()) return;
    run.truncate(Room());
    if (run.isEmpty()) return;
    QTextCursor cursor = textCursor();
    cursor.insertText(run);
    setTextCursor(cursor);
    ensureCursorVisible();
  }

 protected:
  bool event(QEvent* event) override {
    if (!typed_.isEmpty() && PutsRunInFirst(event->type())) FlushTyped();
    return Bridged<QTextEdit>::event(event);
  }
  // Mouse, drag and drop events come to the viewport.
  bool viewportEvent(QEvent* event) override {
    if (!typed_.isEmpty() && PutsRunInFirst(event->type())) FlushTyped();
    return Bridged<QTextEdit>::viewportEvent(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (TakesInRun(*event)) {
      if (typed_.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { FlushTyped(); }, Qt::QueuedConnection);
      }
      typed_ += event->text();
      event->accept();
      return;
    }
    FlushTyped();
    // A line break is a character too; a full box takes none.
    const bool breaks_line = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                             (event->key() == Qt::Key_Tab && !tabChangesFocus());
    if (breaks_line && !isReadOnly() && Room() == 0 &&
        (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
      event->accept();
      return;
    }
    Bridged<QTextEdit>::keyPressEvent(event);
  }

  // Pastes and drops: as much of the text as the box has room for. Another program's clipboard or
  // selection comes through the bounded read.
  void insertFromMimeData(const QMimeData* source) override {
    if (const std::optional<QClipboard::Mode> mode = OtherProgramsSelectionOf(source)) {
      const bool read = *mode == QClipboard::Selection && selection_read_.has_value();
      const std::optional<QString> text = read ? *selection_read_ : PastedText(*mode);
      selection_read_.reset();
      // A timer's handler during the wait may have locked the box.
      if (!text || isReadOnly()) return;
      InsertWithinRoom(*text);
      return;
    }
    if (source == nullptr || !source->hasText()) {
      Bridged<QTextEdit>::insertFromMimeData(source);
      return;
    }
    InsertWithinRoom(source->text());
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    const qsizetype room = Room();
    if (event->commitString().size() <= room) {
      Bridged<QTextEdit>::inputMethodEvent(event);
      return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(event->commitString().left(room), event->replacementStart(),
                        event->replacementLength());
    Bridged<QTextEdit>::inputMethodEvent(&cut);
    event->accept();
  }

  void dragEnterEvent(QDragEnterEvent* event) override {
    if (RefuseFiles(event)) return;
    Bridged<QTextEdit>::dragEnterEvent(event);
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (RefuseFiles(event)) return;
    Bridged<QTextEdit>::dragMoveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::MiddleButton && CanPasteSelection()) {
      // The selection is read once, before the key handlers decide: the toolkit's paste that
      // follows takes this text instead of asking again.
      const std::optional<QString> text = PastedText(QClipboard::Selection);
      if (text && !text->isEmpty() && PasteRefused()) {
        event->accept();
        return;
      }
      selection_read_ = text;
    }
    Bridged<QTextEdit>::mouseReleaseEvent(event);
    selection_read_.reset();
  }

  void dropEvent(QDropEvent* event) override {
    if (RefuseFiles(event)) return;
    const bool would_insert =
        !isReadOnly() && event->mimeData() != nullptr && canInsertFromMimeData(event->mimeData());
    if (would_insert && PasteRefused()) {
      event->setDropAction(Qt::IgnoreAction);
      event->ignore();
      // Ends the drag inside the box as leaving it would, which takes away the drop caret.
      QDragLeaveEvent leave;
      Bridged<QTextEdit>::dragLeaveEvent(&leave);
      return;
    }
    Bridged<QTextEdit>::dropEvent(event);
  }

 private:
  // Puts in as much of a pasted or dropped text as the box has room for.
  void InsertWithinRoom(QString text) {
    text.truncate(Room());
    if (text.isEmpty()) return;
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(text));
    setTextCursor(cursor);
    ensureCursorVisible();
  }

  [[nodiscard]] static bool RefuseFiles(QDropEvent* event) {
    if (!NamesLocalFiles(event->mimeData())) return false;
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    return true;
  }

  // How many more characters the user may put in, the selection (which an insertion replaces)
  // counted as room.
  [[nodiscard]] qsizetype Room() const {
    const auto* box = static_cast<const TRichEdit*>(control);
    const qsizetype limit = box != nullptr ? box->TextLimit() : TRichEdit::kDefaultTextLimit;
    const QTextCursor cursor = textCursor();
    const qsizetype length =
        document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    return std::max<qsizetype>(0, limit - length);
  }

  // A key that only types its characters: no modifier but Shift, printable text, a box that
  // takes text and is not overwriting.
  [[nodiscard]] bool TakesInRun(const QKeyEvent& event) const {
    const Qt::KeyboardModifiers others =
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier || isReadOnly() || overwriteMode()) return false;
    if (!(textInteractionFlags() & Qt::TextEditable)) return false;
    const QString text = event.text();
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
      if (!c.isPrint() || c.isSurrogate()) return false;
    }
    return true;
  }

  // Events that act on the text or the caret.
  [[nodiscard]] static bool PutsRunInFirst(QEvent::Type type) {
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::InputMethod:
      case QEvent::FocusOut:
      case QEvent::Hide:
      case QEvent::DragEnter:
      case QEvent::Drop:
      case QEvent::ContextMenu:
        return true;
      default:
        return false;
    }
  }

  QString typed_;

  // Runs the key handlers for a Ctrl+V; true when one of them took the key.
  [[nodiscard]] bool PasteRefused() {
    auto* box = static_cast<TRichEdit*>(control);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    return box != nullptr && box->HandleKeyDown(paste);
  }

  [[nodiscard]] bool CanPasteSelection() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return !isReadOnly() && clipboard != nullptr && clipboard->supportsSelection();
  }

  // The selection as a middle click read it (no text, or a text), for the paste of that click
  // alone; unset when no click has read it.
  std::optional<std::optional<QString>> selection_read_;
};

}  // namespace

int TRichEditLines::Count() const {
  owner_.FlushTyped();
  const QTextDocument* document = owner_.Editor()->document();
  // The empty box has one empty block and no lines; a final empty block after a line break is
  // not a line either.
  int count = document->blockCount();
  if (count > 0 && document->lastBlock().text().isEmpty()) --count;
  return count;
}

std::string TRichEditLines::operator[](int index) const {
  owner_.FlushTyped();
  return LineOf(owner_.Editor()->document()->findBlockByNumber(index));
}

std::string TRichEditLines::Text() const {
  std::string text;
  const int count = Count();
  const QTextDocument* document = owner_.Editor()->document();
  QTextBlock block = document->begin();
  for (int i = 0; i < count && block.isValid(); ++i, block = block.next()) {
    text += LineOf(block);
    text += "\r\n";
  }
  return text;
}

void TRichEditLines::SetText(const std::string& text) {
  owner_.FlushTyped();
  QString plain = QString::fromStdString(text);
  plain.replace("\r\n", "\n");
  plain.replace('\r', '\n');
  owner_.Editor()->setPlainText(plain);
}

void TRichEditLines::Add(const std::string& line) {
  std::string text = Text();
  text += line;
  SetText(text);
}

void TRichEditLines::Clear() {
  owner_.FlushTyped();
  owner_.Editor()->clear();
}

TRichEdit::TRichEdit(TComponent* owner) : TWinControl(owner, new RichEditWidget) {
  default_color_ = clWindow;
  QTextEdit* editor = Editor();
  // The platform's box has no context menu of its own.
  editor->setContextMenuPolicy(Qt::NoContextMenu);
  editor->setAcceptRichText(false);
  editor->setTabChangesFocus(true);
  editor->setLineWrapMode(QTextEdit::WidgetWidth);
  editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  UsePlatformLook(*editor->verticalScrollBar());
  editor->horizontalScrollBar()->setAccessibleName(QStringLiteral("Horizontal scroll bar"));
  editor->verticalScrollBar()->setAccessibleName(QStringLiteral("Vertical scroll bar"));
  QObject::connect(editor, &QTextEdit::textChanged, [this] { Fire(OnChange, this); });
  // A paragraph's layout normally throws its shaped glyphs away once its lines are set, so the
  // caret's place after a key and every repaint shape the whole paragraph again: with one long
  // line of words that was most of a key's cost after the layout itself. The changed paragraphs
  // keep theirs; the document still drops them whenever their text or the font changes.
  QTextDocument* document = editor->document();
  QObject::connect(document, &QTextDocument::contentsChange, [document](int from, int, int added) {
    const QTextBlock last = document->findBlock(from + added);
    for (QTextBlock block = document->findBlock(from); block.isValid(); block = block.next()) {
      block.layout()->setCacheEnabled(true);
      if (block == last) break;
    }
  });
}

QTextEdit* TRichEdit::Editor() const {
  return static_cast<QTextEdit*>(Widget());
}

std::string TRichEdit::Caption() const {
  return lines_.Text();
}

void TRichEdit::CaptionChanged() {
  TWinControl::CaptionChanged();
  lines_.SetText(TControl::Caption());
}

void TRichEdit::FlushTyped() const {
  static_cast<RichEditWidget*>(Widget())->FlushTyped();
}

void TRichEdit::SetReadOnly(bool read_only) {
  // What was typed before the box was locked belongs in it.
  FlushTyped();
  read_only_ = read_only;
  Editor()->setReadOnly(read_only);
  // A read-only box still takes the focus and sees keys, as the platform's box does.
  Editor()->setTextInteractionFlags(read_only
                                        ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                        : Qt::TextEditorInteraction);
}

void TRichEdit::SetWordWrap(bool word_wrap) {
  word_wrap_ = word_wrap;
  Editor()->setLineWrapMode(word_wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TRichEdit::SetScrollBars(TScrollStyle style) {
  scroll_bars_ = style;
  const bool vertical = style == ssVertical || style == ssBoth;
  const bool horizontal = style == ssHorizontal || style == ssBoth;
  Editor()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  Editor()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
}

void TRichEdit::SetWantTabs(bool want_tabs) {
  want_tabs_ = want_tabs;
  Editor()->setTabChangesFocus(!want_tabs);
}

void TRichEdit::ColorChanged() {
  QPalette palette = Widget()->palette();
  const TColor c = Color();
  if ((c & 0xFF000000u) == 0)
    palette.setColor(QPalette::Base, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  Widget()->setPalette(palette);
}

}  // namespace forms
