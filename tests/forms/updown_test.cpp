// Up-downs: the range, wrapping, the 16-bit position and an attached edit field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "forms/form.h"
#include "forms/stdctrls.h"
#include "forms/updown.h"

namespace forms {
namespace {

// Each test moves an up-down by a press, an assignment, text in its field or a key, then compares
// Position() with the expected number. The first two tables work without a field and cover
// stepping, wrapping and clamping. In most of the others an attached edit is both output and
// input: a valid whole number in it replaces the position, while any other text leaves the last
// one in force. The range has to be set before the position, which is held to it.
TEST(UpDown, ArrowsStopOrWrapAtTheEnds) {
  struct Case {
    const char* name;
    int min, max, increment;
    bool wrap;
    int start;
    TUDBtnType button;
    int expected;
  };
  // A step past an end is cut to that end: 98 + 5 = 103 gives 100, and -9 - 3 = -12 gives -10.
  // With wrap on, a step from one end lands on the other.
  const Case cases[] = {
      {"up inside", 0, 100, 1, false, 50, btNext, 51},
      {"down inside", 0, 100, 1, false, 50, btPrev, 49},
      {"up at max stops", 0, 100, 1, false, 100, btNext, 100},
      {"down at min stops", 0, 100, 1, false, 0, btPrev, 0},
      {"up at max wraps", 0, 100, 1, true, 100, btNext, 0},
      {"down at min wraps", 0, 100, 1, true, 0, btPrev, 100},
      {"increment overshoots and stops", 0, 100, 5, false, 98, btNext, 100},
      {"negative range", -10, 10, 3, false, -9, btPrev, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TUpDown updown(nullptr);
    updown.SetMin(c.min);
    updown.SetMax(c.max);
    updown.SetIncrement(c.increment);
    updown.SetWrap(c.wrap);
    updown.SetPosition(c.start);
    updown.Press(c.button);
    EXPECT_EQ(updown.Position(), c.expected);
  }
}

TEST(UpDown, PositionIsASigned16BitValueKeptInRange) {
  struct Case {
    int min, max, assigned, expected;
  };
  // The cut to 16 bits comes before the clamp. Clamping first would turn both 65541 and 40000 into
  // 100 instead of 5 and 0.
  const Case cases[] = {
      {0, 100, 30, 30},
      {0, 100, 101, 100},
      {0, 100, -1, 0},
      {0, 100, 65536 + 5, 5},  // the low 16 bits
      {0, 100, 40000, 0},      // 40000 is -25536 as a 16-bit value
      {-32768, 32767, 40000, -25536},
      {-32768, 32767, 32767, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assigned);
    TUpDown updown(nullptr);
    updown.SetMin(c.min);
    updown.SetMax(c.max);
    updown.SetPosition(c.assigned);
    EXPECT_EQ(updown.Position(), c.expected);
  }
}

TEST(UpDown, AttachedFieldShowsThePositionAndSuppliesItWhenValid) {
  TForm form(nullptr);
  TEdit edit(&form);
  edit.SetParent(&form);
  edit.SetBounds(8, 84, 29, 21);
  TUpDown updown(&form);
  updown.SetParent(&form);
  updown.SetWidth(16);
  updown.SetPosition(1);
  // Attaching writes the position into the field and moves the up-down to the field's right edge,
  // 8 + 29 = 37.
  updown.SetAssociate(&edit);
  EXPECT_EQ(edit.Text(), "1");
  EXPECT_EQ(updown.Left(), 37);

  struct Case {
    const char* typed;
    TUDBtnType button;
    int position;
    const char* shown;
  };
  // The position before each press is that of the previous row.
  const Case cases[] = {
      {"42", btNext, 43, "43"},   // a whole number in range is taken
      {"abc", btNext, 44, "44"},  // not a number: the position is kept
      {"500", btPrev, 43, "43"},  // out of range: kept
      {" 7", btNext, 44, "44"},   // not a plain whole number: kept
      {"0", btPrev, 0, "0"},      // at the lower end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    edit.SetText(c.typed);
    // The press reads the field, steps, then writes the result back, replacing even unusable text.
    // After 43, "abc" steps to 44; had " 7" been accepted, its row would give 8, not 44.
    updown.Press(c.button);
    EXPECT_EQ(updown.Position(), c.position);
    EXPECT_EQ(edit.Text(), c.shown);
  }
}

TEST(UpDown, PositionReadsTheAttachedFieldsTextWithoutAPress) {
  // Typing into the field is enough: reading the position takes a valid whole number from it and
  // otherwise keeps the last position.
  TForm form(nullptr);
  TEdit edit(&form);
  edit.SetParent(&form);
  TUpDown updown(&form);
  updown.SetParent(&form);
  updown.SetPosition(1);
  updown.SetAssociate(&edit);
  struct Case {
    const char* typed;
    int position;
  };
  // The 7 must be remembered once the field no longer holds it, through three unusable texts
  // including the empty one. Both ends of the range, 100 and 0, are accepted.
  const Case cases[] = {{"7", 7}, {"abc", 7}, {"500", 7}, {"", 7}, {"100", 100}, {"0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    edit.SetText(c.typed);
    EXPECT_EQ(updown.Position(), c.position);
    EXPECT_EQ(edit.Text(), c.typed) << "reading the position leaves the field as typed";
  }
}

TEST(UpDown, FieldThatGoesFirstLeavesTheUpDownWorking) {
  // Declared outside the block so that it outlives the field, which is destroyed at the closing
  // brace.
  TUpDown updown(nullptr);
  updown.SetPosition(5);
  {
    TEdit edit(nullptr);
    updown.SetAssociate(&edit);
    EXPECT_EQ(edit.Text(), "5");
  }
  // The link must be cleared by then, since the press below would otherwise read and write a
  // destroyed field.
  EXPECT_EQ(updown.Associate(), nullptr);
  updown.Press(btNext);
  EXPECT_EQ(updown.Position(), 6);
}

TEST(UpDown, ArrowKeysInTheAttachedFieldMoveThePositionUnlessSwitchedOff) {
  TForm form(nullptr);
  form.SetClientWidth(100);
  form.SetClientHeight(50);
  TEdit edit(&form);
  edit.SetParent(&form);
  edit.SetBounds(8, 8, 29, 21);
  TUpDown updown(&form);
  updown.SetParent(&form);
  updown.SetPosition(1);
  updown.SetAssociate(&edit);
  form.Show();
  QApplication::setActiveWindow(form.Widget());
  // Key input goes to the focused widget of an active window, so the test stops here if the window
  // does not become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  edit.SetFocus();
  QTest::keyClick(edit.Widget(), Qt::Key_Up);
  QTest::keyClick(edit.Widget(), Qt::Key_Up);
  QTest::keyClick(edit.Widget(), Qt::Key_Down);
  // Up, up, down from 1: 2, 3, 2.
  EXPECT_EQ(updown.Position(), 2);
  EXPECT_EQ(edit.Text(), "2");
  updown.SetArrowKeys(false);
  QTest::keyClick(edit.Widget(), Qt::Key_Up);
  EXPECT_EQ(updown.Position(), 2);
  EXPECT_EQ(edit.Text(), "2");
  form.Hide();
}

}  // namespace
}  // namespace forms
