// Which control a key reaches: menu shortcuts before the focused control, access letters of
// buttons, the default and cancel buttons, and Tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/keys.h"
#include "forms/menus.h"
#include "forms/stdctrls.h"

namespace forms {
namespace {

class KeyWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    control_menu.SetCaption("Control");
    menu.Add(&control_menu);
    for (auto [item, caption, shortcut] : {std::tuple{&left_plus, "Left+", TShortCut{68}},
                                           {&undo, "<< Undo", TShortCut{16469}},
                                           {&copy, "&Copy", TShortCut{16451}}}) {
      item->SetCaption(caption);
      item->SetShortCut(shortcut);
      control_menu.Add(item);
    }
    left_plus.OnClick = [this](TObject*) { ++left_plus_clicks; };
    undo.OnClick = [this](TObject*) { ++undo_clicks; };
    copy.OnClick = [this](TObject*) { ++copy_clicks; };
    form.SetMenu(&menu);
    edit.SetParent(&form);
    edit.SetBounds(8, 8, 100, 21);
    reset.SetParent(&form);
    reset.SetCaption("&Reset");
    reset.SetBounds(120, 8, 75, 25);
    reset.OnClick = [this](TObject*) { ++reset_clicks; };
    exit.SetParent(&form);
    exit.SetCaption("&Exit");
    exit.SetBounds(200, 8, 75, 25);
    exit.OnClick = [this](TObject*) { ++exit_clicks; };
    form.SetActiveControl(&edit);
    form.Show();
    QApplication::setActiveWindow(form.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    edit.SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit.Widget());
  }
  void TearDown() override { form.Hide(); }

  // Sends a key to whichever widget has the focus, as the keyboard does.
  static void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, mods);
  }
  [[nodiscard]] std::string EditText() const { return edit.Text(); }

  TForm form{nullptr};
  TMainMenu menu{&form};
  TMenuItem control_menu{&form};
  TMenuItem left_plus{&form};
  TMenuItem undo{&form};
  TMenuItem copy{&form};
  TEdit edit{&form};
  TButton reset{&form};
  TButton exit{&form};
  int left_plus_clicks = 0;
  int undo_clicks = 0;
  int copy_clicks = 0;
  int reset_clicks = 0;
  int exit_clicks = 0;
};

TEST_F(KeyWindow, PlainLetterShortcutRunsBeforeTheFocusedEditAndIsNotTyped) {
  Press(Qt::Key_D);
  EXPECT_EQ(left_plus_clicks, 1);
  EXPECT_EQ(EditText(), "");
  Press(Qt::Key_X);  // no shortcut: typed
  EXPECT_EQ(EditText(), "x");
}

TEST_F(KeyWindow, KeysInAWindowOfItsOwnAreNotTheFormsShortcuts) {
  // A dialog the form opens (a file dialog, say) is a window of its own: a letter typed into its
  // fields is text, never the form's menu shortcut.
  QDialog dialog(form.Widget());
  QLineEdit name(&dialog);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  name.setFocus();
  ASSERT_EQ(QApplication::focusWidget(), &name);
  Press(Qt::Key_D);
  EXPECT_EQ(left_plus_clicks, 0);
  EXPECT_EQ(name.text().toStdString(), "d");
  dialog.hide();
}

TEST_F(KeyWindow, ShiftMakesThePlainLetterReachTheField) {
  QTest::keyClick(QApplication::focusWidget(), 'D', Qt::ShiftModifier);
  EXPECT_EQ(left_plus_clicks, 0);
  EXPECT_EQ(EditText(), "D");
}

TEST_F(KeyWindow, CtrlShortcutRunsItsItemAndIsShownBesideIt) {
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copy_clicks, 1);
  EXPECT_EQ(copy.Action()->shortcut().toString(), "Ctrl+C");
  EXPECT_EQ(left_plus.Action()->shortcut().toString(), "D");
}

