// A steady refresh tick, with the waits of the event loop around it, allocates nothing, runs no
// idle task and repaints nothing: at a hundred ticks a second this is the program's whole work
// at idle. Every allocation of the process is counted here, the toolkit's included, so this test
// has a program of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <cstddef>

#include "allocation_count.h"
#include "editor_fixture.h"
#include "forms/idle.h"

namespace pintora::testing {
namespace {

using namespace forms;

class PaintCounter final : public QObject {
 public:
  long paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) ++paints;
    return false;
  }
};

struct QuietCase {
  const char* name;
  int h1, w1, eL, eT, a, b, cc;
};

// Values whose texts are of every length the fields show, the ends of the ranges, and the
// positions of the form as designed; each differs from the one before (the first from the
// designed ones, which the window starts with).
const QuietCase kQuietCases[] = {
    {"mixed", 7, 13, 3, 42, 9, 11, 64},
    {"all zero", 0, 0, 0, 0, 0, 0, 0},
    {"all at the top", 100, 100, 100, 100, 100, 100, 100},
    {"as designed", 50, 50, 1, 1, 1, 1, 30},
};

class QuietRefreshTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_TRUE(form->Start.Tick());
    form->SetWindowState(wsNormal);
    // Everything the tick writes is on screen.
    form->PenBar.Show();
    form->e.Show();
    form->Panel4.Show();
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    // The timers do not run by themselves here: the test ticks them.
    form->Timer2.SetEnabled(false);
    form->Timer3.SetEnabled(false);
    QTest::qWait(50);
  }
  void TearDown() override {
    form->Hide();
    EditorTest::TearDown();
  }

  // Ticks as the event loop would, each tick followed by the loop's wait; counts what they cost.
  struct Cost {
    long allocations = 0;
    long idle_runs = 0;
  };
  Cost Ticks(int count) {
    Cost cost;
    const long runs = IdleRuns();
    form->Timer2.SetEnabled(true);
    for (int i = 0; i < count; ++i) {
      const long before = allocation_count::SoFar();
      EXPECT_TRUE(form->Timer2.Tick());
      (void)RunIdleTasksIfDue();
      cost.allocations += allocation_count::SoFar() - before;
    }
    form->Timer2.SetEnabled(false);
    cost.idle_runs = IdleRuns() - runs;
    return cost;
  }
};

TEST_F(QuietRefreshTest, SteadyTicksAllocateNothingRunNoIdleTaskAndRepaintNothing) {
  for (const QuietCase& c : kQuietCases) {
    SCOPED_TRACE(c.name);
    form->h1.SetPosition(c.h1);
    form->w1.SetPosition(c.w1);
    form->eL.SetPosition(c.eL);
    form->eT.SetPosition(c.eT);
    form->a.SetPosition(c.a);
    form->b.SetPosition(c.b);
    form->cc.SetPosition(c.cc);
    // A control check: the ticks that follow a change do work and bring the window up to date.
    const Cost changed = Ticks(2);
    EXPECT_GT(changed.allocations, 0);
    EXPECT_GT(changed.idle_runs, 0);
    QTest::qWait(30);

    PaintCounter counter;
    qApp->installEventFilter(&counter);
    const Cost steady = Ticks(100);
    QApplication::processEvents();
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(steady.allocations, 0);
    EXPECT_EQ(steady.idle_runs, 0);
    EXPECT_EQ(counter.paints, 0);
  }
}

}  // namespace
}  // namespace pintora::testing
