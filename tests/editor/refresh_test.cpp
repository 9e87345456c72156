// The refresh tick: texts, sizes and marker positions for a table of up-down positions, the lag
// of the cursor labels, the cursor fields that only display, the swatches on a metafile card,
// and a steady tick that updates no widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTest>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "forms/handler.h"

namespace pintora::testing {
namespace {

using namespace forms;

// Up-down positions for one case. Both this struct and Expected are filled by position in the
// table, so the order of the fields matters: the height comes first here, while Expected starts
// with the width.
struct Positions {
  int h1, w1, eL, eT, a, b, cc;
};

// The number fields are compared as whole texts. cursor_col and cursor_row serve twice, for the
// edit fields and, behind "Left:" and "Top:", for the labels.
struct Expected {
  int ie_width, ie_height;
  const char* height_label;
  const char* width_label;
  const char* cursor_col;
  const char* cursor_row;
  const char* total;
  const char* center_x;
  const char* center_y;
  const char* radius;
  int marker_left, marker_top;
};

struct RefreshCase {
  Positions positions;
  Expected expected;
};

// Sizes are twice the position, the marker sits at ten times the cursor minus 15, and the total is
// a plus b. In the last row w1 = 13 gives width 26, h1 = 7 gives height 14, column 3 gives left
// 15, row 42 gives top 405, and 9 + 11 gives 20. The zero row shows that the marker may go
// negative.
const RefreshCase kRefreshCases[] = {
    // The positions of the form as designed.
    {{50, 50, 1, 1, 1, 1, 30},
     {100, 100, "Height:100", "Width:100", "1", "1", "2", "centerX1", "centerY1", "30", -5, -5}},
    {{0, 0, 0, 0, 0, 0, 0},
     {0, 0, "Height:0", "Width:0", "0", "0", "0", "centerX0", "centerY0", "0", -15, -15}},
    {{100, 100, 100, 100, 100, 100, 100},
     {200, 200, "Height:200", "Width:200", "100", "100", "200", "centerX100", "centerY100", "100",
      985, 985}},
    {{7, 13, 3, 42, 9, 11, 64},
     {26, 14, "Height:14", "Width:26", "3", "42", "20", "centerX9", "centerY11", "64", 15, 405}},
};

// Sets the up-downs only and does not tick, so the caller has to run Timer2 before it reads a
// display.
void SetPositions(TForm1& form, const Positions& p) {
  form.h1.SetPosition(p.h1);
  form.w1.SetPosition(p.w1);
  form.eL.SetPosition(p.eL);
  form.eT.SetPosition(p.eT);
  form.a.SetPosition(p.a);
  form.b.SetPosition(p.b);
  form.cc.SetPosition(p.cc);
}

TEST_F(EditorTest, RefreshWritesTextsSizesAndMarkerFromTheUpDowns) {
  for (const RefreshCase& c : kRefreshCases) {
    SetPositions(*form, c.positions);
    // Two ticks: the cursor labels show what the fields held before the tick.
    ASSERT_TRUE(form->Timer2.Tick());
    ASSERT_TRUE(form->Timer2.Tick());
    const Expected& e = c.expected;
    SCOPED_TRACE(e.height_label + std::string(" ") + e.width_label + " at " +
                 std::to_string(e.marker_left) + "," + std::to_string(e.marker_top));
    EXPECT_EQ(form->ie.Width(), e.ie_width);
    EXPECT_EQ(form->ie.Height(), e.ie_height);
    EXPECT_EQ(form->Label6.Caption(), e.height_label);
    EXPECT_EQ(form->Label7.Caption(), e.width_label);
    EXPECT_EQ(form->Edit2.Text(), e.cursor_col);
    EXPECT_EQ(form->Edit3.Text(), e.cursor_row);
    EXPECT_EQ(form->Label3.Caption(), std::string("Left:") + e.cursor_col);
    EXPECT_EQ(form->Label4.Caption(), std::string("Top:") + e.cursor_row);
    EXPECT_EQ(form->ED.Text(), e.total);
    EXPECT_EQ(form->Edit4.Text(), e.center_x);
    EXPECT_EQ(form->Edit5.Text(), e.center_y);
    EXPECT_EQ(form->Edit6.Text(), e.radius);
    EXPECT_EQ(form->cur.Left(), e.marker_left);
    EXPECT_EQ(form->cur.Top(), e.marker_top);
    // The globals hold the same numbers as the displays, the object size already doubled and the
    // cursor not multiplied by ten.
    EXPECT_EQ(form->Globals.CursorCol, c.positions.eL);
    EXPECT_EQ(form->Globals.CursorRow, c.positions.eT);
    EXPECT_EQ(form->Globals.ObjectWidth, e.ie_width);
    EXPECT_EQ(form->Globals.ObjectHeight, e.ie_height);
    EXPECT_EQ(form->Globals.FigureTotal, c.positions.a + c.positions.b);
    EXPECT_EQ(form->Globals.FigureRadius, c.positions.cc);
  }
  EXPECT_TRUE(host.Asked().empty());
}

TEST_F(EditorTest, CursorLabelsLagOneTickAndTheFieldsOnlyDisplay) {
  // This tick fills Edit2 with the designed column 1. After the move to 3, the next tick writes
  // Label3 from that old "1" and Edit2 from the up-down, and the tick after that brings the label
  // to 3.
  ASSERT_TRUE(form->Timer2.Tick());
  form->eL.SetPosition(3);
  ASSERT_TRUE(form->Timer2.Tick());
  EXPECT_EQ(form->Edit2.Text(), "3");
  EXPECT_EQ(form->Label3.Caption(), "Left:1");
  ASSERT_TRUE(form->Timer2.Tick());
  EXPECT_EQ(form->Label3.Caption(), "Left:3");

  // Typing into a field is undone at once and never moves the cursor.
  form->Show();
  form->Edit2.SetFocus();
  form->Edit2.SelectAll();
  // With everything selected the key replaces the whole text. The test calls no Tick before it
  // reads the field, so the old text has to come back through the change itself.
  QTest::keyClicks(form->Edit2.Widget(), "7");
  EXPECT_EQ(form->Edit2.Text(), "3");
  form->Edit3.SetText("9");
  EXPECT_EQ(form->Edit3.Text(), "1");
  EXPECT_EQ(form->eL.Position(), 3);
  EXPECT_EQ(form->eT.Position(), 1);
  form->Hide();
}

TEST_F(EditorTest, SwatchesFollowTheCardColoursAndKeepThemOnAMetafileCard) {
  BlankCard(40, 30);
  form->Image.Canvas().Pen().SetColor(Rgb(200, 10, 10));
  form->Image.Canvas().Brush().SetColor(Rgb(10, 10, 200));
  ASSERT_TRUE(form->Timer2.Tick());
  EXPECT_EQ(form->Panel3.Color(), Rgb(200, 10, 10));
  EXPECT_EQ(form->Panel2.Color(), Rgb(10, 10, 200));

  MetafileCard();
  form->eL.SetPosition(7);
  // Many ticks instead of one, since a failure reported on each tick would put up a box again and
  // again while the user works.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(form->Timer2.Tick());
  EXPECT_TRUE(host.Asked().empty());
  EXPECT_EQ(form->Panel3.Color(), Rgb(200, 10, 10));
  EXPECT_EQ(form->Panel2.Color(), Rgb(10, 10, 200));
  // The rest of the tick goes on as usual.
  EXPECT_EQ(form->Edit2.Text(), "7");
  // Column 7 gives 7 * 10 - 15 = 55, so the marker is still placed although the card has no
  // colours to read.
  EXPECT_EQ(form->cur.Left(), 55);
  EXPECT_EQ(form->Image.Picture().Graphic()->Kind(), graphics::GraphicKind::kMetafile);
}

// Counts the events by which a widget repaints, moves, resizes or changes its text.
class UpdateCounter : public QObject {
 public:
  // The set holds bare pointers that are only compared, never followed.
  explicit UpdateCounter(std::set<QObject*> watched) : watched_(std::move(watched)) {}
  int count = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (watched_.contains(object)) {
      switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::Move:
        case QEvent::Resize:
          ++count;
          break;
        default:
          break;
      }
    }
    // False passes the event on to its widget. True would swallow it, and the watched widgets
    // would stop painting.
    return false;
  }

