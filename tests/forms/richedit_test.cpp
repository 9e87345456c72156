// The text box: text that arrives without a key of its own (Ctrl+V's paste, a drop) reaches the
// key handlers first as Ctrl+V, and a handler that takes the key keeps the text out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTextLayout>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/form.h"
#include "forms/keys.h"
#include "forms/richedit.h"
#include "forms/text_box.h"

namespace forms {
namespace {

enum class Handler : std::uint8_t { LeavesTheKey, TakesTheKey };

class TextBox : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    box.SetParent(&form);
    box.SetBounds(8, 8, 280, 180);
    box.OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState shift) {
      keys.push_back(key);
      ctrl_held = shift.Contains(ssCtrl);
      if (handler == Handler::TakesTheKey) key = 0;
    };
    form.Show();
    QApplication::setActiveWindow(form.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    box.SetFocus();
  }
  void TearDown() override { form.Hide(); }

  // Drags text over the box and drops it there, as the window system delivers a drop. Returns
  // whether the box took the drop.
  bool Drop(const QString& text, Qt::DropActions actions = Qt::CopyAction) {
    QMimeData data;
    data.setText(text);
    return Drop(data, actions);
  }
  bool Drop(QMimeData& data, Qt::DropActions actions = Qt::CopyAction) {
    QWidget* viewport = box.Editor()->viewport();
    const QPointF at(40, 20);
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    entered = enter.isAccepted();
    QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
  }

  TForm form{nullptr};
  TRichEdit box{&form};
  Handler handler = Handler::LeavesTheKey;
  bool entered = false;  // whether the box took the last drag as it came in
  std::vector<std::uint16_t> keys;
  bool ctrl_held = false;
};

