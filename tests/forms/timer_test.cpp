// Timers: enabling rules, and ticks that go on while a modal box waits for its answer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "forms/application.h"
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