 private:
  std::set<QObject*> watched_;
};

TEST_F(EditorTest, SteadyRefreshTicksUpdateNoWidget) {
  ASSERT_TRUE(form->Start.Tick());
  form->SetWindowState(wsNormal);
  // Everything the tick writes is on screen.
  form->PenBar.Show();
  form->e.Show();
  form->Panel4.Show();
  form->Show();
  // A window that is not exposed gets no paint events, and the zero counts below would then prove
  // nothing.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
  int changes = 0;
  for (TEdit* field :
       {&form->Edit2, &form->Edit3, &form->ED, &form->Edit4, &form->Edit5, &form->Edit6}) {
    // The new handler counts and then calls the one it replaces, which was copied into the capture
    // before the assignment, so the field behaves as before.
    field->OnChange = [&changes, field, handler = field->OnChange](TObject* sender) {
      ++changes;
      if (handler) handler(sender);
    };
  }
  std::set<QObject*> watched;
  for (TControl* control : std::initializer_list<TControl*>{
           &form->Label3, &form->Label4, &form->Label6, &form->Label7, &form->Edit2, &form->Edit3,
           &form->ED, &form->Edit4, &form->Edit5, &form->Edit6, &form->cur, &form->ie,
           &form->Panel2, &form->Panel3}) {
    watched.insert(control->Widget());
  }
  UpdateCounter counter(watched);
  qApp->installEventFilter(&counter);

  // Events are delivered after each tick, so the updates it caused are counted within the run. A
  // failed ASSERT in here leaves only the lambda, and the test goes on.
  auto tick_and_settle = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      ASSERT_TRUE(form->Timer2.Tick());
      QApplication::processEvents();
    }
  };
  // Lets the first texts, layout and late paints pass before the counting starts.
  tick_and_settle(3);
  QTest::qWait(50);
  // A control check: a changed position does reach the widgets.
  counter.count = 0;
  changes = 0;
  form->eL.SetPosition(4);
  // Height 20 resizes the object image to 40 and changes Label6, while the column moves the marker
  // and, one tick later, Label3.
  form->h1.SetPosition(20);
  tick_and_settle(2);
  QTest::qWait(20);
  EXPECT_GT(counter.count, 0);
  EXPECT_GT(changes, 0);

  counter.count = 0;
  changes = 0;
  tick_and_settle(300);
  EXPECT_EQ(counter.count, 0);
  EXPECT_EQ(changes, 0);
  qApp->removeEventFilter(&counter);
  form->Hide();
}

}  // namespace
}  // namespace pintora::testing

