// The spare snapshot's tests: the editor window with neither the start-up step nor the standard
// card load running while a test waits, a client area whose rows on a card as wide hold more
// than the smallest spare, and a wait that leaves the card alone until the spare is ready.
#pragma once

#include <QDeadlineTimer>
#include <QTest>

#include "effects_fixture.h"
#include "forms/idle.h"

namespace pintora::testing {

inline constexpr int kSpareClientWidth = 1200;
inline constexpr int kSpareClientHeight = 960;

class SpareTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    form->Start.SetEnabled(false);
    form->Timer1.SetEnabled(false);
    form->SetClientWidth(kSpareClientWidth);
    form->SetClientHeight(kSpareClientHeight);
  }
  // Leaves the card alone in the event loop until the spare is ready, or waits for a change (see
  // SpareSnapshot::WaitsForChange). The loop's waits run the idle tasks first, which a wait in a
  // test does not.
  bool Settle(int milliseconds = 5000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!form->Spare.Ready() && !form->Spare.WaitsForChange() && !deadline.hasExpired()) {
      (void)forms::RunIdleTasksIfDue();
      QTest::qWait(20);
    }
    return form->Spare.Ready();
  }
  // The card left alone: its spare then waits for a change to be near.
  bool SettledWithoutSpare() { return !Settle() && form->Spare.WaitsForChange(); }
  // The Effects menu opened and closed, as when an item is picked: the menu closes before the
  // item runs.
  void PassThroughTheEffectsMenu() {
    form->Effects1.OnPopup(&form->Effects1);
    form->Effects1.OnClose(&form->Effects1);
  }
  // The card left alone, where it holds no spare, and then the Effects menu opened, where the
  // spare is made: whether it is ready for the item picked there.
  bool SettleAndPassThroughTheEffectsMenu() {
    EXPECT_FALSE(Settle());
    EXPECT_TRUE(form->Spare.WaitsForChange());
    PassThroughTheEffectsMenu();
    return form->Spare.Ready();
  }
};

}  // namespace pintora::testing
