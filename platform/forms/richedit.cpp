#include "forms/richedit.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <optional>
#include <utility>

#include "forms/clipboard_text.h"
#include "forms/file_drop.h"
#include "forms/handler.h"
#include "forms/scrollbar_style.h"
#include "forms/text_box.h"

namespace forms {

namespace {

// The box's widget. A middle click on X11 pastes the selection, and text dragged in from
// anywhere (another program, or a selection of the box itself) is dropped into it; both are
// pastes like Ctrl+V, and like Ctrl+V they reach the key handlers first. A handler that takes
// the key (sets it to 0) refuses the paste or the drop. A dragged file is no text: the box
// refuses it rather than take the file's address as typed words.
//
// Typing is taken in runs. Each key still reaches the key handlers on its own and in order, but
// the characters of plain keys that arrive together (an input tool's burst, a fast typist ahead
// of a busy box) go into the text as one insertion once the keys at hand are handled, and the
// keys never fall behind the timers. Anything else that reaches the box, and anything that reads
// its text, puts the run in first, so the order of keys, clicks and reads stays as it was.
//
// Another program's text comes through the bounded read of clipboard_text.h, not the toolkit's
// clipboard: a program that never answers costs a paste a second at most, during which the
// window repaints and the timers tick.
class RichEditWidget : public Bridged<TextBox> {
 public:
  // Puts the characters typed so far into the text.
  void FlushTyped() {
    if (typed_.isEmpty()) return;
    QString run = std::exchange(typed_, QString());
    if (IsReadOnly()) return;
    InsertUserText(std::move(run));
  }

 protected:
  bool event(QEvent* event) override {
    if (!typed_.isEmpty() && PutsRunInFirst(event->type())) FlushTyped();
    return Bridged<TextBox>::event(event);
  }
  // Mouse, drag and drop events come to the viewport.
  bool viewportEvent(QEvent* event) override {
    if (!typed_.isEmpty() && PutsRunInFirst(event->type())) FlushTyped();
    return Bridged<TextBox>::viewportEvent(event);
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
    Bridged<TextBox>::keyPressEvent(event);
  }

  // Pastes: as much of the text as the box has room for. Another program's clipboard or
  // selection comes through the bounded read.
  void InsertFromMimeData(const QMimeData* source) override {
    if (const std::optional<QClipboard::Mode> mode = OtherProgramsSelectionOf(source)) {
      const bool read = *mode == QClipboard::Selection && selection_read_.has_value();
      const std::optional<QString> text = read ? *selection_read_ : PastedText(*mode);
      selection_read_.reset();
      // A timer's handler during the wait may have locked the box.
      if (!text || IsReadOnly()) return;
      InsertUserText(*text);
      return;
    }
    Bridged<TextBox>::InsertFromMimeData(source);
  }

  void dragEnterEvent(QDragEnterEvent* event) override {
    if (RefuseFiles(event)) return;
    Bridged<TextBox>::dragEnterEvent(event);
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (RefuseFiles(event)) return;
    Bridged<TextBox>::dragMoveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::MiddleButton && CanPasteSelection()) {
      // The selection is read once, before the key handlers decide: the paste that follows
      // takes this text instead of asking again.
      const std::optional<QString> text = PastedText(QClipboard::Selection);
      if (text && !text->isEmpty() && PasteRefused()) {
        event->accept();
        return;
      }
      selection_read_ = text;
    }
    Bridged<TextBox>::mouseReleaseEvent(event);
    selection_read_.reset();
  }

  void dropEvent(QDropEvent* event) override {
    if (RefuseFiles(event)) return;
    const bool would_insert =
        !IsReadOnly() && event->mimeData() != nullptr && CanInsertFromMimeData(event->mimeData());
    if (would_insert && PasteRefused()) {
      event->setDropAction(Qt::IgnoreAction);
      event->ignore();
      // Ends the drag inside the box as leaving it would, which takes away the drop caret.
      QDragLeaveEvent leave;
      Bridged<TextBox>::dragLeaveEvent(&leave);
      return;
    }
    Bridged<TextBox>::dropEvent(event);
  }