namespace pintora::testing {
namespace {

using namespace forms;

// With the event loop running, the refresh rests once a tick found nothing to change (the
// program then sleeps), and each kind of event that can change what it reads wakes it: the
// displays follow within a few ticks, as they always did.
TEST_F(EditorTest, TheRefreshRestsWhileNothingChangesAndFollowsTheNextEvent) {
  // The event loop really runs in this test, so the other timers are switched off and cannot wake
  // the refresh or change the form.
  form->Start.SetEnabled(false);
  form->Timer1.SetEnabled(false);
  form->Timer3.SetEnabled(false);
  BlankCard(40, 30);
  form->PenBar.Show();
  form->Panel4.Show();
  form->Show();
  QApplication::setActiveWindow(form->Widget());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
  struct Event {
    const char* name;
    std::function<void()> send;
    std::function<bool()> followed;
  };
  // The cases share one form and run in this order. The key moves the column from 1 to 2, and
  // because Label3 lags, its condition holds only after a second tick: the refresh must not rest
  // after the first.
  const std::vector<Event> events = {
      {"the key D (Left+)",
       [&] {
         QWidget* target = QApplication::focusWidget();
         QTest::keyClick(target != nullptr ? target : form->Widget(), Qt::Key_D);
       },
       [&] { return form->Edit2.Text() == "2" && form->Label3.Caption() == "Left:2"; }},
      {"a handler that sets the pen colour",
       [&] { RunHandler([&] { form->Image.Canvas().Pen().SetColor(Rgb(200, 10, 10)); }); },
       [&] { return form->Panel3.Color() == Rgb(200, 10, 10); }},
      {"a key typed into a figure field",
       [&] {
         form->Edit4.SetFocus();
         QTest::keyClicks(form->Edit4.Widget(), "x");
       },
       [&] { return form->Edit4.Text() == "centerX1"; }},
  };
  for (const Event& event : events) {
    SCOPED_TRACE(event.name);
    // Waiting for rest first makes each event prove a wake-up; sent earlier, it could be picked up
    // by a refresh still running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Timer2.Resting(); }, 2000));
    // Resting is a state of its own: the timer stays enabled but does not run.
    EXPECT_TRUE(form->Timer2.Enabled());
    EXPECT_FALSE(form->Timer2.Running());
    event.send();
    EXPECT_TRUE(QTest::qWaitFor(event.followed, 2000));
  }
  // The loop checks for rest only before an event, so the return to rest after the last one is
  // checked here.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->Timer2.Resting(); }, 2000));
  form->Hide();
}

}  // namespace
}  // namespace pintora::testing
