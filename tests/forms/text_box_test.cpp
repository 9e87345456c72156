// The text box's own editing: keys that move, select and edit, the read-only box, Tab, wrapping
// on and off, the input method's composition, the mouse, what a screen reader reads, and what one
// key costs in lines laid out.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/richedit.h"
#include "forms/text_box.h"

namespace forms {
namespace {

class Box : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    box.SetParent(&form);
    box.SetBounds(8, 8, 280, 180);
    box.Font().SetHeight(-16);
    box.OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) { keys.push_back(key); };
    box.OnChange = [this](TObject*) { ++changes; };
    form.Show();
    QApplication::setActiveWindow(form.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    box.SetFocus();
  }
  void TearDown() override { form.Hide(); }

  TextBox& Editor() { return *box.Editor(); }
  void Start(const std::string& text) {
    box.Lines().SetText(text);
    Editor().MoveCaret(Editor().Text().Length());
    keys.clear();
    changes = 0;
  }
  // A click, drag or release on the text at a point of the viewport, as the window system sends it.
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons held = Qt::LeftButton) {
    QMouseEvent event(type, at, Editor().viewport()->mapToGlobal(at), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(Editor().viewport(), &event);
  }
  QPointF CentreOf(int offset) { return Editor().CharacterRect(offset).center(); }

  TForm form{nullptr};
  TRichEdit box{&form};
  std::vector<std::uint16_t> keys;
  int changes = 0;
};

struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
};

void Press(QWidget* to, const std::vector<Key>& keys) {
  for (const Key& k : keys) QTest::keyClick(to, k.key, k.mods);
}

