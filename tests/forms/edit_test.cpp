// Edit fields: change events for typed and programmatic changes, a handler that rewrites its own
// text, upper-case fields; captions reachable by screen readers.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "forms/form.h"
#include "forms/menus.h"
#include "forms/stdctrls.h"

namespace forms {
namespace {

class EditWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    edit.SetParent(&form);
    edit.SetBounds(8, 8, 41, 21);
    form.Show();
    QApplication::setActiveWindow(form.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    edit.SetFocus();
  }
  void TearDown() override { form.Hide(); }
  TForm form{nullptr};
  TEdit edit{&form};
};

TEST_F(EditWindow, ChangeEventForTypedAndProgrammaticChangesButNotForTheSameText) {
  std::vector<std::string> seen;
  edit.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &edit);
    seen.push_back(edit.Text());
  };
  QTest::keyClick(edit.Widget(), Qt::Key_4);
  edit.SetText("12");
  edit.SetText("12");
  EXPECT_EQ(seen, (std::vector<std::string>{"4", "12"}));
}

// The cursor field: every change puts back the text of the position it shows; the rewrite raises
// the event once more, which finds the text equal and stops.
TEST_F(EditWindow, HandlerThatRewritesItsOwnTextSettles) {
  edit.SetText("3");
  int changes = 0;
  edit.OnChange = [&](TObject*) {
    ++changes;
    ASSERT_LT(changes, 10) << "the change handler does not settle";
    edit.SetText("3");
  };
  QTest::keyClick(edit.Widget(), Qt::Key_7);
  EXPECT_EQ(edit.Text(), "3");
  EXPECT_EQ(changes, 2);
}

TEST_F(EditWindow, UpperCaseFieldTurnsTypedLettersToCapitals) {
  edit.SetCharCase(ecUpperCase);
  QTest::keyClicks(edit.Widget(), "ab1");
  EXPECT_EQ(edit.Text(), "AB1");
}

// The text a field reports is the text it shows, however it got there: typed, set, cut to the
// maximum length, edited by the toolkit's own keys (undo).
TEST_F(EditWindow, TextIsWhatTheFieldShows) {
  auto* line = static_cast<QLineEdit*>(edit.Widget());
  const auto shows = [&] { return line->text().toStdString(); };
  edit.SetText("abcdef");
  QTest::keyClick(edit.Widget(), Qt::Key_End);
  QTest::keyClicks(edit.Widget(), "gh");
  EXPECT_EQ(edit.Text(), "abcdefgh");
  QTest::keyClick(edit.Widget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit.Text(), shows());
  edit.SetMaxLength(3);
  EXPECT_EQ(shows(), "abc");
  EXPECT_EQ(edit.Text(), "abc");
  // Longer than the field takes, and cut to what it already shows: no change to report, and
  // still the text it shows.
  edit.SetText("abcd");
  EXPECT_EQ(edit.Text(), shows());
  line->setText(QStringLiteral("xy"));
  EXPECT_EQ(edit.Text(), "xy");
}

TEST(Accessibility, ControlsAndMenuItemsAreNamedByTheirCaptionWithoutAccessMarks) {
  TForm form(nullptr);
  TButton button(&form);
  button.SetParent(&form);
  button.SetCaption("&Reset");
  TLabel label(&form);
  label.SetParent(&form);
  label.SetCaption("Start typing to begin test");
  TPanel panel(&form);
  panel.SetParent(&form);
  panel.SetCaption("RAYON");
  TMainMenu menu(&form);
  TMenuItem file(&form);
  file.SetCaption("&File");
  TMenuItem exit(&form);
  exit.SetCaption("E&xit");
  file.Add(&exit);
  menu.Add(&file);
  form.SetMenu(&menu);
  form.Show();

  auto name_of = [](QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface != nullptr ? iface->text(QAccessible::Name).toStdString() : std::string("<none>");
  };
  EXPECT_EQ(name_of(button.Widget()), "Reset");
  EXPECT_EQ(name_of(label.Widget()), "Start typing to begin test");
  EXPECT_EQ(name_of(panel.Widget()), "RAYON");

  QMenu* submenu = file.Action()->menu();
  ASSERT_NE(submenu, nullptr);
  QAccessibleInterface* menu_iface = QAccessible::queryAccessibleInterface(submenu);
  ASSERT_NE(menu_iface, nullptr);
  ASSERT_EQ(menu_iface->childCount(), 1);
  EXPECT_EQ(menu_iface->child(0)->text(QAccessible::Name).toStdString(), "Exit");
  form.Hide();
}

}  // namespace
}  // namespace forms
