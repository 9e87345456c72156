// How the text box draws: only the lines in view, each from a layout of its own kept while it
// stays in view, the caret blinking on top.
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "forms/text_box.h"

namespace forms {

namespace {

// The blank the box leaves around its text.
constexpr int kMargin = 4;
// Lines laid out and kept beyond those in view are thrown away past this many.
constexpr std::size_t kMostKeptLines = 256;

}  // namespace

// The text wraps by means of the measure it is given here, so measure_ must exist before text_ and
// outlive it. FontChanged comes last and sets the line height, which other methods divide by,
// along with the first wrapping and scroll ranges.
TextBox::TextBox() : measure_(std::make_unique<Measure>(font())), text_(*measure_) {
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  FontChanged();
}

TextBox::~TextBox() = default;

// Where the text's top left corner lies in the viewport, negative once scrolled: with the vertical
// bar at 30, y is 4 - 30 = -26. Drawing and hit testing both start from it, so they agree.
QPointF TextBox::Origin() const {
  return {double(kMargin - horizontalScrollBar()->value()),
          double(kMargin - verticalScrollBar()->value())};
}

int TextBox::VisibleWidth() const {
  // At least 1, because UpdateGeometry passes a wrap width of 0 to mean no wrapping.
  return std::max(1, viewport()->width() - 2 * kMargin);
}

// Layouts are found by their text, not their place, so equal lines share one and a line that moves
// needs no new one. Neither the font nor the composition's text is part of the key, so a change to
// either must clear cache_. The reference belongs to the cache: it survives other layouts being
// added, but not a clearing or pruning.
QTextLayout& TextBox::Layout(const VisualLine& line) const {
  QString shown = text_.Paragraph(line.paragraph).mid(line.start, line.length);
  const int at = caret_ - text_.ParagraphOffset(line.paragraph) - line.start;
  // The composition of an input method shows at the caret, in the caret's line only.
  const bool composing = !preedit_.isEmpty() && at >= 0 && at <= line.length &&
                         text_.LineOf(caret_) == text_.FirstLineOf(line.paragraph) + line.index;
  // 0xFFFF is not a character in Unicode, so the key of a composing line stays apart from those of
  // ordinary text. The position is added because the same text with the caret elsewhere looks
  // different.
  const QString key = composing ? shown + QChar(0xFFFF) + QString::number(at) : shown;
  for (CachedLine& kept : cache_) {
    if (kept.text == key) return *kept.layout;
  }
  if (cache_.size() >= kMostKeptLines) cache_.clear();
  auto layout = std::make_unique<QTextLayout>(shown, font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  if (composing) {
    layout->setPreeditArea(at, preedit_);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    layout->setFormats({QTextLayout::FormatRange{at, int(preedit_.size()), underline}});
  }
  layout->beginLayout();
  QTextLine text_line = layout->createLine();
  if (text_line.isValid()) {
    // Where lines break is already decided by text_. A width far beyond any real line keeps this
    // layout from deciding it again.
    text_line.setLineWidth(1e6);
    text_line.setPosition(QPointF(0, 0));
  }
  layout->endLayout();
  cache_.push_back(CachedLine{key, std::move(layout)});
  return *cache_.back().layout;
}

// In viewport coordinates, scrolling included. At a line's end there is no character to span, so
// the width is 0; it is also 0 where the next position lies to the left, as in right-to-left text.
QRectF TextBox::CharacterRect(int offset) const {
  offset = std::clamp(offset, 0, text_.Length());
  const int index = text_.LineOf(offset);
  const VisualLine line = text_.LineAt(index);
  const int in_line = offset - text_.ParagraphOffset(line.paragraph) - line.start;
  const QTextLayout& layout = Layout(line);
  const QTextLine text_line = layout.lineAt(0);
  const double x = text_line.cursorToX(in_line);
  const double next = in_line < line.length ? text_line.cursorToX(in_line + 1) : x;
  const QPointF origin = Origin();
  return {origin.x() + x, origin.y() + index * LineHeight(), std::max(0.0, next - x),
          double(LineHeight())};
}

int TextBox::OffsetAt(QPointF point) const {
  const QPointF origin = Origin();
  const int index = int(std::floor((point.y() - origin.y()) / LineHeight()));
  if (index < 0) return 0;
  if (index >= text_.LineCount()) return text_.Length();
  const VisualLine line = text_.LineAt(index);
  const QTextLine text_line = Layout(line).lineAt(0);
  int in_line = text_line.xToCursor(point.x() - origin.x());
  const QString& para = text_.Paragraph(line.paragraph);
  const int line_end = line.start + line.length;
  // Past the end of a wrapped line the caret goes before the space it broke after, not onto the
  // next line.
  if (in_line >= line.length && line_end < para.size() && line.length > 0)
    in_line = line.length - 1;
  // The clamp keeps the answer within the line even when its layout also holds a composition,
  // whose characters are not yet in the text.
  return text_.ParagraphOffset(line.paragraph) + line.start + std::clamp(in_line, 0, line.length);
}

QRectF TextBox::CaretRect() const {
  QRectF place = CharacterRect(caret_);
  if (!preedit_.isEmpty()) {
    const int index = text_.LineOf(caret_);
    const VisualLine line = text_.LineAt(index);
    const int at = caret_ - text_.ParagraphOffset(line.paragraph) - line.start;
    // The layout has the composition inserted at the caret, so its own cursor is counted on from
    // there: caret 5 in the line and composition cursor 2 give position 7.
    place.moveLeft(Origin().x() + Layout(line).lineAt(0).cursorToX(at + preedit_cursor_));
  }
  place.setWidth(1);
  return place;
}

void TextBox::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  const QPointF origin = Origin();
  // Only lines touching the area to repaint are visited. With the origin at -26, lines of 20 and
  // an area starting at 0, the first is floor(26 / 20) = 1. An area below the text makes first
  // exceed last, and no line is drawn.
  const int first = std::max(0, int(std::floor((area.top() - origin.y()) / LineHeight())));
  const int last =
      std::min(text_.LineCount() - 1, int(std::floor((area.bottom() - origin.y()) / LineHeight())));
  const QPalette& colours = palette();
  const int selection_start = SelectionStart();
  const int selection_end = SelectionEnd();
  std::vector<const QTextLayout*> shown;
  if (first <= last) {
    VisualLine line = text_.LineAt(first);
    for (int index = first; index <= last; ++index) {
      QTextLayout& layout = Layout(line);
      shown.push_back(&layout);
      const int line_offset = text_.ParagraphOffset(line.paragraph) + line.start;
      QList<QTextLayout::FormatRange> selections;
      // The part of the selection on this line, counted from the line's start. A selection of 3 to
      // 20 on a line at 10 of length 6 gives 0 to 6. A line outside the selection gets an end no
      // greater than its start, and no highlight.
      const int from = std::max(selection_start, line_offset) - line_offset;
      const int to = std::min(selection_end, line_offset + line.length) - line_offset;
      if (to > from) {
        QTextLayout::FormatRange selected;
        selected.start = from;
        selected.length = to - from;
        selected.format.setBackground(colours.brush(QPalette::Highlight));
        selected.format.setForeground(colours.brush(QPalette::HighlightedText));
        selections.push_back(selected);
      }
      painter.setPen(colours.color(QPalette::Text));
      const QPointF at(origin.x(), origin.y() + index * LineHeight());
      layout.draw(&painter, at, selections);
      line = text_.NextLine(line);
    }
  }
  // Layouts of lines that scrolled out of view are not kept.
  if (cache_.size() > shown.size() * 2 + 8) {
    std::erase_if(cache_, [&](const CachedLine& kept) {
      return std::find(shown.begin(), shown.end(), kept.layout.get()) == shown.end();
    });
  }
  // While text is dragged over the box, the place it would drop shows instead of the caret, with
  // or without focus; -1 means no drag.
  if ((caret_shown_ && hasFocus()) || drop_caret_ >= 0) {
    QRectF caret = drop_caret_ >= 0 ? CharacterRect(drop_caret_) : CaretRect();
    caret.setWidth(1);
    painter.fillRect(caret, colours.color(QPalette::Text));
  }
}

// The measure takes the new font first, since rewrapping and the widest line depend on it. Kept
// layouts were made with the old font and must go.
void TextBox::FontChanged() {
  measure_->SetFont(font());
  const QFontMetricsF metrics(font());
  // Rounded up so that lines do not overlap, and at least 1 because it is used as a divisor.
  line_height_ = std::max(1, int(std::ceil(metrics.height())));
  cache_.clear();
  widest_ = 0;
  text_.Rewrap();
  UpdateGeometry();
}

void TextBox::UpdateGeometry() {
  text_.SetWrapWidth(word_wrap_ ? VisibleWidth() : 0);
  // 0 stands for not measured. Measuring goes through every paragraph, so the result is kept
  // across resizes until a font or wrapping change resets it.
  if (!word_wrap_ && widest_ == 0) {
    for (int p = 0; p < text_.ParagraphCount(); ++p)
      widest_ = std::max(widest_, measure_->Width(text_.Paragraph(p)));
  }
  UpdateScrollBars();
  viewport()->update();
}

void TextBox::UpdateScrollBars() {
  QScrollBar* vertical = verticalScrollBar();
  // 50 lines of 20 and two margins make 1008; in a viewport 300 high the bar runs from 0 to 708.
  const int height = text_.LineCount() * LineHeight() + 2 * kMargin;
  vertical->setRange(0, std::max(0, height - viewport()->height()));
  vertical->setPageStep(viewport()->height());
  vertical->setSingleStep(LineHeight());
  QScrollBar* horizontal = horizontalScrollBar();
  // The extra 1 is room for the caret after the last character of the widest line. A wrapped text
  // fits by construction, so its range is empty.
  const int width = word_wrap_ ? 0 : int(std::ceil(widest_)) + 2 * kMargin + 1;
  horizontal->setRange(0, std::max(0, width - viewport()->width()));
  horizontal->setPageStep(viewport()->width());
  horizontal->setSingleStep(LineHeight());
}

void TextBox::SetWordWrap(bool word_wrap) {
  if (word_wrap == word_wrap_) return;
  word_wrap_ = word_wrap;
  widest_ = 0;
  cache_.clear();
  horizontalScrollBar()->setValue(0);
  UpdateGeometry();
}

void TextBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateGeometry();
}

