// The text of a text box as paragraphs, each broken into the visual lines the box shows.
//
// A paragraph keeps where each of its visual lines starts. An edit wraps again only from the line
// it touches (a line or two before it, where a word may move back) until a new line starts where
// an old line started, counted after the edit: from there on the text is what it was, so its
// lines are too. A key typed into one long paragraph of words lays out a line or two however
// long the paragraph is, and the layout of each line is the box's to keep (text_box.h).
//
// Lines break after a run of spaces; spaces at the end of a line hang past the edge. A word
// wider than a whole line starts a line of its own and breaks where it fills it.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace forms {

// How wide text is drawn on a line of its own.
class LineMeasure {
 public:
  virtual ~LineMeasure() = default;
  [[nodiscard]] virtual double Width(QStringView text) const = 0;
};

// A place in the text: a paragraph and a character offset within it.
struct TextPosition {
  int paragraph = 0;
  int offset = 0;
};

// One visual line: its paragraph and the range of that paragraph's characters it shows.
struct VisualLine {
  int paragraph = 0;
  int index = 0;  // among the paragraph's lines
  int start = 0;
  int length = 0;
};

class WrappedText {
 public:
  explicit WrappedText(const LineMeasure& measure) : measure_(measure) {}

  // The width lines wrap at; 0 or less: no wrapping, a paragraph is one line. Wraps everything
  // again when it changes, as does Rewrap (for a new font).
  void SetWrapWidth(double width);
  [[nodiscard]] double WrapWidth() const { return wrap_width_; }
  void Rewrap();

  // The text with LF between paragraphs.
  void SetText(const QString& text);
  [[nodiscard]] QString Text() const;
  [[nodiscard]] QString TextBetween(int from, int to) const;
  // Characters, with one for each break between paragraphs.
  [[nodiscard]] int Length() const { return length_; }
  [[nodiscard]] int ParagraphCount() const { return int(paragraphs_.size()); }
  [[nodiscard]] const QString& Paragraph(int index) const {
    return paragraphs_[std::size_t(index)].text;
  }
  [[nodiscard]] const std::vector<int>& LineStarts(int paragraph) const {
    return paragraphs_[std::size_t(paragraph)].starts;
  }

  // Replaces the characters from..to (offsets into the whole text) with text, whose LFs break
  // paragraphs.
  void Replace(int from, int to, const QString& text);

  [[nodiscard]] TextPosition PositionOf(int offset) const;
  [[nodiscard]] int OffsetOf(TextPosition position) const;
  // The offset where a paragraph starts.
  [[nodiscard]] int ParagraphOffset(int paragraph) const;

  [[nodiscard]] int LineCount() const { return line_count_; }
  [[nodiscard]] VisualLine LineAt(int index) const;
  [[nodiscard]] VisualLine LineIn(int paragraph, int index) const;
  // The line after a line; the same line after the last.
  [[nodiscard]] VisualLine NextLine(const VisualLine& line) const;
  // The visual line an offset is shown on; an offset where a wrapped line ends is shown at the
  // start of the next.
  [[nodiscard]] int LineOf(int offset) const;
  // The first visual line of a paragraph.
  [[nodiscard]] int FirstLineOf(int paragraph) const;

  // How many lines have been laid out (broken off their paragraph) since the count was reset.
  [[nodiscard]] long LinesLaidOut() const { return lines_laid_out_; }
  void ResetLinesLaidOut() { lines_laid_out_ = 0; }

 private:
  struct Para {
    QString text;
    std::vector<int> starts{0};
  };

  // Where the line that starts at start ends (where the next starts), or the paragraph's end.
  [[nodiscard]] int LineEnd(const QString& text, int start);
  [[nodiscard]] int BreakWord(const QString& text, int start, int word_end) const;
  // The first line an edit from offset changes can start on.
  [[nodiscard]] static int FirstChangedLine(const Para& para, int offset);
  // Wraps the paragraph again from its line from_line; tail holds the old line starts from the
  // end of the edit on, moved to where their characters are now.
  void WrapFrom(Para& para, int from_line, const std::vector<int>& tail);
  void CountLines();

  const LineMeasure& measure_;
  double wrap_width_ = 0;
  std::vector<Para> paragraphs_{Para{}};
  int length_ = 0;
  int line_count_ = 1;
  long lines_laid_out_ = 0;
};

}  // namespace forms