TEST_F(TextBox, TextArrivingWithoutAKeyIsCtrlVForTheKeyHandlers) {
  const struct {
    const char* what;
    bool by_drop;
    Handler handler;
    const char* text_after;
  } cases[] = {
      {"paste, key left", false, Handler::LeavesTheKey, "pasted here\r\n"},
      {"paste, key taken", false, Handler::TakesTheKey, ""},
      {"drop, key left", true, Handler::LeavesTheKey, "dropped here\r\n"},
      {"drop, key taken", true, Handler::TakesTheKey, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    box.Lines().Clear();
    keys.clear();
    ctrl_held = false;
    handler = c.handler;
    if (c.by_drop) {
      EXPECT_EQ(Drop("dropped here"), c.handler == Handler::LeavesTheKey);
    } else {
      QApplication::clipboard()->setText("pasted here");
      QTest::keyClick(box.Editor(), Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(box.Lines().Text(), c.text_after);
    // Ctrl+V's paste brings the Ctrl key first; the V is the paste in both cases.
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), 'V');
    EXPECT_TRUE(ctrl_held);
  }
}

// A drop that would put nothing into the box is no paste and no key: onto a read-only box, or
// of something that is not text.
TEST_F(TextBox, DropThatInsertsNothingIsNoKey) {
  box.SetReadOnly(true);
  EXPECT_FALSE(Drop("not taken"));
  EXPECT_EQ(box.Lines().Text(), "");
  box.SetReadOnly(false);

  QMimeData picture;
  picture.setData("image/png", QByteArray("\x89PNG", 4));
  QWidget* viewport = box.Editor()->viewport();
  QDropEvent drop(QPointF(40, 20), Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(box.Lines().Text(), "");
  EXPECT_TRUE(keys.empty());
}

// A file dragged from a file manager is no text: the box refuses it from the moment it comes
// in, whatever text the drag carries beside it, and no key is sent. An address of the web
// dragged with its text is text and stays a paste.
TEST_F(TextBox, DraggedFilesAreRefusedAndWebAddressesStayText) {
  const struct {
    const char* what;
    QList<QUrl> urls;
    const char* text;  // nullptr: the drag carries no text
    bool taken;
  } cases[] = {
      {"a file", {QUrl::fromLocalFile("/tmp/card.bmp")}, nullptr, false},
      {"a file with its path as text",
       {QUrl::fromLocalFile("/tmp/card.bmp")},
       "/tmp/card.bmp",
       false},
      {"a folder and a web page",
       {QUrl("https://example.org/"), QUrl::fromLocalFile("/tmp")},
       "https://example.org/",
       false},
      {"a web page with its text",
       {QUrl("https://example.org/words")},
       "three dropped words",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    box.Lines().Clear();
    keys.clear();
    QMimeData data;
    data.setUrls(c.urls);
    if (c.text != nullptr) data.setText(c.text);
    EXPECT_EQ(Drop(data), c.taken);
    EXPECT_EQ(entered, c.taken);
    EXPECT_EQ(box.Lines().Text(), c.taken ? std::string(c.text) + "\r\n" : "");
    EXPECT_EQ(keys.empty(), !c.taken);
  }
}

}  // namespace
}  // namespace forms

namespace forms {
namespace {

// Keys that reach the box together, before the loop gets round to anything else, as a burst
// from an input tool does. Each is a press and a release, sent as the window system sends them.
void SendKeys(QWidget* to, const std::vector<std::pair<Qt::Key, QString>>& keys) {
  for (const auto& [key, text] : keys) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
  }
}

std::pair<Qt::Key, QString> Letter(char c) {
  return {static_cast<Qt::Key>(Qt::Key_A + (c - 'a')), QString(QChar(c))};
}

// A burst of plain keys, mixed with keys that edit (Backspace) and with reads of the text in
// between: every key reaches the key handlers, in order, and the text is what the keys typed in
// their order, however the box takes them in.
TEST_F(TextBox, KeysOfABurstArriveInOrderAndEveryReadSeesThemAll) {
  struct Case {
    const char* name;
    std::vector<std::pair<Qt::Key, QString>> keys;
    std::string text;
  };
  const std::pair<Qt::Key, QString> backspace{Qt::Key_Backspace, QStringLiteral("\b")};
  const std::pair<Qt::Key, QString> space{Qt::Key_Space, QStringLiteral(" ")};
  const std::vector<Case> cases = {
      {"plain letters", {Letter('a'), Letter('b'), space, Letter('c')}, "ab c\r\n"},
      {"a backspace inside the burst",
       {Letter('a'), Letter('b'), backspace, Letter('d')},
       "ad\r\n"},
      {"backspaces past the burst", {Letter('x'), backspace, backspace, Letter('y')}, "y\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.Lines().Clear();
    keys.clear();
    SendKeys(box.Editor(), c.keys);
    EXPECT_EQ(keys.size(), c.keys.size());
    // Read at once, before the loop ran: the burst is in.
    EXPECT_EQ(box.Lines().Text(), c.text);
    QApplication::processEvents();
    EXPECT_EQ(box.Lines().Text(), c.text);
  }
}

// A click in the box while typed keys wait puts them in first: the click's caret move comes
// after them, so the next key goes where the click put the caret.
TEST_F(TextBox, AClickAfterABurstComesAfterItsKeys) {
  box.Lines().Clear();
  SendKeys(box.Editor(), {Letter('a'), Letter('b'), Letter('c')});
  QTest::mouseClick(box.Editor()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 8));
  SendKeys(box.Editor(), {Letter('z')});
  EXPECT_EQ(box.Lines().Text(), "zabc\r\n");
}

// Locking the box keeps what was typed before it: a test's last keys count.
TEST_F(TextBox, KeysTypedBeforeTheBoxIsLockedStayInIt) {
  box.Lines().Clear();
  SendKeys(box.Editor(), {Letter('o'), Letter('k')});
  box.SetReadOnly(true);
  SendKeys(box.Editor(), {Letter('n'), Letter('o')});
  QApplication::processEvents();
  EXPECT_EQ(box.Lines().Text(), "ok\r\n");
  box.SetReadOnly(false);
}

}  // namespace
}  // namespace forms

