#include "forms/richedit.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <optional>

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
// Another program's text comes through the bounded read of clipboard_text.h, not the toolkit's
// clipboard: a program that never answers costs a paste a second at most, during which the
// window repaints and the timers tick.
class RichEditWidget : public Bridged<QTextEdit> {
 protected:
  void insertFromMimeData(const QMimeData* source) override {
    const std::optional<QClipboard::Mode> mode = OtherProgramsSelectionOf(source);
    if (!mode) {
      Bridged<QTextEdit>::insertFromMimeData(source);
      return;
    }
    const bool read = *mode == QClipboard::Selection && selection_read_.has_value();
    const std::optional<QString> text = read ? *selection_read_ : PastedText(*mode);
    selection_read_.reset();
    // A timer's handler during the wait may have locked the box.
    if (!text || isReadOnly()) return;
    QMimeData plain;
    plain.setText(*text);
    Bridged<QTextEdit>::insertFromMimeData(&plain);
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
  [[nodiscard]] static bool RefuseFiles(QDropEvent* event) {
    if (!NamesLocalFiles(event->mimeData())) return false;
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    return true;
  }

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
  const QTextDocument* document = owner_.Editor()->document();
  // The empty box has one empty block and no lines; a final empty block after a line break is
  // not a line either.
  int count = document->blockCount();
  if (count > 0 && document->lastBlock().text().isEmpty()) --count;
  return count;
}

std::string TRichEditLines::operator[](int index) const {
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

void TRichEdit::SetReadOnly(bool read_only) {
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
