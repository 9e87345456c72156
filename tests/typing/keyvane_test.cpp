// The typing test's window: its layout, its three states and every transition, Reset in each
// state, and where keys go after a click on Reset. Ticks are delivered by the test.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <memory>

#include "form1.h"
#include "forms/application.h"
#include "forms/text_box.h"

namespace keyvane {
namespace {

using namespace forms;

class Keyvane : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->ResetForTest();
    Application->CreateForm(form);
    form->Show();
    QApplication::setActiveWindow(form->Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  }
  void TearDown() override {
    form->Hide();
    Application->ResetForTest();
  }

  static QWidget* Focus() { return QApplication::focusWidget(); }
  static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_NE(Focus(), nullptr);
    QTest::keyClick(Focus(), key, mods);
  }
  static void Type(const char* text) {
    ASSERT_NE(Focus(), nullptr);
    QTest::keyClicks(Focus(), text);
  }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) form->Timer1.Tick();
  }

  void ExpectWaiting() {
    EXPECT_EQ(form->Label1.Caption(), "Start typing to begin test");
    EXPECT_EQ(form->Label1.Font().Color(), clBlack);
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_FALSE(form->RichEdit1.ReadOnly());
    EXPECT_EQ(form->Label2.Caption(), "");
  }
  void ExpectRunning() {
    EXPECT_EQ(form->Label1.Caption(), "Test Started");
    EXPECT_EQ(form->Label1.Font().Color(), clGreen);
    EXPECT_TRUE(form->Timer1.Enabled());
    EXPECT_FALSE(form->RichEdit1.ReadOnly());
    EXPECT_EQ(form->Label2.Caption(), "");
  }
  void ExpectFinished(const std::string& result) {
    EXPECT_EQ(form->Label1.Caption(), "Test Complete");
    EXPECT_EQ(form->Label1.Font().Color(), clRed);
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_TRUE(form->RichEdit1.ReadOnly());
    EXPECT_EQ(form->Label2.Caption(), result);
  }

  TForm1* form = nullptr;
};

TEST_F(Keyvane, WindowAsDesigned) {
  EXPECT_EQ(form->ClientWidth(), 476);
  EXPECT_EQ(form->ClientHeight(), 344);
  EXPECT_EQ(form->Left(), 265);
  EXPECT_EQ(form->Top(), 151);
  EXPECT_EQ(form->Position(), poDesigned);
  EXPECT_EQ(form->BorderStyle(), bsSingle);
  const Qt::WindowFlags flags = form->Widget()->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(form->Widget()->minimumSize(), form->Widget()->maximumSize());
  EXPECT_EQ(Focus(), form->RichEdit1.Widget());
  EXPECT_EQ(form->Icon().size(), QSize(32, 32));
  EXPECT_LE(form->Icon().colorCount(), 16);
  // The result line lies in front of the top rows of the text box.
  const QObjectList& stack = form->ClientWidget()->children();
  EXPECT_GT(stack.indexOf(form->Label2.Widget()), stack.indexOf(form->RichEdit1.Widget()));
  // 24 pixels high, the cell of MS Sans Serif at Font.Height -19, whatever font draws it, so
  // it covers the top 16 rows of the box; empty or showing a result.
  EXPECT_EQ(form->Label2.Height(), 24);
  EXPECT_EQ(form->Label2.Top() + form->Label2.Height() - form->RichEdit1.Top(), 16);
  form->Label2.SetCaption("42 Words Per Minute");
  EXPECT_EQ(form->Label2.Height(), 24);
  form->Label2.SetCaption("");
  // The status line sizes itself to its first text.
  EXPECT_EQ(form->Label1.Width(), 248);
  EXPECT_EQ(form->Label1.Height(), 24);
  ExpectWaiting();
  EXPECT_EQ(form->ProgressBar1.Position(), 0);
}