namespace forms {
namespace {

// The box's text limit: what the user types, pastes or drops goes in only as far as it fits;
// a selection it replaces counts as room. Text the program sets is not limited.
TEST_F(TextBox, UserTextStopsAtTheLimitAndAPasteGoesInAsFarAsItFits) {
  struct Case {
    const char* name;
    int limit;
    std::string start;
    int select_last;  // characters selected at the end before the input
    std::string typed;
    std::string pasted;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"typing stops at the limit", 8, "abcdef", 0, "ghij", "", "abcdefgh\r\n"},
      {"a paste goes in as far as it fits", 8, "abcde", 0, "", "vwxyz", "abcdevwx\r\n"},
      {"a full box takes nothing", 6, "abcdef", 0, "g", "hij", "abcdef\r\n"},
      {"a selection counts as room", 6, "abcdef", 2, "", "xyz", "abcdxy\r\n"},
      {"the program's text is not limited", 4, "abcdef", 0, "", "", "abcdef\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.SetMaxLength(c.limit);
    box.Lines().SetText(c.start);
    const int end = box.Editor()->Text().Length();
    box.Editor()->Select(end, end - c.select_last);
    std::vector<std::pair<Qt::Key, QString>> keys;
    for (const char ch : c.typed) keys.push_back(Letter(ch));
    SendKeys(box.Editor(), keys);
    if (!c.pasted.empty()) {
      QApplication::clipboard()->setText(QString::fromStdString(c.pasted));
      QTest::keyClick(box.Editor(), Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(box.Lines().Text(), c.text);
  }
  box.SetMaxLength(0);
  EXPECT_EQ(box.TextLimit(), TRichEdit::kDefaultTextLimit);
}

}  // namespace
}  // namespace forms

namespace forms {
namespace {

// Where each paragraph of the box breaks into lines: the first character of every line.
std::vector<std::vector<int>> LineStarts(const WrappedText& text) {
  std::vector<std::vector<int>> starts;
  for (int p = 0; p < text.ParagraphCount(); ++p) starts.push_back(text.LineStarts(p));
  return starts;
}

// The lines the toolkit's own layout breaks the same paragraphs into, each laid out whole in
// the box's font at the width the box wraps at.
std::vector<std::vector<int>> FreshLineStarts(const forms::TextBox& shown) {
  std::vector<std::vector<int>> starts;
  const WrappedText& text = shown.Text();
  for (int p = 0; p < text.ParagraphCount(); ++p) {
    QTextLayout layout(text.Paragraph(p), shown.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<int> line_starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(text.WrapWidth());
      line_starts.push_back(line.textStart());
    }
    layout.endLayout();
    starts.push_back(std::move(line_starts));
  }
  return starts;
}

// The box wraps each line on its own and keeps the layouts of the lines it shows between keys;
// what it shows is still laid out as the text and font are now: after typing, after a key that
// breaks or joins paragraphs, after the font changes and after the program sets the text, every
// paragraph wraps where the toolkit's layout of the whole paragraph wraps it.
TEST_F(TextBox, KeptGlyphsWrapAsAFreshLayoutOfTheSameText) {
  const std::pair<Qt::Key, QString> enter{Qt::Key_Return, QStringLiteral("\r")};
  const std::pair<Qt::Key, QString> backspace{Qt::Key_Backspace, QStringLiteral("\b")};
  std::vector<std::pair<Qt::Key, QString>> words;
  for (const char ch : std::string("wide words wrap at the edge")) {
    words.push_back(ch == ' ' ? std::pair{Qt::Key_Space, QStringLiteral(" ")} : Letter(ch));
  }
  std::string start;
  for (int i = 0; i < 12; ++i) start += "the quick brown fox jumps over 42 lazy dogs ";
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"keys at the end of a long line", [&] { SendKeys(box.Editor(), words); }},
      {"a line break typed", [&] { SendKeys(box.Editor(), {enter}); }},
      {"the paragraphs joined again", [&] { SendKeys(box.Editor(), {backspace}); }},
      {"a larger font", [&] { box.Font().SetHeight(-24); }},
      {"a smaller font", [&] { box.Font().SetHeight(-11); }},
      {"the program's text", [&] { box.Lines().SetText(start + "\r\nand a second paragraph"); }},
      {"keys after it", [&] { SendKeys(box.Editor(), words); }},
  };
  box.Font().SetHeight(-16);
  box.Lines().SetText(start);
  box.Editor()->MoveCaret(box.Editor()->Text().Length());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    QApplication::processEvents();
    // A repaint, which reads the kept glyphs, before and after the layout is compared.
    (void)box.Editor()->viewport()->grab();
    const auto starts = LineStarts(box.Editor()->Text());
    EXPECT_EQ(starts, FreshLineStarts(*box.Editor()));
    ASSERT_FALSE(starts.empty());
    EXPECT_GT(starts.front().size(), 1U) << "the first paragraph wraps";
  }
  box.Font().SetHeight(-16);
}

}  // namespace
}  // namespace forms
