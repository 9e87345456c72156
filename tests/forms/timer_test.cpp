// Timers: enabling rules, and ticks that go on while a modal box waits for its answer.
#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/modal_scripted.h"
#include "forms/timer.h"

namespace forms {
namespace {

class ScriptedHost : public ::testing::Test {
 protected:
  void SetUp() override { Application->SetModalHost(&host); }
  void TearDown() override { Application->SetModalHost(nullptr); }
  ScriptedModalHost host;
};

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

TEST_F(ScriptedHost, TimersTickWhileAModalBoxWaits) {
  TTimer refresh(nullptr);
  refresh.SetInterval(10);
  int ticks = 0;
  refresh.OnTimer = [&](TObject*) { ++ticks; };
  host.Answer([&](const ModalQuestion& question) {
    EXPECT_TRUE(host.Open());
    EXPECT_EQ(question.text, "Color for Pixels-brush");
    for (int i = 0; i < 3; ++i) refresh.Tick();
    return IDCONTINUE;
  });
  int answer = 0;
  int ticks_after_box = -1;
  RunHandler([&] {
    answer = Application->MessageBox("Color for Pixels-brush", "Canvas Pixels-Setup",
                                     MB_CANCELTRYCONTINUE);
    ticks_after_box = ticks;
  });
  EXPECT_EQ(answer, IDCONTINUE);
  EXPECT_EQ(ticks_after_box, 3);
  EXPECT_FALSE(host.Open());
}

}  // namespace
}  // namespace forms