// Repaints everything instead of shifting pixels; the new bar values take effect through Origin().
void TextBox::scrollContentsBy(int, int) {
  viewport()->update();
}

void TextBox::ScrollToCaret() {
  const QRectF caret = CharacterRect(caret_);
  QScrollBar* vertical = verticalScrollBar();
  // The rectangle already counts the scrolling, so a top of -10 means 10 pixels out of view. The
  // bar goes back by 10 and the margin, which leaves the caret 4 below the edge.
  if (caret.top() < 0) {
    vertical->setValue(vertical->value() + int(std::floor(caret.top())) - kMargin);
  } else if (caret.bottom() > viewport()->height()) {
    vertical->setValue(vertical->value() + int(std::ceil(caret.bottom())) - viewport()->height() +
                       kMargin);
  }
  if (word_wrap_) return;
  QScrollBar* horizontal = horizontalScrollBar();
  if (caret.left() < 0) {
    horizontal->setValue(horizontal->value() + int(std::floor(caret.left())) - kMargin);
  } else if (caret.left() + 1 > viewport()->width()) {
    horizontal->setValue(horizontal->value() + int(std::ceil(caret.left())) - viewport()->width() +
                         kMargin);
  }
}

void TextBox::UpdateCaret() {
  caret_shown_ = true;
  RestartBlink();
  viewport()->update();
  // An input method follows the focused widget, so a box without focus stays silent. The flags are
  // those whose answers change as the caret moves.
  if (hasFocus() && QGuiApplication::inputMethod() != nullptr)
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition |
                                           Qt::ImSurroundingText | Qt::ImAnchorPosition);
}

void TextBox::RestartBlink() {
  caret_shown_ = true;
  // The time for a whole cycle, so the timer runs at half of it: 1000 ms means 500 shown and 500
  // hidden. At 0 the platform wants no blinking, and the caret stays shown.
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
}

void TextBox::timerEvent(QTimerEvent* event) {
  // The base class may run timers of its own, which must still reach it.
  if (event->timerId() != blink_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  caret_shown_ = !caret_shown_;
  // Only the caret's surroundings are repainted, with a pixel on each side so that rounding leaves
  // no trace of it.
  viewport()->update(CaretRect().toAlignedRect().adjusted(-1, -1, 1, 1));
}

void TextBox::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  UpdateCaret();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  caret_shown_ = false;
  viewport()->update();
}

void TextBox::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A font change alters every measurement, while colours are read at paint time and need just a
  // repaint.
  if (event->type() == QEvent::FontChange) FontChanged();
  if (event->type() == QEvent::PaletteChange) viewport()->update();
}

}  // namespace forms
