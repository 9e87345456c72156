// The text box's widget: plain text in paragraphs, wrapped into visual lines at the box's width
// (text_wrap.h), each line laid out on its own and only while it is shown. A key costs the lines
// it touches, never the whole paragraph: typing at the end of a long text costs what it costs in
// a short one.
//
// It edits, selects and scrolls by keyboard and mouse as a platform text box does, takes input
// methods' text, copies to and pastes from the clipboard, owns the X selection while text is
// selected, pastes it on a middle click, and takes and gives dragged text. What the user puts in
// is cut to the room the box has left (Room). The box it serves (richedit.cpp) decides which
// pastes and drops go in, and where another program's text comes from.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFontMetricsF>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "forms/text_wrap.h"

class QMimeData;
class QTextLayout;

namespace forms {

class TextBox : public QAbstractScrollArea {
  Q_OBJECT

 public:
  TextBox();
  ~TextBox() override;

  [[nodiscard]] const WrappedText& Text() const { return text_; }
  // The text with LF between paragraphs.
  [[nodiscard]] QString PlainText() const { return text_.Text(); }
  // The program's text: not cut to the room; the caret goes to the start.
  void SetPlainText(const QString& text);
  void Clear() { SetPlainText(QString()); }

  [[nodiscard]] int Caret() const { return caret_; }
  [[nodiscard]] int Anchor() const { return anchor_; }
  [[nodiscard]] int SelectionStart() const { return std::min(caret_, anchor_); }
  [[nodiscard]] int SelectionEnd() const { return std::max(caret_, anchor_); }
  [[nodiscard]] QString SelectedText() const;
  // Selects from anchor to caret (one place: no selection) and shows the caret.
  void Select(int anchor, int caret);
  void MoveCaret(int caret) { Select(caret, caret); }
  void SelectAll();

  // Replaces the characters from..to with text, whatever the room, as the program or a screen
  // reader does; the caret goes after the text.
  void ReplaceText(int from, int to, const QString& text);
  // Puts in what the user typed, pasted or dropped, in place of the selection, as far as the
  // room goes.
  void InsertUserText(QString text);

  void Copy() const;
  void Cut();
  void Paste();
  void ScrollToCaret();

  [[nodiscard]] bool IsReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  [[nodiscard]] bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool word_wrap);
  [[nodiscard]] bool TabChangesFocus() const { return tab_changes_focus_; }
  void SetTabChangesFocus(bool changes) { tab_changes_focus_ = changes; }

  // Where a character is drawn and which character is drawn at a point, in the viewport's
  // coordinates (an offset past the last line is the end).
  [[nodiscard]] QRectF CharacterRect(int offset) const;
  [[nodiscard]] int OffsetAt(QPointF point) const;

  // Called after every change of the text.
  std::function<void()> on_change;

 protected:
  // How many more characters the user may put in, the selection counted as room.
  [[nodiscard]] virtual qsizetype Room() const;
  // A paste (Ctrl+V, or the selection on a middle click) from the toolkit's data object.
  virtual void InsertFromMimeData(const QMimeData* source);
  [[nodiscard]] virtual bool CanInsertFromMimeData(const QMimeData* source) const;

  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool focusNextPrevChild(bool next) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Widths as the box draws its lines: the box's font, laid out by the toolkit.
  class Measure : public LineMeasure {
   public:
    explicit Measure(const QFont& font) : metrics_(font) {}
    void SetFont(const QFont& font) { metrics_ = QFontMetricsF(font); }
    [[nodiscard]] double Width(QStringView text) const override {
      return metrics_.horizontalAdvance(QString::fromRawData(text.data(), text.size()));
    }

   private:
    QFontMetricsF metrics_;
  };
  // A line's layout, kept for as long as the line shows the same characters.
  struct CachedLine {
    QString text;
    std::unique_ptr<QTextLayout> layout;
  };

  // Editing (text_box.cpp) and moving (text_box_keys.cpp).
  [[nodiscard]] bool Editable() const { return !read_only_; }
  [[nodiscard]] bool HandleEditKey(QKeyEvent& event);
  [[nodiscard]] bool HandleMoveKey(QKeyEvent& event);
  void MoveTo(int caret, bool keep_anchor);
  // An edit as undo and redo replay it.
  struct Edit {
    int from = 0;
    QString removed;
    QString inserted;
  };
  enum class Record : std::uint8_t { Undo, Redo, Fresh };
  void Apply(int from, int to, const QString& text, Record record);
  void Undo(std::vector<Edit>& from, Record record);
  void Changed(int from, const QString& removed, const QString& inserted);
  void SelectionChanged();
  void OwnTheSelection() const;
  [[nodiscard]] int NextCharacter(int offset) const;
  [[nodiscard]] int PreviousCharacter(int offset) const;
  [[nodiscard]] int NextWord(int offset) const;
  [[nodiscard]] int PreviousWord(int offset) const;
  [[nodiscard]] int LineMove(int offset, int lines);
  [[nodiscard]] int LineEdge(int offset, bool end) const;

  // Drawing (text_box_view.cpp).
  [[nodiscard]] int LineHeight() const { return line_height_; }
  [[nodiscard]] QTextLayout& Layout(const VisualLine& line) const;
  [[nodiscard]] QRectF CaretRect() const;
  void FontChanged();
  void UpdateGeometry();
  void UpdateScrollBars();
  void UpdateCaret();
  void RestartBlink();
  [[nodiscard]] QPointF Origin() const;
  [[nodiscard]] int VisibleWidth() const;

  // Dragging (text_box_mouse.cpp).
  void StartDrag();

  std::vector<Edit> undo_;
  std::vector<Edit> redo_;

  std::unique_ptr<Measure> measure_;
  WrappedText text_;
  int caret_ = 0;
  int anchor_ = 0;
  double wanted_x_ = -1;  // where Up and Down keep the caret; negative: where it is
  bool read_only_ = false;
  bool word_wrap_ = true;
  bool tab_changes_focus_ = true;

  QString preedit_;
  int preedit_cursor_ = 0;

  int line_height_ = 16;
  double widest_ = 0;  // without wrapping, the widest line laid out so far
  mutable std::vector<CachedLine> cache_;

  QBasicTimer blink_;
  bool caret_shown_ = false;
  int drop_caret_ = -1;  // where dragged text would go, while it is over the box

  enum class Press : std::uint8_t { None, Selecting, OnSelection };
  Press press_ = Press::None;
  QPoint press_at_;
};

}  // namespace forms
