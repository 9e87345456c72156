// Timers: enabling rules, and ticks that go on while a modal box waits for its answer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "forms/application.h"
#include "forms/handler.h"
#include "forms/timer.h"

namespace forms {
namespace {

TEST(Timer, EnablingAnEnabledTimerNeitherRestartsNorDelaysIt) {
  TTimer timer(nullptr);
  timer.SetInterval(1000);
  ASSERT_TRUE(timer.Running());
  const int starts = timer.Starts();
  timer.SetEnabled(true);
  EXPECT_EQ(timer.Starts(), starts);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Running());
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Running());
  EXPECT_EQ(timer.Starts(), starts + 1);
  timer.SetInterval(500);  // a new interval starts the sequence over
  EXPECT_EQ(timer.Starts(), starts + 2);
}

TEST(Timer, TicksOnlyWhileEnabled) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  EXPECT_TRUE(timer.Tick());
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Tick());
  EXPECT_EQ(ticks, 1);
}

// The application's message box waits in a loop of its own; a real timer goes on ticking in it
// and its handler runs while the box is open. The handler answers the box on its third tick.
TEST(Timer, TicksWhileTheApplicationsMessageBoxWaits) {
  Application->SetModalHost(nullptr);
  TTimer refresh(nullptr);
  refresh.SetInterval(5);
  int ticks = 0;
  refresh.OnTimer = [&](TObject*) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr) << "a tick outside the box";
    EXPECT_EQ(box->text().toStdString(), "Color for Pixels-brush");
    if (++ticks < 3) return;
    refresh.SetEnabled(false);
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == QStringLiteral("&Weiter")) button->click();
    }
  };
  int answer = 0;
  int ticks_after_box = -1;
  RunHandler([&] {
    answer = Application->MessageBox("Color for Pixels-brush", "Canvas Pixels-Setup",
                                     MB_CANCELTRYCONTINUE);
    ticks_after_box = ticks;
  });
  EXPECT_EQ(answer, IDCONTINUE);
  EXPECT_EQ(ticks_after_box, 3);
}

}  // namespace
}  // namespace forms

namespace forms {
namespace {

using Clock = TTimer::Clock;

// A tick whose handler takes longer than the interval does not move the ticks after it: every
// turn stays a whole number of intervals after the moment the timer was enabled, and the turns
// the slow tick missed are skipped, not made up.
TEST(Timer, ASlowTickKeepsThePhaseAndSkipsTheTurnsItMissed) {
  TTimer timer(nullptr);
  timer.SetEnabled(false);
  timer.SetInterval(40);
  std::vector<Clock::time_point> turns;
  timer.OnTimer = [&](TObject*) {
    turns.push_back(timer.NextDue());
    if (turns.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (turns.size() == 4) timer.SetEnabled(false);
  };
  timer.SetEnabled(true);
  const Clock::time_point first = timer.NextDue();
  QTest::qWaitFor([&] { return turns.size() >= 4; }, 5000);
  ASSERT_EQ(turns.size(), 4u);
  EXPECT_EQ(turns[0], first);
  const auto period = std::chrono::milliseconds(40);
  for (std::size_t i = 1; i < turns.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((turns[i] - first) % period, Clock::duration::zero()) << "the phase moved";
  }
  // The first tick held the loop 100 ms: at least the two turns after it were skipped.
  EXPECT_GE(turns[1] - turns[0], 3 * period);
  EXPECT_EQ(turns[2] - turns[1], period);
}

// A resting timer stays enabled but lets the program sleep; it wakes for an input event or a
// handler, not for the tick of another timer that rests, and goes on at its old phase.
TEST(Timer, ARestingTimerWakesForInputAndHandlersAtItsOldPhase) {
  TTimer refresh(nullptr);
  refresh.SetEnabled(false);
  refresh.SetInterval(1000);
  refresh.SetEnabled(true);
  const Clock::time_point phase = refresh.NextDue();
  const int starts = refresh.Starts();
  TTimer other(nullptr);
  other.SetInterval(1000);
  other.OnTimer = [&](TObject*) { other.Rest(); };
  refresh.OnTimer = [&](TObject*) { refresh.Rest(); };
  // The other timer has rested before, so its ticks are those of a timer that rests.
  ASSERT_TRUE(other.Tick());
  WakeRestingTimers();

  struct Wake {
    const char* name;
    std::function<void()> send;
    bool wakes;
  };
  QWidget widget;
  const std::vector<Wake> wakes = {
      {"the tick of a timer that rests", [&] { ASSERT_TRUE(other.Tick()); }, false},
      {"a key",
       [&] {
         QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
         QApplication::sendEvent(&widget, &press);
       },
       true},
      {"a mouse press",
       [&] {
         QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(&widget, &press);
       },
       true},
      {"a handler", [] { RunHandler([] {}); }, true},
  };
  for (const Wake& wake : wakes) {
    SCOPED_TRACE(wake.name);
    ASSERT_TRUE(refresh.Tick());
    ASSERT_TRUE(refresh.Resting());
    EXPECT_FALSE(refresh.Running());
    EXPECT_TRUE(refresh.Enabled());
    wake.send();
    EXPECT_EQ(refresh.Resting(), !wake.wakes);
    EXPECT_EQ(refresh.Running(), wake.wakes);
    if (wake.wakes) {
      EXPECT_EQ(refresh.Starts(), starts) << "waking restarted the sequence";
      EXPECT_EQ((refresh.NextDue() - phase) % std::chrono::milliseconds(1000),
                Clock::duration::zero());
      EXPECT_GT(refresh.NextDue(), Clock::now());
    }
    WakeRestingTimers();
  }
}

}  // namespace
}  // namespace forms
