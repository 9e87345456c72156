// Memory for a whole-card change is made ready only while the Effects menu is open: a large
// card left alone holds none, opening the menu readies as much as the change will take, a
// change chosen there takes it, and a menu closed without one gives it back after the grace
// period, not before, and not while the change it opened waits for a box. Small cards ready
// nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstddef>
#include <functional>

#include "forms/idle.h"
#include "gdi/background_release.h"
#include "gdi/pixel_memory.h"
#include "gdi/ready_memory.h"
#include "spare_fixture.h"

namespace pintora::testing {
namespace {

using namespace forms;
using gdi::Pixel;
using gdi::Surface;

// Large: a change copies more of it at once than the band reserve serves.
constexpr int kLargeWidth = 1200;
constexpr int kLargeHeight = 8000;

constexpr std::size_t HugePages(std::size_t bytes) {
  return (bytes + gdi::kHugePageBytes - 1) / gdi::kHugePageBytes * gdi::kHugePageBytes;
}
constexpr std::size_t RowBytes(int width, int rows) {
  return std::size_t(width) * std::size_t(rows) * sizeof(Pixel);
}

class EffectsMenuMemoryTest : public SpareTest {
 protected:
  void SetUp() override {
    SpareTest::SetUp();
    form->Show();
    QApplication::setActiveWindow(form->Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    Forget();
  }
  void TearDown() override {
    if (QApplication::activePopupWidget() != nullptr) QApplication::activePopupWidget()->close();
    form->Hide();
    Forget();
    SpareTest::TearDown();
  }
  // No memory readied from an earlier test: it is the process's.
  static void Forget() {
    gdi::ReleaseReadyMemory();
    gdi::WaitForBackgroundReleases();
  }
  void StartCard(int width, int height) {
    CellCard(width, height);
    form->Image.Canvas().Brush().SetColor(kEffectBrush);
    RunIdleTasks();
  }
  // Opens the Effects menu by a click on its title, as the mouse does.
  QMenu* OpenEffects() {
    QMenuBar* bar = form->MainMenu1.Bar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(form->Effects1.Action()).center());
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_EQ(open, form->Effects1.Action()->menu());
    return open;
  }
  static void CloseMenu(QMenu* menu) {
    if (menu != nullptr) QTest::keyClick(menu, Qt::Key_Escape);
  }
  // Whether the readied memory goes within a few seconds; the milliseconds it took, from now.
  static bool ReleasedWithin(int milliseconds, qint64& waited) {
    QElapsedTimer clock;
    clock.start();
    const bool released =
        QTest::qWaitFor([] { return gdi::ReadyMemoryBytes() == 0; }, milliseconds);
    waited = clock.elapsed();
    return released;
  }
};

TEST_F(EffectsMenuMemoryTest, ALargeCardLeftAloneHoldsNoMemoryForAChange) {
  StartCard(kLargeWidth, kLargeHeight);
  ASSERT_FALSE(Settle());
  ASSERT_TRUE(form->Spare.WaitsForChange());
  QTest::qWait(2 * SpareSnapshot::kSettleMilliseconds);
  RunIdleTasks();
  EXPECT_EQ(gdi::ReadyMemoryBytes(), 0u);
  // Nor a spare of its client rows: that is made when the menu opens.
  EXPECT_FALSE(form->Spare.Ready());
  CloseMenu(OpenEffects());
  EXPECT_TRUE(form->Spare.Ready());
}

// Opened on a card that settled, the menu readies the rows below the spare's; opened at once,
// before the spare, the whole card. The memory stays for the grace period after the close.
TEST_F(EffectsMenuMemoryTest, TheOpenMenuReadiesTheChangeAndTheClosedOneGivesItBack) {
  struct Case {
    const char* name;
    bool settled;
    std::size_t readied;
  };
  const Case cases[] = {
      {"settled", true, HugePages(RowBytes(kLargeWidth, kLargeHeight - kSpareClientHeight))},
      {"not settled", false, HugePages(RowBytes(kLargeWidth, kLargeHeight))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    StartCard(kLargeWidth, kLargeHeight);
    if (c.settled) {
      ASSERT_TRUE(SettledWithoutSpare());
    }
    QMenu* menu = OpenEffects();
    EXPECT_TRUE(form->Spare.ExpectingChange());
    EXPECT_EQ(gdi::ReadyMemoryBytes(), c.readied);
    gdi::WaitForReadyMemory();
    CloseMenu(menu);
    EXPECT_FALSE(form->Spare.ExpectingChange());
    QTest::qWait(0);
    EXPECT_EQ(gdi::ReadyMemoryBytes(), c.readied);
    qint64 waited = 0;
    EXPECT_TRUE(ReleasedWithin(5000, waited));
    // Timers never come early; 20 ms for the clock's rounding.
    EXPECT_GE(waited, qint64{SpareSnapshot::kGraceMilliseconds} - 20);
  }
}

// A second look into the menu within the grace period keeps the memory, however long the menu
// stays open then; the period counts from the last close.
TEST_F(EffectsMenuMemoryTest, ASecondLookKeepsTheMemoryUntilTheLastClose) {
  StartCard(kLargeWidth, kLargeHeight);
  ASSERT_TRUE(SettledWithoutSpare());
  const std::size_t readied = HugePages(RowBytes(kLargeWidth, kLargeHeight - kSpareClientHeight));
  CloseMenu(OpenEffects());
  QMenu* menu = OpenEffects();
  QTest::qWait(int(SpareSnapshot::kGraceMilliseconds) + 500);
  EXPECT_EQ(gdi::ReadyMemoryBytes(), readied);
  CloseMenu(menu);
  qint64 waited = 0;
  EXPECT_TRUE(ReleasedWithin(5000, waited));
  EXPECT_GE(waited, qint64{SpareSnapshot::kGraceMilliseconds} - 20);
}

TEST_F(EffectsMenuMemoryTest, SmallCardsReadyNothing) {
  struct Case {
    const char* name;
    std::function<void()> card;
  };
  const Case cases[] = {
      {"a card without a spare", [this] { StartCard(400, 300); }},
      {"a card whose rows beyond the spare are few",
       [this] {
         StartCard(kLargeWidth, 1100);
         ASSERT_TRUE(SettledWithoutSpare());
       }},
      {"a metafile card", [this] { MetafileCard(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.card();
    QMenu* menu = OpenEffects();
    EXPECT_EQ(gdi::ReadyMemoryBytes(), 0u);
    CloseMenu(menu);
  }
}

// "Cut Black" chosen in the menu the moment it opened, while the background still supplies the
// pages, gives the card and the restore point what it gives without any memory readied, and
// takes the memory; what it left goes back after the grace period.
TEST_F(EffectsMenuMemoryTest, AChangeChosenAtOnceTakesTheMemoryAndComesOutTheSame) {
  StartCard(kLargeWidth, kLargeHeight);
  QMenu* menu = OpenEffects();
  const std::size_t readied = gdi::ReadyMemoryBytes();
  ASSERT_EQ(readied, HugePages(RowBytes(kLargeWidth, kLargeHeight)));
  // The second item.
  QTest::keyClick(menu, Qt::Key_Down);
  QTest::keyClick(menu, Qt::Key_Down);
  QTest::keyClick(menu, Qt::Key_Return);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_LT(gdi::ReadyMemoryBytes(), readied);
  const Surface card = CardPixels();
  EXPECT_TRUE(SamePixels(CellPixels(kLargeWidth, kLargeHeight), SnapshotPixels()));
  qint64 waited = 0;
  EXPECT_TRUE(ReleasedWithin(5000, waited));

  // The same without the menu, on a card whose restore point holds the card before: no memory
  // is readied for it.
  StartCard(kLargeWidth, kLargeHeight);
  Choose(form->Cutx1);
  EXPECT_TRUE(SamePixels(CardPixels(), card));
  EXPECT_TRUE(ErrorBoxes().empty());
}

// "Canvas Brush-Pixels" asks a question first; while the user takes longer over it than the
// grace period, the memory stays for the spray that follows, and goes once the change is over.
TEST_F(EffectsMenuMemoryTest, AChangeWaitingForABoxKeepsTheMemory) {
  StartCard(kLargeWidth, kLargeHeight);
  ASSERT_TRUE(SettledWithoutSpare());
  const std::size_t readied = HugePages(RowBytes(kLargeWidth, kLargeHeight - kSpareClientHeight));
  std::size_t held = 0;
  dialogs.Clear();
  dialogs.Answer([&](const ModalQuestion&) {
    QTest::qWait(int(SpareSnapshot::kGraceMilliseconds) + 500);
    held = gdi::ReadyMemoryBytes();
    return IDCONTINUE;
  });
  dialogs.AnswerColor(graphics::clRed);
  QMenu* menu = OpenEffects();
  // "Canvas Brush-Pixels" is the eleventh item.
  for (int i = 0; i < 11; ++i) QTest::keyClick(menu, Qt::Key_Down);
  QTest::keyClick(menu, Qt::Key_Return);
  ASSERT_EQ(dialogs.Asked().size(), 2u);
  EXPECT_EQ(dialogs.Asked()[0].text, "Color for Pixels-brush");
  EXPECT_EQ(dialogs.Asked()[1].kind, ModalQuestion::Kind::ColorDialog);
  EXPECT_EQ(held, readied);
  // The event loop's next wait sees the spray's change.
  RunIdleTasks();
  qint64 waited = 0;
  EXPECT_TRUE(ReleasedWithin(5000, waited));
  EXPECT_GE(waited, qint64{SpareSnapshot::kGraceMilliseconds} - 20);
}

}  // namespace
}  // namespace pintora::testing
