// The text box's lines: where paragraphs wrap, and that wrapping again after an edit from only
// the lines it touches gives the lines a wrap of the whole text gives.
#include <gtest/gtest.h>

#include <QString>
#include <random>
#include <string>
#include <vector>

#include "forms/text_wrap.h"

namespace forms {
namespace {

// Every character one unit wide, so that the expected lines can be counted by hand.
class Monospace : public LineMeasure {
 public:
  [[nodiscard]] double Width(QStringView text) const override { return double(text.size()); }
};

// A font where letters differ in width, as they do on screen: 'm' and 'w' are wide, 'i' and
// 'l' narrow.
class Proportional : public LineMeasure {
 public:
  [[nodiscard]] double Width(QStringView text) const override {
    double width = 0;
    for (const QChar c : text) {
      width += c == u'm' || c == u'w' ? 1.6 : c == u'i' || c == u'l' ? 0.4 : c == u' ' ? 0.5 : 1.0;
    }
    return width;
  }
};

std::vector<std::vector<int>> Starts(const WrappedText& text) {
  std::vector<std::vector<int>> starts;
  for (int p = 0; p < text.ParagraphCount(); ++p) starts.push_back(text.LineStarts(p));
  return starts;
}

// The lines of the same text wrapped from nothing.
std::vector<std::vector<int>> FreshStarts(const WrappedText& shown, const LineMeasure& measure) {
  WrappedText fresh(measure);
  fresh.SetWrapWidth(shown.WrapWidth());
  fresh.SetText(shown.Text());
  return Starts(fresh);
}

std::string Words(int length) {
  static const std::string kWords = "the quick brown fox jumps over 42 lazy dogs ";
  std::string text;
  while (int(text.size()) < length) text += kWords;
  text.resize(std::size_t(length));
  return text;
}

TEST(WrappedText, BreaksAfterSpacesAndInsideWordsWiderThanALine) {
  const Monospace measure;
  const struct {
    const char* text;
    double width;
    std::vector<std::vector<int>> starts;
  } cases[] = {
      {"", 10, {{0}}},
      {"aaa bbb ccc", 7, {{0, 8}}},             // "aaa bbb" fills the line exactly
      {"aaa bbb ccc", 6, {{0, 4, 8}}},          // "aaa bbb" is one too wide
      {"aaa     bbb", 4, {{0, 8}}},             // spaces hang past the edge
      {"abcdefghij", 4, {{0, 4, 8}}},           // a word wider than the line
      {"ab abcdefghij c", 4, {{0, 3, 7, 11}}},  // it starts a line of its own
      {"one\ntwo three\n\nfour", 5, {{0}, {0, 4}, {0}, {0}}},
      {"aaa bbb ccc", 0, {{0}}},  // no wrapping
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WrappedText text(measure);
    text.SetWrapWidth(c.width);
    text.SetText(QString::fromUtf8(c.text));
    EXPECT_EQ(Starts(text), c.starts);
    EXPECT_EQ(text.Text(), QString::fromUtf8(c.text));
    int lines = 0;
    for (const auto& para : c.starts) lines += int(para.size());
    EXPECT_EQ(text.LineCount(), lines);
  }
}

// Edits anywhere, of any kind; after each the lines are those of the whole text wrapped again,
// the text is what the edit made it, and the count of lines is the sum of the paragraphs'.
TEST(WrappedText, AnEditWrapsAsTheWholeTextWrappedAgain) {
  const QString words = QString::fromStdString(Words(400));
  const QString longword = QStringLiteral("the supercalifragilisticexpialidocious word ") +
                           QString(30, u'x') + QStringLiteral(" end of it");
  const struct {
    const char* what;
    QString start;
    double width;
    int from;  // negative: from the end
    int to;
    const char* inserted;
  } cases[] = {
      {"insert at the start", words, 20, 0, 0, "zz "},
      {"insert a letter in the middle", words, 20, 200, 200, "w"},
      {"insert at the end", words, 20, -1, -1, "a"},
      {"insert a space at the end", words, 20, -1, -1, " "},
      {"delete at the start", words, 20, 0, 1, ""},
      {"delete in the middle", words, 20, 150, 160, ""},
      {"delete at the end", words, 20, -6, -1, ""},
      {"delete the space before a wrap", words, 20, 19, 20, ""},
      {"a space typed into the first word of a line", words, 20, 22, 22, " "},
      {"a long word typed in the middle", words, 20, 100, 100, "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"},
      {"a long word shortened", longword, 12, 8, 30, ""},
      {"a long word split by a space", longword, 12, 14, 14, " "},
      {"the end of a long word removed", longword, 12, 44, 70, ""},
      // Shortened to what its first line held, the word fits after "i " again.
      {"a word wider than a line cut to one line", QStringLiteral("i aaaaaaaaaaamaaaa"), 12, 13, 18,
       ""},
      {"a line break typed", words, 20, 210, 210, "\n"},
      {"paragraphs pasted in", words, 20, 50, 60, "one\ntwo words\n\nthree"},
      {"paragraphs joined", QStringLiteral("first line of words\nsecond line\nthird"), 9, 19, 20,
       ""},
      {"across paragraphs", QStringLiteral("alpha beta gamma\ndelta epsilon\nzeta eta"), 11, 6, 35,
       "x y"},
      {"no wrapping", words, 0, 100, 110, "inserted"},
  };
  const Monospace monospace;
  const Proportional proportional;
  for (const LineMeasure* measure : {static_cast<const LineMeasure*>(&monospace),
                                     static_cast<const LineMeasure*>(&proportional)}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      WrappedText text(*measure);
      text.SetWrapWidth(c.width);
      text.SetText(c.start);
      const int length = text.Length();
      const int from = c.from < 0 ? length + 1 + c.from : c.from;
      const int to = c.to < 0 ? length + 1 + c.to : c.to;
      const QString inserted = QString::fromUtf8(c.inserted);
      text.Replace(from, to, inserted);
      QString expected = c.start;
      expected.replace(from, to - from, inserted);
      EXPECT_EQ(text.Text(), expected);
      EXPECT_EQ(text.Length(), expected.size());
      EXPECT_EQ(Starts(text), FreshStarts(text, *measure));
      WrappedText fresh(*measure);
      fresh.SetWrapWidth(c.width);
      fresh.SetText(expected);
      EXPECT_EQ(text.LineCount(), fresh.LineCount());
    }
  }
}

// Typing a text key by key, then taking it out key by key, at many widths: after every key the
// lines are those of the whole text wrapped again.
TEST(WrappedText, KeyByKeyEveryLineIsWhereAFreshWrapPutsIt) {
  const Proportional measure;
  const QString typed = QStringLiteral("we will win mill milk iiii wwwwwwwwwwwwwwww ll m ");
  for (const double width : {3.0, 5.5, 8.0, 13.0}) {
    SCOPED_TRACE(width);
    WrappedText text(measure);
    text.SetWrapWidth(width);
    text.SetText(QStringLiteral("start "));
    for (const QChar c : typed) {
      text.Replace(text.Length(), text.Length(), QString(c));
      ASSERT_EQ(Starts(text), FreshStarts(text, measure)) << text.Text().toStdString();
    }
    while (text.Length() > 0) {
      text.Replace(0, 1, QString());
      ASSERT_EQ(Starts(text), FreshStarts(text, measure)) << text.Text().toStdString();
    }
  }
}

// Random edits of random texts, with line breaks and words wider than a line among them: after
// each the lines are those of a fresh wrap. Each case has its own seed, so one failing case
// replays alone.
TEST(WrappedText, RandomEditsWrapAsAFreshWrap) {
  const Proportional measure;
  const QString letters = QStringLiteral("aimlw  \n");
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto below = [&](int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); };
    const auto words = [&](int length) {
      QString text;
      for (int i = 0; i < length; ++i) text += letters[below(int(letters.size()))];
      return text;
    };
    WrappedText text(measure);
    text.SetWrapWidth(2.0 + below(14));
    text.SetText(words(below(120)));
    QString expected = text.Text();
    for (int edit = 0; edit < 30; ++edit) {
      const int from = below(text.Length() + 1);
      const int to = std::min(text.Length(), from + (below(3) == 0 ? below(20) : 0));
      const QString inserted = words(below(3) == 0 ? below(30) : below(3));
      text.Replace(from, to, inserted);
      expected.replace(from, to - from, inserted);
      ASSERT_EQ(text.Text(), expected);
      ASSERT_EQ(Starts(text), FreshStarts(text, measure)) << "after edit " << edit;
      WrappedText fresh(measure);
      fresh.SetWrapWidth(text.WrapWidth());
      fresh.SetText(expected);
      ASSERT_EQ(text.LineCount(), fresh.LineCount());
    }
  }
}