// Inside an open menu a letter chooses the menu's item by its access letter; the plain-letter
// shortcuts of the form (D here) do not run, and neither do they while the menu bar has the
// focus.
TEST_F(KeyWindow, InsideAnOpenMenuLettersChooseItsItems) {
  TMenuItem file(&form);
  TMenuItem save_as(&form);
  TMenuItem dump(&form);
  file.SetCaption("&File");
  save_as.SetCaption("Save &as...");
  dump.SetCaption("&Dump");
  file.Add(&save_as);
  file.Add(&dump);
  menu.Add(&file);
  int save_as_clicks = 0;
  int dump_clicks = 0;
  save_as.OnClick = [&](TObject*) { ++save_as_clicks; };
  dump.OnClick = [&](TObject*) { ++dump_clicks; };
  // Alt+F opens the menu through the menu bar, as the keyboard does.
  Press(Qt::Key_F, Qt::AltModifier);
  QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open, file.Action()->menu());
  QTest::keyClick(open, Qt::Key_D);
  EXPECT_EQ(dump_clicks, 1);
  EXPECT_EQ(left_plus_clicks, 0);
  // Opened again by a click on its title, the letter of "Save as" chooses it.
  QMenuBar* bar = menu.Bar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file.Action()).center());
  open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_EQ(open, file.Action()->menu());
  QTest::keyClick(open, Qt::Key_A);
  EXPECT_EQ(save_as_clicks, 1);
  EXPECT_EQ(left_plus_clicks, 0);
  EXPECT_EQ(EditText(), "");
  // With the menu bar holding the focus, D is no shortcut of the form either.
  bar->setFocus(Qt::MenuBarFocusReason);
  QTest::keyClick(bar, Qt::Key_D);
  EXPECT_EQ(left_plus_clicks, 0);
  if (QApplication::activePopupWidget() != nullptr) QApplication::activePopupWidget()->close();
  // Back in the window, D is the shortcut again.
  edit.SetFocus();
  Press(Qt::Key_D);
  EXPECT_EQ(left_plus_clicks, 1);
}

// A menu of the bar tells its item when it shows its items and when it hides them again, by
// the keyboard and by the mouse; the close comes before the item chosen there runs.
TEST_F(KeyWindow, AMenuOfTheBarRaisesOnPopupAndOnClose) {
  TMenuItem file(&form);
  TMenuItem dump(&form);
  file.SetCaption("&File");
  dump.SetCaption("&Dump");
  file.Add(&dump);
  menu.Add(&file);
  std::vector<std::string> events;
  file.OnPopup = [&](TObject* sender) {
    EXPECT_EQ(sender, &file);
    events.emplace_back("popup");
  };
  file.OnClose = [&](TObject* sender) {
    EXPECT_EQ(sender, &file);
    events.emplace_back("close");
  };
  dump.OnClick = [&](TObject*) { events.emplace_back("dump"); };
  control_menu.OnPopup = [&](TObject*) { events.emplace_back("control popup"); };

  Press(Qt::Key_F, Qt::AltModifier);
  QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_EQ(open, file.Action()->menu());
  EXPECT_EQ(events, (std::vector<std::string>{"popup"}));
  QTest::keyClick(open, Qt::Key_Escape);
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "close"}));

  QMenuBar* bar = menu.Bar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file.Action()).center());
  open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_EQ(open, file.Action()->menu());
  QTest::keyClick(open, Qt::Key_D);
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "close", "popup", "close", "dump"}));
  if (QApplication::activePopupWidget() != nullptr) QApplication::activePopupWidget()->close();
}

TEST_F(KeyWindow, DisabledItemsShortcutDoesNothing) {
  edit.SetText("abc");
  undo.SetEnabled(false);
  Press(Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(undo_clicks, 0);
  EXPECT_EQ(EditText(), "abc");
  // A disabled menu disables the shortcuts of its items too.
  undo.SetEnabled(true);
  control_menu.SetEnabled(false);
  Press(Qt::Key_D);
  EXPECT_EQ(left_plus_clicks, 0);
  EXPECT_EQ(EditText(), "abc");
  control_menu.SetEnabled(true);
  Press(Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(undo_clicks, 1);
}

TEST_F(KeyWindow, AltLetterPressesTheButtonFromAnywhere) {
  Press(Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(reset_clicks, 1);
  EXPECT_EQ(EditText(), "");
  // The focus stays in the edit; once a button has it, a plain access letter presses too.
  EXPECT_EQ(QApplication::focusWidget(), edit.Widget());
  reset.SetFocus();
  Press(Qt::Key_E);
  EXPECT_EQ(exit_clicks, 1);
}

TEST_F(KeyWindow, AltLetterOfALabelFocusesItsControl) {
  TEdit height(&form);
  height.SetParent(&form);
  height.SetBounds(8, 60, 100, 21);
  TLabel label(&form);
  label.SetParent(&form);
  label.SetCaption("&Height");
  label.SetFocusControl(&height);
  Press(Qt::Key_H, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), height.Widget());
  EXPECT_EQ(EditText(), "") << "the letter is not typed anywhere";
  EXPECT_EQ(height.Text(), "");
  label.SetFocusControl(nullptr);
}

TEST_F(KeyWindow, PlainLetterInTheEditIsTypedNotAnAccessLetter) {
  Press(Qt::Key_R);
  Press(Qt::Key_E);
  EXPECT_EQ(reset_clicks + exit_clicks, 0);
  EXPECT_EQ(EditText(), "re");
}

TEST_F(KeyWindow, TabMovesTheFocusInTabOrder) {
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), reset.Widget());
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), exit.Widget());
  // Exit moves to the front of the tab list: exit, edit, reset.
  exit.SetTabOrder(0);
  EXPECT_EQ(edit.TabOrder(), 1);
  EXPECT_EQ(reset.TabOrder(), 2);
  edit.SetFocus();
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), reset.Widget());
}