  // How many more characters the user may put in, the selection (which an insertion replaces)
  // counted as room.
  [[nodiscard]] qsizetype Room() const override {
    const auto* box = static_cast<const TRichEdit*>(control);
    const qsizetype limit = box != nullptr ? box->TextLimit() : TRichEdit::kDefaultTextLimit;
    const qsizetype length = Text().Length() - (SelectionEnd() - SelectionStart());
    return std::max<qsizetype>(0, limit - length);
  }

 private:
  [[nodiscard]] static bool RefuseFiles(QDropEvent* event) {
    if (!NamesLocalFiles(event->mimeData())) return false;
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    return true;
  }

  // A key that only types its characters: no modifier but Shift, printable text, a box that
  // takes text.
  [[nodiscard]] bool TakesInRun(const QKeyEvent& event) const {
    const Qt::KeyboardModifiers others =
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier || IsReadOnly()) return false;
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
    return !IsReadOnly() && clipboard != nullptr && clipboard->supportsSelection();
  }

  // The selection as a middle click read it (no text, or a text), for the paste of that click
  // alone; unset when no click has read it.
  std::optional<std::optional<QString>> selection_read_;
};

}  // namespace

int TRichEditLines::Count() const {
  owner_.FlushTyped();
  const WrappedText& text = owner_.Editor()->Text();
  // The empty box has one empty paragraph and no lines; a final empty paragraph after a line
  // break is not a line either.
  int count = text.ParagraphCount();
  if (count > 0 && text.Paragraph(count - 1).isEmpty()) --count;
  return count;
}

std::string TRichEditLines::operator[](int index) const {
  owner_.FlushTyped();
  const WrappedText& text = owner_.Editor()->Text();
  if (index < 0 || index >= text.ParagraphCount()) return {};
  return text.Paragraph(index).toStdString();
}

std::string TRichEditLines::Text() const {
  std::string text;
  const int count = Count();
  const WrappedText& shown = owner_.Editor()->Text();
  for (int i = 0; i < count; ++i) {
    text += shown.Paragraph(i).toStdString();
    text += "\r\n";
  }
  return text;
}

void TRichEditLines::SetText(const std::string& text) {
  owner_.FlushTyped();
  QString plain = QString::fromStdString(text);
  plain.replace("\r\n", "\n");
  plain.replace('\r', '\n');
  owner_.Editor()->SetPlainText(plain);
}

void TRichEditLines::Add(const std::string& line) {
  std::string text = Text();
  text += line;
  SetText(text);
}

void TRichEditLines::Clear() {
  owner_.FlushTyped();
  owner_.Editor()->Clear();
}

TRichEdit::TRichEdit(TComponent* owner) : TWinControl(owner, new RichEditWidget) {
  default_color_ = clWindow;
  TextBox* editor = Editor();
  // The platform's box has no context menu of its own.
  editor->setContextMenuPolicy(Qt::NoContextMenu);
  editor->SetTabChangesFocus(true);
  editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  UsePlatformLook(*editor->verticalScrollBar());
  editor->horizontalScrollBar()->setAccessibleName(QStringLiteral("Horizontal scroll bar"));
  editor->verticalScrollBar()->setAccessibleName(QStringLiteral("Vertical scroll bar"));
  editor->on_change = [this] { Fire(OnChange, this); };
}

TextBox* TRichEdit::Editor() const {
  return static_cast<TextBox*>(static_cast<RichEditWidget*>(Widget()));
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
  // A read-only box still takes the focus and sees keys, and its text can be selected, as the
  // platform's box does.
  Editor()->SetReadOnly(read_only);
}

void TRichEdit::SetWordWrap(bool word_wrap) {
  word_wrap_ = word_wrap;
  Editor()->SetWordWrap(word_wrap);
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
  Editor()->SetTabChangesFocus(!want_tabs);
}

void TRichEdit::ColorChanged() {
  QPalette palette = Widget()->palette();
  const TColor c = Color();
  if ((c & 0xFF000000u) == 0)
    palette.setColor(QPalette::Base, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  Widget()->setPalette(palette);
}

}  // namespace forms