// For screen readers the box is named by the status line, which it follows, and the bar by what
// it counts.
TEST_F(Keyvane, BoxAndBarHaveNames) {
  auto name_of = [](const TControl& control) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control.Widget());
    return iface != nullptr ? iface->text(QAccessible::Name).toStdString() : std::string("<none>");
  };
  EXPECT_EQ(name_of(form->RichEdit1), "Start typing to begin test");
  EXPECT_EQ(name_of(form->ProgressBar1), "Test progress");
  QTest::keyClick(form->RichEdit1.Widget(), Qt::Key_A);
  EXPECT_EQ(name_of(form->RichEdit1), "Test Started");
}

TEST_F(Keyvane, FirstKeyStartsAndTheSixtiethTickEndsTheTest) {
  Type("I am here");
  ExpectRunning();
  Ticks(59);
  ExpectRunning();
  EXPECT_EQ(form->ProgressBar1.Position(), 59);
  Ticks(1);
  ExpectFinished("3 Words Per Minute");
  EXPECT_EQ(form->ProgressBar1.Position(), 60);
  // Finished lasts: no more ticks arrive, and a key changes nothing.
  EXPECT_FALSE(form->Timer1.Tick());
  Type("more words");
  ExpectFinished("3 Words Per Minute");
  EXPECT_EQ(form->RichEdit1.Lines().Text(), "I am here\r\n");
}

TEST_F(Keyvane, KeysDuringTheTestNeverShiftTheTicks) {
  Type("a");
  const int starts = form->Timer1.Starts();
  Ticks(30);
  Type("bc de");
  Key(Qt::Key_Shift);
  EXPECT_EQ(form->Timer1.Starts(), starts);
  Ticks(30);
  ExpectFinished("2 Words Per Minute");
}

TEST_F(Keyvane, OnlyShiftPressedCountsNothing) {
  Key(Qt::Key_Shift);
  ExpectRunning();
  Ticks(60);
  ExpectFinished("0 Words Per Minute");
}

TEST_F(Keyvane, EmptyBoxAfterAnArrowKeyCountsNothing) {
  Key(Qt::Key_Left);
  ExpectRunning();
  Ticks(60);
  ExpectFinished("0 Words Per Minute");
}

TEST_F(Keyvane, SeveralLinesTabsDigitsAndAccentsInTheBox) {
  Key(Qt::Key_Control);
  form->RichEdit1.Lines().SetText("one\r\n\r\ntwo\tthree\r\ncaf\xC3\xA9 na\xC3\xAFve 1999");
  Ticks(60);
  // one, two, three, caf, na, ve, 1999
  ExpectFinished("7 Words Per Minute");
}

TEST_F(Keyvane, PastingStartsTheTestAndThePastedWordsCount) {
  QApplication::clipboard()->setText("pasted words here");
  Key(Qt::Key_V, Qt::ControlModifier);
  ExpectRunning();
  EXPECT_EQ(form->RichEdit1.Lines().Text(), "pasted words here\r\n");
  Ticks(60);
  ExpectFinished("3 Words Per Minute");
}

// Text dragged in from another program is a paste: it starts the test, and its words count.
// Once the test is complete the box takes no drop.
TEST_F(Keyvane, DroppedTextStartsTheTestLikeAPaste) {
  const auto drop = [this](const char* text) {
    QMimeData data;
    data.setText(QString::fromUtf8(text));
    QWidget* viewport = form->RichEdit1.Editor()->viewport();
    QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDropEvent event(QPointF(30, 30), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &event);
  };
  drop("dropped words here");
  EXPECT_EQ(form->RichEdit1.Lines().Text(), "dropped words here\r\n");
  ExpectRunning();
  Ticks(60);
  ExpectFinished("3 Words Per Minute");
  drop("too late");
  EXPECT_EQ(form->RichEdit1.Lines().Text(), "dropped words here\r\n");
  ExpectFinished("3 Words Per Minute");
}

TEST_F(Keyvane, TabMovesToResetAndIsNoKeyOfTheBox) {
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focus(), form->Button1.Widget());
  ExpectWaiting();
}