TEST_F(Box, KeysMoveSelectAndEditAsInAPlatformBox) {
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const struct {
    const char* what;
    std::string start;  // the caret at its end
    std::vector<Key> keys;
    const char* typed;  // after the keys
    const char* text;
  } cases[] = {
      {"Home, then a letter", "abc def", {{Qt::Key_Home}}, "x", "xabc def\r\n"},
      {"Left twice and Backspace",
       "abcdef",
       {{Qt::Key_Left}, {Qt::Key_Left}, {Qt::Key_Backspace}},
       "",
       "abcef\r\n"},
      {"Delete at the start", "abcdef", {{Qt::Key_Home, ctrl}, {Qt::Key_Delete}}, "", "bcdef\r\n"},
      {"Shift+Left selects, a letter replaces",
       "abcdef",
       {{Qt::Key_Left, shift}, {Qt::Key_Left, shift}},
       "Z",
       "abcdZ\r\n"},
      {"Ctrl+Left goes back a word",
       "one two three",
       {{Qt::Key_Left, ctrl}},
       "X",
       "one two Xthree\r\n"},
      {"Ctrl+Right goes on a word",
       "one two three",
       {{Qt::Key_Home}, {Qt::Key_Right, ctrl}},
       "X",
       "one Xtwo three\r\n"},
      {"Up keeps the column", "abc\r\nabc", {{Qt::Key_Up}}, "X", "abcX\r\nabc\r\n"},
      {"Down from the first line",
       "abc\r\nabc",
       {{Qt::Key_Home, ctrl}, {Qt::Key_Down}},
       "X",
       "abc\r\nXabc\r\n"},
      {"Ctrl+A and Delete", "one\r\ntwo", {{Qt::Key_A, ctrl}, {Qt::Key_Delete}}, "", ""},
      {"Enter breaks the line", "ab", {{Qt::Key_Left}, {Qt::Key_Return}}, "", "a\r\nb\r\n"},
      {"Backspace joins lines", "ab\r\ncd", {{Qt::Key_Home}, {Qt::Key_Backspace}}, "", "abcd\r\n"},
      {"Ctrl+Backspace takes a word", "one two", {{Qt::Key_Backspace, ctrl}}, "", "one \r\n"},
      {"Ctrl+X and Ctrl+V",
       "abc def",
       {{Qt::Key_Home, shift}, {Qt::Key_X, ctrl}, {Qt::Key_V, ctrl}, {Qt::Key_V, ctrl}},
       "",
       "abc defabc def\r\n"},
      {"Ctrl+C and Shift+Insert",
       "abc",
       {{Qt::Key_A, ctrl}, {Qt::Key_C, ctrl}, {Qt::Key_End, ctrl}, {Qt::Key_Insert, shift}},
       "",
       "abcabc\r\n"},
      {"Shift+End from the start selects the line",
       "abc\r\ndef",
       {{Qt::Key_Home, ctrl}, {Qt::Key_End, shift}},
       "Z",
       "Z\r\ndef\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.start);
    Press(&Editor(), c.keys);
    QTest::keyClicks(&Editor(), c.typed);
    EXPECT_EQ(box.Lines().Text(), c.text);
    // Every key reached the key handlers.
    EXPECT_GE(keys.size(), c.keys.size());
  }
}

// PageUp and PageDown move the caret by the lines in view, less one, and scroll the text along.
TEST_F(Box, PageUpAndPageDownMoveByWhatIsInView) {
  std::string lines;
  for (int i = 0; i < 60; ++i) lines += "line " + std::to_string(i) + "\r\n";
  Start(lines);
  const int page = int(Editor().viewport()->height() / Editor().CharacterRect(0).height()) - 1;
  ASSERT_GT(page, 2);
  QTest::keyClick(&Editor(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&Editor(), Qt::Key_PageDown);
  EXPECT_EQ(Editor().Text().LineOf(Editor().Caret()), page);
  EXPECT_GT(Editor().verticalScrollBar()->value(), 0);
  QTest::keyClick(&Editor(), Qt::Key_PageDown);
  QTest::keyClick(&Editor(), Qt::Key_PageUp);
  EXPECT_EQ(Editor().Text().LineOf(Editor().Caret()), page);
  const QRectF caret = Editor().CharacterRect(Editor().Caret());
  EXPECT_GE(caret.top(), 0);
  EXPECT_LE(caret.bottom(), Editor().viewport()->height());
}

// Ctrl+Z takes back the last edit (letters typed one after another together), Ctrl+Shift+Z puts
// it in again; the program's text starts afresh.
TEST_F(Box, UndoAndRedo) {
  Start("ab");
  QTest::keyClicks(&Editor(), "cd");
  box.FlushTyped();
  QTest::keyClicks(&Editor(), "efg");
  QTest::keyClick(&Editor(), Qt::Key_Backspace);
  QTest::keyClick(&Editor(), Qt::Key_Backspace);
  EXPECT_EQ(box.Lines().Text(), "abcde\r\n");
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  QTest::keyClick(&Editor(), Qt::Key_Z, ctrl);
  EXPECT_EQ(box.Lines().Text(), "abcdefg\r\n") << "the two Backspaces are taken back together";
  QTest::keyClick(&Editor(), Qt::Key_Z, ctrl);
  EXPECT_EQ(box.Lines().Text(), "ab\r\n");
  QTest::keyClick(&Editor(), Qt::Key_Z, ctrl);
  EXPECT_EQ(box.Lines().Text(), "ab\r\n") << "nothing before the program's text";
  QTest::keyClick(&Editor(), Qt::Key_Z, ctrl | Qt::ShiftModifier);
  EXPECT_EQ(box.Lines().Text(), "abcdefg\r\n");
  QTest::keyClicks(&Editor(), "h");
  QTest::keyClick(&Editor(), Qt::Key_Z, ctrl | Qt::ShiftModifier);
  EXPECT_EQ(box.Lines().Text(), "abcdefgh\r\n") << "a new edit ends what can be put in again";
}

// Every change of the text is a change for OnChange: a key, a paste, the program's text.
TEST_F(Box, EveryChangeFiresOnChange) {
  Start("");
  QTest::keyClicks(&Editor(), "ab");
  QApplication::processEvents();
  EXPECT_EQ(changes, 1) << "the two keys of a run go in as one change";
  QTest::keyClick(&Editor(), Qt::Key_Backspace);
  EXPECT_EQ(changes, 2);
  QApplication::clipboard()->setText("pasted");
  QTest::keyClick(&Editor(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(changes, 3);
  box.Lines().SetText("set");
  box.Lines().Clear();
  EXPECT_EQ(changes, 5);
  QTest::keyClick(&Editor(), Qt::Key_Left);
  EXPECT_EQ(changes, 5) << "a caret move is no change";
}

// A locked box still has the focus, sees every key and lets its text be selected and copied,
// but nothing the user does changes the text.
TEST_F(Box, ReadOnlyBoxSeesKeysAndSelectsButKeepsItsText) {
  Start("locked words");
  box.SetReadOnly(true);
  QApplication::clipboard()->setText("pasted");
  Press(&Editor(), {{Qt::Key_Backspace},
                    {Qt::Key_Return},
                    {Qt::Key_V, Qt::ControlModifier},
                    {Qt::Key_Home},
                    {Qt::Key_End, Qt::ShiftModifier}});
  QTest::keyClicks(&Editor(), "typed");
  QApplication::processEvents();
  EXPECT_EQ(box.Lines().Text(), "locked words\r\n");
  EXPECT_EQ(changes, 0);
  // Ten keys, and Ctrl and Shift pressed for two of them.
  EXPECT_EQ(keys.size(), 12U);
  EXPECT_EQ(QApplication::focusWidget(), box.Widget());
  box.SetReadOnly(false);
  Start("locked words");
  box.SetReadOnly(true);
  Press(&Editor(),
        {{Qt::Key_Home}, {Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_C, Qt::ControlModifier}});
  EXPECT_EQ(Editor().SelectedText(), "locked words");
  EXPECT_EQ(QApplication::clipboard()->text(), "locked words");
  box.SetReadOnly(false);
}

// Tab goes into a box that wants tabs and moves the focus on from one that does not.
TEST_F(Box, TabIsTypedOnlyWhereTheBoxWantsIt) {
  TRichEdit next(&form);
  next.SetParent(&form);
  next.SetBounds(8, 190, 100, 8);
  box.SetFocus();
  Start("a");
  box.SetWantTabs(true);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(box.Lines().Text(), "a\t\r\n");
  EXPECT_EQ(QApplication::focusWidget(), box.Widget());
  box.SetWantTabs(false);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(box.Lines().Text(), "a\t\r\n");
  EXPECT_NE(QApplication::focusWidget(), box.Widget());
  box.SetFocus();
}

// With word wrap a long line is drawn on many lines inside the box; without, on one, which the
// horizontal scroll bar reaches the end of.
TEST_F(Box, WordWrapOnAndOff) {
  box.SetScrollBars(ssBoth);
  std::string words;
  for (int i = 0; i < 20; ++i) words += "wrapped words ";
  Start(words + "\r\nsecond");
  EXPECT_GT(Editor().Text().LineCount(), 4);
  EXPECT_EQ(Editor().horizontalScrollBar()->maximum(), 0);
  box.SetWordWrap(false);
  EXPECT_EQ(Editor().Text().LineCount(), 2);
  EXPECT_GT(Editor().horizontalScrollBar()->maximum(), 1000);
  // The caret at the end of the long line is scrolled into view.
  Editor().MoveCaret(int(words.size()));
  const QRectF caret = Editor().CharacterRect(Editor().Caret());
  EXPECT_GE(caret.left(), 0);
  EXPECT_LE(caret.left(), Editor().viewport()->width());
  box.SetWordWrap(true);
  EXPECT_GT(Editor().Text().LineCount(), 4);
  box.SetScrollBars(ssNone);
}

// Typing below the last line in view scrolls the box so that the caret stays in view.
TEST_F(Box, TheCaretStaysInView) {
  Start("");
  for (int i = 0; i < 30; ++i) QTest::keyClick(&Editor(), Qt::Key_Return);
  QTest::keyClicks(&Editor(), "last");
  QApplication::processEvents();
  const QRectF caret = Editor().CharacterRect(Editor().Caret());
  EXPECT_GT(Editor().verticalScrollBar()->value(), 0);
  EXPECT_GE(caret.top(), 0);
  EXPECT_LE(caret.bottom(), Editor().viewport()->height());
}

// An input method's composition is shown, not typed; what it commits goes in as far as it fits.
TEST_F(Box, InputMethodCompositionAndCommit) {
  Start("ab");
  box.SetMaxLength(4);
  const QImage before = Editor().viewport()->grab().toImage();
  QInputMethodEvent composing(QStringLiteral("xyz"), {});
  QApplication::sendEvent(&Editor(), &composing);
  EXPECT_EQ(box.Lines().Text(), "ab\r\n");
  EXPECT_NE(Editor().viewport()->grab().toImage(), before) << "the composition is not drawn";
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("xyz"));
  QApplication::sendEvent(&Editor(), &commit);
  EXPECT_EQ(box.Lines().Text(), "abxy\r\n");
  EXPECT_EQ(static_cast<QWidget&>(Editor()).inputMethodQuery(Qt::ImSurroundingText).toString(),
            "abxy");
  EXPECT_EQ(static_cast<QWidget&>(Editor()).inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
  box.SetMaxLength(0);
}

// A click puts the caret where it points, a drag selects from the press to the pointer, a double
// click selects the word under the pointer.
TEST_F(Box, MouseClickDragAndDoubleClick) {
  Start("alpha beta gamma");
  Mouse(QEvent::MouseButtonPress, CentreOf(6) - QPointF(2, 0));
  Mouse(QEvent::MouseButtonRelease, CentreOf(6) - QPointF(2, 0), Qt::NoButton);
  EXPECT_EQ(Editor().Caret(), 6);
  Mouse(QEvent::MouseButtonPress, CentreOf(0) - QPointF(2, 0));
  Mouse(QEvent::MouseMove, CentreOf(4) + QPointF(2, 0));
  Mouse(QEvent::MouseButtonRelease, CentreOf(4) + QPointF(2, 0), Qt::NoButton);
  EXPECT_EQ(Editor().SelectedText(), "alpha");
  Mouse(QEvent::MouseButtonDblClick, CentreOf(12));
  EXPECT_EQ(Editor().SelectedText(), "gamma");
}

// The box's colour is the ground its text is drawn on; the text keeps the font's colour.
TEST_F(Box, ColourIsTheGroundOfTheText) {
  Start("words");
  box.SetColor(clOlive);
  const QImage shown = Editor().viewport()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(shown.width() - 3, shown.height() - 3), QColor(0x80, 0x80, 0));
  bool ink = false;
  const QRect first = Editor().CharacterRect(0).toAlignedRect();
  for (int y = first.top(); y <= first.bottom(); ++y) {
    for (int x = first.left(); x <= first.right(); ++x) {
      if (qGray(shown.pixel(x, y)) < 60) ink = true;
    }
  }
  EXPECT_TRUE(ink) << "the first letter is not drawn in black";
  box.SetColor(clWindow);
}

// A screen reader finds an editable text, reads its text with LF between lines and where each
// character lies, and can edit it while the box is not locked.
TEST_F(Box, ScreenReadersReadAndEditTheText) {
  Start("one two\r\nthree");
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box.Widget());
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::EditableText);
  QAccessibleTextInterface* text = iface->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 13);
  EXPECT_EQ(text->text(0, -1), "one two\nthree");
  EXPECT_EQ(text->text(4, 7), "two");
  const QRect first = text->characterRect(0);
  const QRect later = text->characterRect(9);
  EXPECT_GT(first.width(), 0);
  EXPECT_GT(later.top(), first.top()) << "the second line is drawn lower";
  EXPECT_EQ(text->offsetAtPoint(later.center()), 9);
  // The line and the word at an offset, and those before and after it.
  int start = 0;
  int end = 0;
  EXPECT_EQ(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end), "one two\n");
  EXPECT_EQ(text->textAtOffset(9, QAccessible::LineBoundary, &start, &end), "three");
  EXPECT_EQ(start, 8);
  EXPECT_EQ(text->textBeforeOffset(9, QAccessible::LineBoundary, &start, &end), "one two\n");
  EXPECT_EQ(text->textAfterOffset(2, QAccessible::LineBoundary, &start, &end), "three");
  EXPECT_EQ(text->textAtOffset(5, QAccessible::WordBoundary, &start, &end), "two");
  EXPECT_EQ(text->textAfterOffset(1, QAccessible::WordBoundary, &start, &end), "two");
  EXPECT_EQ(text->textAtOffset(9, QAccessible::CharBoundary, &start, &end), "h");
  ASSERT_NE(iface->editableTextInterface(), nullptr);
  iface->editableTextInterface()->insertText(3, QStringLiteral(","));
  EXPECT_EQ(box.Lines().Text(), "one, two\r\nthree\r\n");
  EXPECT_EQ(changes, 1);
  box.SetReadOnly(true);
  EXPECT_EQ(iface->editableTextInterface(), nullptr);
  EXPECT_TRUE(iface->state().readOnly);
  box.SetReadOnly(false);
}

// One key at the end of a long line of words lays out as few lines in a 64K text as in a 1K
// text: a count, not a time.
TEST_F(Box, AKeyAtTheEndLaysOutAFewLinesWhateverTheLength) {
  box.SetMaxLength(1 << 20);
  std::vector<long> laid_out;
  for (const int length : {1 << 10, 1 << 16}) {
    std::string words;
    while (int(words.size()) < length) words += "the quick brown fox jumps over 42 lazy dogs ";
    words.resize(std::size_t(length));
    Start(words);
    ASSERT_GT(Editor().Text().LineCount(), length / 80);
    long most = 0;
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_B, Qt::Key_Backspace}) {
      const long before = Editor().Text().LinesLaidOut();
      QTest::keyClick(&Editor(), key);
      box.FlushTyped();
      (void)Editor().viewport()->grab();
      most = std::max(most, Editor().Text().LinesLaidOut() - before);
    }
    laid_out.push_back(most);
  }
  // The line the key is on and the one before, and a new line when the key wraps: at most
  // three, however long the text.
  for (const long lines : laid_out) {
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 3);
  }
  box.SetMaxLength(0);
}

}  // namespace
}  // namespace forms