TEST_F(KeyWindow, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
  reset.SetDefault(true);
  exit.SetCancel(true);
  Press(Qt::Key_Return);
  EXPECT_EQ(reset_clicks, 1);
  Press(Qt::Key_Escape);
  EXPECT_EQ(exit_clicks, 1);
  // A default button that is gone or disabled presses nothing.
  {
    TButton ok(&form);
    ok.SetDefault(true);
    ok.SetParent(&form);
    reset.SetDefault(false);
  }
  exit.SetEnabled(false);
  Press(Qt::Key_Return);
  Press(Qt::Key_Escape);
  EXPECT_EQ(reset_clicks, 1);
  EXPECT_EQ(exit_clicks, 1);
}

TEST(MenuItems, ASeparatorIsALineWithoutText) {
  // A caption of "-" makes the item a separator line; the style would otherwise draw the "-"
  // beside the line as a section title.
  TMenuItem separator(nullptr);
  separator.SetCaption("-");
  EXPECT_TRUE(separator.Action()->isSeparator());
  EXPECT_TRUE(separator.Action()->text().isEmpty());
  separator.SetCaption("&Save");
  EXPECT_FALSE(separator.Action()->isSeparator());
  EXPECT_EQ(separator.Action()->text().toStdString(), "&Save");
}

TEST(ShortCuts, ValuesAndTexts) {
  struct Case {
    std::uint16_t key;
    TShiftState shift;
    TShortCut value;
    const char* text;
  };
  const Case cases[] = {
      {'D', {}, 68, "D"},
      {'R', {}, 82, "R"},
      {'U', ssCtrl, 16469, "Ctrl+U"},
      {'V', ssCtrl, 16470, "Ctrl+V"},
      {'A', ssShift, 0x2041, "Shift+A"},
      {'X', ssAlt, 0x8058, "Alt+X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShortCut(c.key, c.shift), c.value);
    EXPECT_EQ(ShortCutToText(c.value), c.text);
  }
}

TEST(VirtualKeys, EveryKeyHasACodeAndPunctuationIsNoEditingKey) {
  struct Case {
    int qt_key;
    Qt::KeyboardModifiers mods;
    const char* text;
    std::uint16_t vk;
  };
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, "a", 'A'},
      {Qt::Key_A, Qt::ShiftModifier, "A", 'A'},
      {Qt::Key_7, Qt::NoModifier, "7", '7'},
      {Qt::Key_Ampersand, Qt::ShiftModifier, "&", '7'},
      {Qt::Key_Period, Qt::NoModifier, ".", 0xBE},  // not VK_DELETE (0x2E)
      {Qt::Key_Minus, Qt::NoModifier, "-", 0xBD},   // not VK_INSERT (0x2D)
      {Qt::Key_Comma, Qt::NoModifier, ",", 0xBC},
      {Qt::Key_Shift, Qt::ShiftModifier, "", VK_SHIFT},
      {Qt::Key_Control, Qt::ControlModifier, "", VK_CONTROL},
      {Qt::Key_Left, Qt::NoModifier, "", VK_LEFT},
      {Qt::Key_F5, Qt::NoModifier, "", VK_F1 + 4},
      {Qt::Key_Eacute, Qt::NoModifier, "\u00e9", VK_OEM_OTHER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qt_key);
    const QKeyEvent event(QEvent::KeyPress, c.qt_key, c.mods, QString::fromUtf8(c.text));
    EXPECT_EQ(VirtualKeyOf(event), c.vk);
  }
  const QKeyEvent shift_only(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(ShortCutOf(shift_only), scNone);
}

TEST(AccessLetters, CaptionMarks) {
  EXPECT_EQ(AccessLetterOf("&Reset"), 'R');
  EXPECT_EQ(AccessLetterOf("E&xit"), 'X');
  EXPECT_EQ(AccessLetterOf("Fish && Chips"), 0);
  EXPECT_EQ(AccessLetterOf("<< Undo"), 0);
  EXPECT_EQ(StripAccessMarks("E&xit"), "Exit");
  EXPECT_EQ(StripAccessMarks("Fish && &Chips"), "Fish & Chips");
}

}  // namespace
}  // namespace forms
