/*
 * Keeps a text as paragraphs with the offsets where their wrapped lines begin, and translates
 * between whole-text offsets, paragraph positions and visual lines. Wrapping goes through
 * WrapFrom, which asks LineEnd for one break after another; LineEnd turns to BreakWord for a word
 * wider than a line. A new text or width wraps everything, while Replace saves the old line starts
 * behind the edit before it changes the text, so that WrapFrom can stop early. The lookups rely on
 * there being at least one paragraph, on starts that ascend from 0, and on length_ and line_count_
 * matching the paragraphs.
 */
#include "forms/text_wrap.h"

#include <QList>
#include <algorithm>

namespace forms {

namespace {

// Only these two characters allow a break; a no-break space counts as part of a word.
bool IsSpace(QChar c) {
  return c == u' ' || c == u'\t';
}

// The old line starts from first_index on, moved by shift.
std::vector<int> Shifted(const std::vector<int>& starts, std::size_t first_index, int shift) {
  std::vector<int> moved;
  moved.reserve(starts.size() - std::min(first_index, starts.size()));
  for (std::size_t i = first_index; i < starts.size(); ++i) moved.push_back(starts[i] + shift);
  return moved;
}

// The index of the first line start at or after offset.
std::size_t FirstStartFrom(const std::vector<int>& starts, int offset) {
  return std::size_t(std::lower_bound(starts.begin(), starts.end(), offset) - starts.begin());
}

}  // namespace

void WrappedText::SetWrapWidth(double width) {
  if (width == wrap_width_) return;
  wrap_width_ = width;
  Rewrap();
}

void WrappedText::Rewrap() {
  // The empty tail makes each paragraph wrap to its end: starts found under another width or font
  // must not be reused.
  for (Para& para : paragraphs_) WrapFrom(para, 0, {});
  CountLines();
}

void WrappedText::SetText(const QString& text) {
  paragraphs_.clear();
  // split keeps empty pieces, so an empty text still gives one empty paragraph, which PositionOf
  // needs for its back().
  for (const QStringView piece : QStringView(text).split(u'\n'))
    paragraphs_.push_back(Para{piece.toString(), {0}});
  length_ = int(text.size());
  Rewrap();
}

QString WrappedText::Text() const {
  return TextBetween(0, length_);
}

QString WrappedText::TextBetween(int from, int to) const {
  QString text;
  if (to <= from) return text;
  text.reserve(to - from);
  const TextPosition start = PositionOf(from);
  int left = to - from;
  for (int p = start.paragraph; p < ParagraphCount() && left > 0; ++p) {
    const QString& para = paragraphs_[std::size_t(p)].text;
    const int offset = p == start.paragraph ? start.offset : 0;
    const int take = std::min(left, int(para.size()) - offset);
    text += QStringView(para).mid(offset, take);
    left -= take;
    // The LF between paragraphs uses up one of the characters asked for: 1 to 4 of "ab\ncd" takes
    // "b", the LF and "c".
    if (left > 0) {
      text += u'\n';
      --left;
    }
  }
  return text;
}

TextPosition WrappedText::PositionOf(int offset) const {
  offset = std::clamp(offset, 0, length_);
  for (int p = 0; p < ParagraphCount(); ++p) {
    const int size = int(paragraphs_[std::size_t(p)].text.size());
    // The end of a paragraph, before its LF, still belongs to it: in "ab\ncd" offset 2 gives {0,
    // 2} and offset 3 gives {1, 0}.
    if (offset <= size) return {p, offset};
    offset -= size + 1;
  }
  return {ParagraphCount() - 1, int(paragraphs_.back().text.size())};
}

int WrappedText::ParagraphOffset(int paragraph) const {
  int offset = 0;
  for (int p = 0; p < paragraph && p < ParagraphCount(); ++p)
    offset += int(paragraphs_[std::size_t(p)].text.size()) + 1;
  return offset;
}

int WrappedText::OffsetOf(TextPosition position) const {
  return ParagraphOffset(position.paragraph) + position.offset;
}

int WrappedText::FirstLineOf(int paragraph) const {
  int line = 0;
  for (int p = 0; p < paragraph && p < ParagraphCount(); ++p)
    line += int(paragraphs_[std::size_t(p)].starts.size());
  return line;
}

VisualLine WrappedText::LineAt(int index) const {
  index = std::clamp(index, 0, line_count_ - 1);
  for (int p = 0; p < ParagraphCount(); ++p) {
    const int count = int(paragraphs_[std::size_t(p)].starts.size());
    if (index < count) return LineIn(p, index);
    index -= count;
  }
  return {};
}

VisualLine WrappedText::LineIn(int paragraph, int index) const {
  const Para& para = paragraphs_[std::size_t(paragraph)];
  const int count = int(para.starts.size());
  const int start = para.starts[std::size_t(index)];
  // The length includes the spaces that hang at the line's end. The index is not clamped here,
  // unlike in LineAt.
  const int end = index + 1 < count ? para.starts[std::size_t(index + 1)] : int(para.text.size());
  return {paragraph, index, start, end - start};
}

VisualLine WrappedText::NextLine(const VisualLine& line) const {
  if (line.index + 1 < int(LineStarts(line.paragraph).size()))
    return LineIn(line.paragraph, line.index + 1);
  if (line.paragraph + 1 < ParagraphCount()) return LineIn(line.paragraph + 1, 0);
  return line;
}

int WrappedText::LineOf(int offset) const {
  const TextPosition at = PositionOf(offset);
  const std::vector<int>& starts = paragraphs_[std::size_t(at.paragraph)].starts;
  const auto after = std::upper_bound(starts.begin(), starts.end(), at.offset);
  return FirstLineOf(at.paragraph) + int(after - starts.begin()) - 1;
}

int WrappedText::BreakWord(const QString& text, int start, int word_end) const {
  // The most characters of the word that fit, and at least one, so that every line holds some.
  int fits = start + 1;
  int over = word_end;
  // Binary search between a length that fits (or the one character granted unmeasured) and one
  // known to be too wide, as the caller has measured the whole word. With start 0, word_end 10 and
  // room for four characters it tries 5, 3 and 4 and returns 4.
  while (over - fits > 1) {
    const int mid = fits + (over - fits) / 2;
    if (measure_.Width(QStringView(text).mid(start, mid - start)) <= wrap_width_) {
      fits = mid;
    } else {
      over = mid;
    }
  }
  return fits;
}

int WrappedText::LineEnd(const QString& text, int start) {
  ++lines_laid_out_;
  const int size = int(text.size());
  if (wrap_width_ <= 0) return size;
  int fitted = -1;  // where the words that fit end, with their spaces
  int pos = start;
  while (pos < size) {
    int word_end = pos;
    while (word_end < size && !IsSpace(text[word_end])) ++word_end;
    int next = word_end;
    while (next < size && IsSpace(text[next])) ++next;
    // The word is measured from the line's start without the spaces after it. At one unit a
    // character and width 5, "aa bb cc" breaks at 6: "aa bb" fits exactly and its space hangs. The
    // result lies past start whenever text is left, so WrapFrom's loop ends.
    if (word_end > pos &&
        measure_.Width(QStringView(text).mid(start, word_end - start)) > wrap_width_) {
      if (fitted >= 0) return fitted;
      // The line's first word is wider than the line.
      return BreakWord(text, start, word_end);
    }
    fitted = next;
    pos = next;
  }
  return size;
}

int WrappedText::FirstChangedLine(const Para& para, int offset) {
  const std::vector<int>& starts = para.starts;
  int line = int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
  // A line that starts inside a word continues a word too wide for a line, which a shorter word
  // could move up to an earlier line: back to the line that starts the word.
  while (line > 0 && !IsSpace(para.text[starts[std::size_t(line)] - 1])) --line;
  // The edit can move the first word of that line up onto the line before.
  return std::max(line - 1, 0);
}

void WrappedText::WrapFrom(Para& para, int from_line, const std::vector<int>& tail) {
  para.starts.resize(std::size_t(from_line) + 1);
  const int size = int(para.text.size());
  int start = para.starts.back();
  for (;;) {
    const int end = LineEnd(para.text, start);
    // Tested before the tail, because an empty old paragraph's start 0 can be moved to the new
    // end, where it would add an empty line.
    if (end >= size) return;
    // Past the edit (the tail holds old lines from there on only) a line that starts where an
    // old line started is that old line, and so is every line after it.
    const auto same = std::lower_bound(tail.begin(), tail.end(), end);
    // With width 5, "aa bb cc dd ee" starts lines at 0, 6 and 12. Deleting the character at 1
    // leaves the tail 5 and 11; the first new line ends at 5, so both are taken over after one
    // layout.
    if (same != tail.end() && *same == end) {
      para.starts.insert(para.starts.end(), same, tail.end());
      return;
    }
    para.starts.push_back(end);
    start = end;
  }
}

void WrappedText::Replace(int from, int to, const QString& text) {
  if (to < from) std::swap(from, to);
  const TextPosition a = PositionOf(from);
  const TextPosition b = PositionOf(to);
  const QList<QStringView> pieces = QStringView(text).split(u'\n');
  int old_lines = 0;
  for (int p = a.paragraph; p <= b.paragraph; ++p)
    old_lines += int(paragraphs_[std::size_t(p)].starts.size());
  // Measured between the clamped positions, so offsets outside the text do not upset the length.
  // Both must be converted back before any paragraph changes.
  length_ += int(text.size()) - (OffsetOf(b) - OffsetOf(a));

  Para& first = paragraphs_[std::size_t(a.paragraph)];
  // Needs the old text and old starts together, so it comes before the edit. The reference stays
  // valid because new paragraphs gather in added until the wrapping is done.
  const int from_line = FirstChangedLine(first, a.offset);
  // The old lines of the text after the edit, moved to where that text goes.
  const Para& last_old = paragraphs_[std::size_t(b.paragraph)];
  const std::size_t tail_index = FirstStartFrom(last_old.starts, b.offset);
  const int last_start = pieces.size() == 1 ? a.offset : 0;
  const int edit_end = last_start + int(pieces.back().size());
  // Tail and suffix are taken now because last_old may be the same paragraph as first, whose text
  // and starts change below.
  const std::vector<int> tail = Shifted(last_old.starts, tail_index, edit_end - b.offset);
  const QString suffix =
      a.paragraph == b.paragraph && pieces.size() == 1 ? QString() : last_old.text.mid(b.offset);

  std::vector<Para> added;
  if (pieces.size() == 1) {
    if (a.paragraph == b.paragraph) {
      first.text.replace(a.offset, b.offset - a.offset, pieces.front().toString());
    } else {
      first.text.truncate(a.offset);
      first.text += pieces.front();
      first.text += suffix;
    }
    WrapFrom(first, from_line, tail);
  } else {
    first.text.truncate(a.offset);
    first.text += pieces.front();
    // No tail here: the text after the edit moves to the last added paragraph, which gets the tail
    // instead.
    WrapFrom(first, from_line, {});
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
      added.push_back(Para{pieces[i].toString(), {0}});
      WrapFrom(added.back(), 0, {});
    }
    added.push_back(Para{pieces.back().toString() + suffix, {0}});
    WrapFrom(added.back(), 0, tail);
  }
  const auto erase_from = paragraphs_.begin() + a.paragraph + 1;
  // The paragraphs after the first that the edit reached go before the new ones take their place;
  // what was left of the last one is already in the suffix.
  paragraphs_.erase(erase_from, erase_from + (b.paragraph - a.paragraph));
  int new_lines = int(paragraphs_[std::size_t(a.paragraph)].starts.size());
  // Counted before the insertion, which moves the starts out of added.
  for (const Para& para : added) new_lines += int(para.starts.size());
  paragraphs_.insert(paragraphs_.begin() + a.paragraph + 1, std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
  line_count_ += new_lines - old_lines;
}

void WrappedText::CountLines() {
  line_count_ = 0;
  for (const Para& para : paragraphs_) line_count_ += int(para.starts.size());
}

}  // namespace forms
