// The wait for another program's clipboard: timers tick while the work runs on its worker, a
// second wait begun by a timer meanwhile runs nothing, and a failure of the work reaches the
// caller. (That input waits for the end of the work and then arrives is checked on a real
// display server: tests/e2e/test_clipboard_hostile_owners.py.)
#include "forms/clipboard_wait.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "forms/application.h"

namespace forms {
namespace {

class ClipboardWaitTest : public ::testing::Test {
 protected:
  void SetUp() override { Application->Initialize(); }
};

TEST_F(ClipboardWaitTest, TimersTickWhileTheWorkRuns) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  int ticks_seen_by_work = -1;
  const bool ran = RunServingEvents([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ticks_seen_by_work = ticks;
  });
  timer.stop();
  EXPECT_TRUE(ran);
  EXPECT_GE(ticks_seen_by_work, 5) << "a 10 ms timer over 300 ms of work";
}

TEST_F(ClipboardWaitTest, WaitBegunByATimerDuringAWaitRunsNothing) {
  int nested_runs = 0;
  std::optional<bool> nested;
  QTimer::singleShot(0, [&] { nested = RunServingEvents([&] { ++nested_runs; }); });
  const bool ran =
      RunServingEvents([&] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
  EXPECT_TRUE(ran);
  ASSERT_TRUE(nested.has_value()) << "the timer did not tick during the wait";
  EXPECT_FALSE(*nested);
  EXPECT_EQ(nested_runs, 0);
  // Once the first has ended, a new wait runs.
  EXPECT_TRUE(RunServingEvents([&] { ++nested_runs; }));
  EXPECT_EQ(nested_runs, 1);
}

TEST_F(ClipboardWaitTest, FailureOfTheWorkReachesTheCaller) {
  EXPECT_THROW(static_cast<void>(RunServingEvents([] { throw std::runtime_error("gone"); })),
               std::runtime_error);
  // And the next wait runs as usual.
  bool second = false;
  EXPECT_TRUE(RunServingEvents([&] { second = true; }));
  EXPECT_TRUE(second);
}

}  // namespace
}  // namespace forms