// The focus goes round the three controls that take it, never to the window itself, and a
// click on something that takes no focus leaves it where it was.
TEST_F(Keyvane, OnlyTheBoxAndTheButtonsTakeTheFocus) {
  for (QWidget* expected : {form->Button1.Widget(), form->Button2.Widget(),
                            form->RichEdit1.Widget(), form->Button1.Widget()}) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), expected);
  }
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focus(), form->RichEdit1.Widget());
  QWidget* client = form->ClientWidget();
  const struct {
    const char* what;
    QWidget* widget;
    QPoint at;
  } clicks[] = {
      {"status line", form->Label1.Widget(), QPoint(5, 5)},
      {"progress bar", form->ProgressBar1.Widget(), QPoint(5, 5)},
      {"background", client, QPoint(8, 8)},
      {"window", form->Widget(), QPoint(2, 2)},
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.what);
    QTest::mouseClick(click.widget, Qt::LeftButton, {}, click.at);
    EXPECT_EQ(Focus(), form->RichEdit1.Widget());
  }
  Type("kept");
  EXPECT_EQ(form->RichEdit1.Lines().Text(), "kept\r\n");
  ExpectRunning();
}

// Text that an input method composes (a dead key and a letter giving one accented letter)
// arrives with no key event of its own; it is a key all the same and starts the test.
TEST_F(Keyvane, InputMethodTextStartsTheTest) {
  QInputMethodEvent compose;
  compose.setCommitString(QString::fromUtf8("\u00e9"));
  QApplication::sendEvent(Focus(), &compose);
  EXPECT_EQ(form->RichEdit1.Lines().Text(), "\u00e9\r\n");
  ExpectRunning();
  // A preedit string alone (the dead key still waiting) is no key yet.
  form->Timer1.SetEnabled(false);
  QInputMethodEvent waiting(QStringLiteral("\u00b4"), {});
  QApplication::sendEvent(Focus(), &waiting);
  EXPECT_FALSE(form->Timer1.Enabled());
}

// The box has no context menu of the toolkit's, which could paste text without a key.
TEST_F(Keyvane, TheBoxHasNoContextMenu) {
  QWidget* viewport = form->RichEdit1.Editor()->viewport();
  const QPoint at(20, 20);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &menu);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  ExpectWaiting();
}

TEST_F(Keyvane, ResetInWaitingChangesNothingVisible) {
  form->Button1.Click();
  ExpectWaiting();
  EXPECT_EQ(form->ProgressBar1.Position(), 0);
}

TEST_F(Keyvane, ResetInRunningRestartsTheCountOfTicks) {
  Type("x");
  Ticks(30);
  form->Button1.Click();
  EXPECT_EQ(form->ProgressBar1.Position(), 0);
  ExpectRunning();
  Ticks(59);
  ExpectRunning();
  Ticks(1);
  ExpectFinished("1 Words Per Minute");
}

TEST_F(Keyvane, ResetInFinishedOnlyEmptiesTheBar) {
  Type("done");
  Ticks(60);
  form->Button1.Click();
  EXPECT_EQ(form->ProgressBar1.Position(), 0);
  ExpectFinished("1 Words Per Minute");
  form->RichEdit1.SetFocus();
  Type("again");
  ExpectFinished("1 Words Per Minute");
  EXPECT_EQ(form->RichEdit1.Lines().Text(), "done\r\n");
}

TEST_F(Keyvane, AfterAClickOnResetLettersMissTheBoxAndEAloneExits) {
  Type("ab");
  QTest::mouseClick(form->Button1.Widget(), Qt::LeftButton);
  EXPECT_EQ(Focus(), form->Button1.Widget());
  EXPECT_EQ(form->ProgressBar1.Position(), 0);
  Type("c");
  EXPECT_EQ(form->RichEdit1.Lines().Text(), "ab\r\n");
  EXPECT_FALSE(Application->Terminated());
  Key(Qt::Key_E);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(Keyvane, AltLettersPressTheButtonsFromTheBox) {
  Type("x");
  Ticks(5);
  Key(Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(form->ProgressBar1.Position(), 0);
  EXPECT_EQ(form->RichEdit1.Lines().Text(), "x\r\n");
  Key(Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(Application->Terminated());
}

}  // namespace
}  // namespace keyvane
