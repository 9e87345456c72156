// Edit fields: change events for typed and programmatic changes, a handler that rewrites its own
// text, upper-case fields; captions reachable by screen readers.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "forms/edit_field_paste.h"
#include "forms/form.h"
#include "forms/keys.h"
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

// A field the focus reaches by Tab, by the program or by its window showing selects its whole
// text, so that typing replaces it; a click puts the caret where it clicked.
TEST_F(EditWindow, FieldReachedByFocusSelectsItsTextAndAClickDoesNot) {
  TEdit other(&form);
  other.SetParent(&form);
  other.SetBounds(60, 8, 61, 21);
  auto type_seven = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_7); };

  other.SetText("400");
  other.SetFocus();
  type_seven();
  EXPECT_EQ(other.Text(), "7") << "focused by the program";

  other.SetText("400");
  edit.SetFocus();
  QTest::keyClick(edit.Widget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), other.Widget());
  type_seven();
  EXPECT_EQ(other.Text(), "7") << "reached by Tab";

  other.SetText("400");
  edit.SetFocus();
  QTest::mouseClick(other.Widget(), Qt::LeftButton, {}, QPoint(58, 10));
  ASSERT_EQ(QApplication::focusWidget(), other.Widget());
  type_seven();
  EXPECT_EQ(other.Text(), "4007") << "clicked after its end";
}

TEST(EditFocus, FieldThatAWindowShowsFocusedHasItsTextSelectedEachTime) {
  // As the New dialog shows its width field: the field is the active control of a window that
  // is shown, hidden, and shown again.
  TForm dialog(nullptr);
  dialog.SetClientWidth(200);
  dialog.SetClientHeight(80);
  TEdit width(&dialog);
  width.SetParent(&dialog);
  width.SetBounds(8, 8, 60, 21);
  dialog.SetActiveControl(&width);
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    width.SetText("400");
    dialog.Show();
    QApplication::setActiveWindow(dialog.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Widget()));
    ASSERT_EQ(QApplication::focusWidget(), width.Widget());
    QTest::keyClick(width.Widget(), Qt::Key_7);
    EXPECT_EQ(width.Text(), "7");
    dialog.Hide();
  }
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

// The paste keys put the clipboard's text in as the field's own paste did: in place of the
// selection, within the maximum length, through the field's case; a read-only field takes
// nothing, and an empty clipboard only removes the selection.
TEST_F(EditWindow, PasteKeysPutTheClipboardTextInLikeTyping) {
  auto* line = static_cast<QLineEdit*>(edit.Widget());
  const struct {
    const char* what;
    const char* before;
    int select_from, select_count;  // -1: the caret at the end, nothing selected
    const char* clipboard;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int max_length;
    TEditCharCase char_case;
    bool read_only;
    const char* after;
  } cases[] = {
      {"Ctrl+V at the end", "12", -1, 0, "34", Qt::Key_V, Qt::ControlModifier, 0, ecNormal, false,
       "1234"},
      {"Shift+Insert over the selection", "1999", 1, 2, "0", Qt::Key_Insert, Qt::ShiftModifier, 0,
       ecNormal, false, "109"},
      {"cut to the maximum length", "1", -1, 0, "23456", Qt::Key_V, Qt::ControlModifier, 3,
       ecNormal, false, "123"},
      {"through the field's case", "a", -1, 0, "bc", Qt::Key_V, Qt::ControlModifier, 0, ecUpperCase,
       false, "ABC"},
      {"a read-only field", "12", -1, 0, "34", Qt::Key_V, Qt::ControlModifier, 0, ecNormal, true,
       "12"},
      {"an empty clipboard removes the selection", "123", 0, 2, "", Qt::Key_V, Qt::ControlModifier,
       0, ecNormal, false, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    edit.SetReadOnly(false);
    edit.SetMaxLength(0);
    edit.SetCharCase(c.char_case);
    edit.SetText(c.before);
    edit.SetMaxLength(c.max_length);
    edit.SetReadOnly(c.read_only);
    if (c.select_from < 0) {
      line->end(false);
    } else {
      line->setSelection(c.select_from, c.select_count);
    }
    QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    QTest::keyClick(edit.Widget(), c.key, c.modifiers);
    EXPECT_EQ(edit.Text(), c.after);
  }
  edit.SetCharCase(ecNormal);
}

// The field's context menu has the toolkit's entries in the toolkit's words (in the language
// the application loaded); Paste can be chosen when the clipboard holds text, and pastes it.
TEST_F(EditWindow, ContextMenuOffersPasteWhenTheClipboardHoldsText) {
  auto* line = static_cast<QLineEdit*>(edit.Widget());
  const auto entries = [](QMenu& menu) {
    std::vector<std::string> out;
    for (QAction* action : menu.actions()) {
      if (action->isSeparator()) continue;
      std::string text = action->text().section(QLatin1Char('\t'), 0, 0).toStdString();
      out.push_back(text + (action->isEnabled() ? "" : " (off)"));
    }
    return out;
  };
  const auto word = [](const char* text) { return QLineEdit::tr(text).toStdString(); };
  const auto off = [&](const char* text) { return word(text) + " (off)"; };
  const auto paste_entry = [](QMenu& menu) -> QAction* {
    for (QAction* action : menu.actions()) {
      if (action->text().startsWith(QLineEdit::tr("&Paste"))) return action;
    }
    return nullptr;
  };
  edit.SetText("12");
  line->setSelection(0, 1);
  QApplication::clipboard()->setText(QStringLiteral("7"));
  {
    std::unique_ptr<QMenu> menu(MakeEditMenu(*line));
    EXPECT_EQ(entries(*menu),
              (std::vector<std::string>{off("&Undo"), off("&Redo"), word("Cu&t"), word("&Copy"),
                                        word("&Paste"), word("Delete"), word("Select All")}));
    ASSERT_NE(paste_entry(*menu), nullptr);
    paste_entry(*menu)->trigger();
    // The paste runs from the event loop, once the menu that was chosen from has gone.
    EXPECT_EQ(edit.Text(), "12");
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.Text(), "72");
  }
  QApplication::clipboard()->clear();
  {
    std::unique_ptr<QMenu> menu(MakeEditMenu(*line));
    ASSERT_NE(paste_entry(*menu), nullptr);
    EXPECT_FALSE(paste_entry(*menu)->isEnabled()) << "an empty clipboard";
  }
  edit.SetReadOnly(true);
  {
    std::unique_ptr<QMenu> menu(MakeEditMenu(*line));
    EXPECT_EQ(entries(*menu), (std::vector<std::string>{off("&Copy"), word("Select All")}));
  }
  edit.SetReadOnly(false);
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
  exit.SetShortCut(ShortCut('Q', ssCtrl));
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
  EXPECT_EQ(menu_iface->child(0)->text(QAccessible::Accelerator).toStdString(), "Ctrl+Q");
  form.Hide();
}

}  // namespace
}  // namespace forms