TEST(WrappedText, ANewWidthWrapsEverythingAgain) {
  const Monospace measure;
  WrappedText text(measure);
  text.SetWrapWidth(20);
  text.SetText(QString::fromStdString(Words(300)) + QStringLiteral("\nsecond paragraph here"));
  const int narrow_lines = text.LineCount();
  text.SetWrapWidth(45);
  EXPECT_EQ(Starts(text), FreshStarts(text, measure));
  EXPECT_LT(text.LineCount(), narrow_lines);
  text.SetWrapWidth(0);
  EXPECT_EQ(text.LineCount(), 2);
}

// Offsets, paragraphs and visual lines agree: each line's range is the paragraph's characters it
// shows, and an offset is shown on the line whose range holds it.
TEST(WrappedText, OffsetsLinesAndParagraphsAgree) {
  const Monospace measure;
  WrappedText text(measure);
  text.SetWrapWidth(6);
  text.SetText(QStringLiteral("aaa bbb ccc\n\ndd eee"));
  EXPECT_EQ(text.LineCount(), 5);
  const struct {
    int offset;
    int paragraph, in_paragraph, line;
  } cases[] = {
      {0, 0, 0, 0},  {3, 0, 3, 0},  {4, 0, 4, 1},  {11, 0, 11, 2},
      {12, 1, 0, 3}, {13, 2, 0, 4}, {19, 2, 6, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    const TextPosition at = text.PositionOf(c.offset);
    EXPECT_EQ(at.paragraph, c.paragraph);
    EXPECT_EQ(at.offset, c.in_paragraph);
    EXPECT_EQ(text.OffsetOf(at), c.offset);
    if (c.line < text.LineCount()) {
      EXPECT_EQ(text.LineOf(c.offset), c.line);
      EXPECT_EQ(text.LineAt(c.line).paragraph, c.paragraph);
    }
  }
  const VisualLine second = text.LineAt(1);
  EXPECT_EQ(text.Paragraph(second.paragraph).mid(second.start, second.length), "bbb ");
  EXPECT_EQ(text.TextBetween(9, 15), QStringLiteral("cc\n\ndd"));
}

// A key at the end of one long paragraph lays out the line or two it touches, as many at 64K
// characters as at 1K: a key's layout does not grow with the text.
TEST(WrappedText, AKeyAtTheEndLaysOutTheSameFewLinesAtAnyLength) {
  const Proportional measure;
  std::vector<long> laid_out;
  for (const int length : {1 << 10, 1 << 16}) {
    WrappedText text(measure);
    text.SetWrapWidth(40);
    text.SetText(QString::fromStdString(Words(length)));
    ASSERT_GT(text.LineCount(), length / 60);
    long most = 0;
    for (const QChar c : QStringLiteral("typed words")) {
      text.ResetLinesLaidOut();
      text.Replace(text.Length(), text.Length(), QString(c));
      most = std::max(most, text.LinesLaidOut());
    }
    text.ResetLinesLaidOut();
    text.Replace(text.Length() - 1, text.Length(), QString());
    most = std::max(most, text.LinesLaidOut());
    laid_out.push_back(most);
  }
  EXPECT_LE(laid_out.back(), 3);
  EXPECT_EQ(laid_out.front(), laid_out.back());
}

}  // namespace
}  // namespace forms
