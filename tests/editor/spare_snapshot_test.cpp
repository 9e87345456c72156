// The snapshot of a large card made ahead: once the card has been left alone in the event loop,
// a command's snapshot takes the readied rows, and everything the user sees is as without
// them: the card after the command, the snapshot, Undo, the clipboard. A spare of a card that
// changed since is never taken.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/clipboard.h"
#include "forms/idle.h"
#include "gdi/ready_memory.h"
#include "graphics/bitmap.h"
#include "spare_fixture.h"

namespace pintora::testing {
namespace {

using namespace forms;
using gdi::Pixel;
using gdi::Surface;

// The rows of the client area on a card this wide hold more than the smallest spare.
constexpr int kCardWidth = 1200;
constexpr int kCardHeight = 1100;
constexpr std::uint64_t kSeed = 515151;
static_assert(std::size_t{kCardWidth} * kSpareClientHeight * sizeof(Pixel) >=
              SpareSnapshot::kSmallestSpareBytes);

struct Command {
  const char* name;
  forms::TMenuItem TForm1::*item;
  // The answers the command meets.
  std::function<void(ScriptedDialogHost&)> answers;
  // Only sets pixels: the card's client rows are written where they are.
  bool in_place;
};

// The same pixels in memory of their own, which holds none of the card's bands.
Surface Unshared(const Surface& from) {
  Surface copy(from.width(), from.height());
  for (int y = 0; y < from.height(); ++y)
    std::copy_n(from.Row(y), from.width(), copy.MutableRow(y));
  return copy;
}

class SpareSnapshotTest : public SpareTest {
 protected:
  // The card opened beside the small card that start-up leaves as the restore point.
  void StartCard(int height = kCardHeight) {
    form->Image53.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(Surface(64, 48)));
    CellCard(kCardWidth, height);
    form->Image.Canvas().Brush().SetColor(kEffectBrush);
    form->Random.Seed(std::uint32_t(kSeed));
  }
  // Chooses the command's item with its answers ready.
  void Run(const Command& c) {
    dialogs.Clear();
    c.answers(dialogs);
    Choose((*form).*c.item);
  }
  // The first pixel of every band of the client area's rows.
  [[nodiscard]] std::vector<const Pixel*> ClientBands() {
    std::vector<const Pixel*> rows;
    const Surface& card = CardPixels();
    for (int y = 0; y < kSpareClientHeight; y += 1 << card.band_shift())
      rows.push_back(card.Row(y));
    return rows;
  }
};

TEST_F(SpareSnapshotTest, ACommandOnASettledCardLooksAsWithoutTheSpare) {
  const Command commands[] = {
      {"Especially Light", &TForm1::Light1, [](ScriptedDialogHost&) {}, true},
      {"Canvas Brush-Pixels", &TForm1::Brush1,
       [](ScriptedDialogHost& d) {
         d.Answer(IDCONTINUE);
         d.AnswerColor(graphics::clRed);
       },
       true},
      {"Etas", &TForm1::Etas1, [](ScriptedDialogHost& d) { d.AnswerCancel(); }, false},
      {"Cut Black", &TForm1::Cutx1, [](ScriptedDialogHost&) {}, false},
  };
  const Surface before = CellPixels(kCardWidth, kCardHeight);
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    // Without the spare first: the card as the command leaves it.
    StartCard();
    Run(c);
    EXPECT_FALSE(form->Spare.Ready());
    const Surface expected = CardPixels();

    StartCard();
    ASSERT_TRUE(SettleAndPassThroughTheEffectsMenu());
    const std::vector<const Pixel*> bands = ClientBands();
    Run(c);
    EXPECT_TRUE(SamePixels(expected, CardPixels()));
    EXPECT_TRUE(SamePixels(before, SnapshotPixels()));
    if (c.in_place) {
      EXPECT_EQ(ClientBands(), bands);
      EXPECT_FALSE(CardPixels().SharesRowWith(SnapshotPixels(), 0));
      EXPECT_TRUE(CardPixels().SharesRowWith(SnapshotPixels(), kCardHeight - 1));
    }

    // The next spare is of the card as the command left it, made once it settled and the
    // Effects menu opens.
    ASSERT_TRUE(SettleAndPassThroughTheEffectsMenu());
    Choose(form->Protected1);
    EXPECT_TRUE(SamePixels(expected, SnapshotPixels()));
    EXPECT_TRUE(SamePixels(expected, CardPixels()));
    Choose(form->Light1);
    Choose(form->Annul1);
    EXPECT_TRUE(SamePixels(expected, CardPixels()));
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

// A raster pass right after the snapshot puts the snapshot's pixels on the clipboard, which are
// the card's: the card's rows that the spare went to the snapshot for stay the card's own and
// are written where they are, and the card comes out as without the spare.
TEST_F(SpareSnapshotTest, ARasterPassOnASettledCardWritesTheSparedRowsInPlace) {
  const Command commands[] = {
      {"Cut Black", &TForm1::Cutx1, [](ScriptedDialogHost&) {}, true},
      {"Color-ref All Copy", &TForm1::as1, [](ScriptedDialogHost& d) { d.AnswerCancel(); }, true},
      {"Color-tr Cut", &TForm1::ColorrefCopy1, [](ScriptedDialogHost&) {}, true},
      {"The Black", &TForm1::as41, [](ScriptedDialogHost&) {}, true},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    StartCard();
    Run(c);
    const Surface expected = CardPixels();

    StartCard();
    ASSERT_TRUE(SettleAndPassThroughTheEffectsMenu());
    const std::vector<const Pixel*> bands = ClientBands();
    Run(c);
    EXPECT_TRUE(SamePixels(expected, CardPixels()));
    EXPECT_EQ(ClientBands(), bands);
    const auto copy = Clipboard().GetBitmap();
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(copy->SharesPixelsWith(SnapshotPixels()));
    EXPECT_TRUE(SamePixels(CellPixels(kCardWidth, kCardHeight), *copy));
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

// A pass that changes no pixel ("Tram-As2", "Tram-As3") on a settled card gives the clipboard
// the card's own pixels: the drawing back finds every row the same memory and writes none.
TEST_F(SpareSnapshotTest, APassThatChangesNoPixelWritesNoRow) {
  const Command commands[] = {
      {"Tram-As2", &TForm1::as21, [](ScriptedDialogHost&) {}, true},
      {"Tram-As3", &TForm1::as31, [](ScriptedDialogHost&) {}, true},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    StartCard();
    ASSERT_TRUE(SettleAndPassThroughTheEffectsMenu());
    const std::vector<const Pixel*> bands = ClientBands();
    const std::uint64_t stamp = CardPixels().ContentStamp();
    Choose((*form).*c.item);
    EXPECT_TRUE(SamePixels(CellPixels(kCardWidth, kCardHeight), CardPixels()));
    EXPECT_EQ(ClientBands(), bands);
    EXPECT_EQ(CardPixels().ContentStamp(), stamp);
    const auto copy = Clipboard().GetBitmap();
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(copy->SharesPixelsWith(CardPixels()));
  }
}

TEST_F(SpareSnapshotTest, ASpareOfACardThatChangedIsNotTaken) {
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"a line drawn",
       [this] {
         form->Image.Canvas().MoveTo(0, 1050);
         form->Image.Canvas().LineTo(1199, 1050);
       }},
      {"a paste",
       [this] {
         Clipboard().Assign(graphics::TBitmap(Surface(30, 30, 0x00FF00)));
         Choose(form->Paste21);
       }},
      {"another card of the same size",
       [this] { SetCard(Surface(kCardWidth, kCardHeight, 0x808080)); }},
      {"Undo to an earlier card",
       [this] {
         form->Image53.Picture().SetGraphic(
             std::make_unique<graphics::TBitmap>(Surface(kCardWidth, kCardHeight, 0x0000FF)));
         form->Annul1.SetEnabled(true);
         Choose(form->Annul1);
       }},
      {"a metafile card", [this] { MetafileCard(); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // The next wait of the event loop drops the spare.
    StartCard();
    ASSERT_TRUE(SettleAndPassThroughTheEffectsMenu());
    change.apply();
    RunIdleTasks();
    EXPECT_FALSE(form->Spare.Ready());

    // A snapshot before that wait does not take it.
    StartCard();
    ASSERT_TRUE(SettleAndPassThroughTheEffectsMenu());
    change.apply();
    Choose(form->Protected1);
    const graphics::TGraphic* card = form->Image.Picture().Graphic();
    const graphics::TGraphic* snapshot = form->Image53.Picture().Graphic();
    ASSERT_NE(snapshot, nullptr);
    ASSERT_EQ(snapshot->Kind(), card->Kind());
    if (card->Kind() == graphics::GraphicKind::kBitmap) {
      EXPECT_TRUE(SamePixels(CardPixels(), SnapshotPixels()));
      EXPECT_TRUE(CardPixels().SharesPixelsWith(SnapshotPixels()));
    }
  }
  // The spare taken away is not readied again while the card is no bitmap.
  EXPECT_FALSE(Settle(3 * SpareSnapshot::kSettleMilliseconds));
}

// A settled card holds no spare, whoever else holds its pixels: the spare is made when a change
// is near, as the Effects menu opens or the pen bar's "(*)" button is pressed, and the spray
// that follows writes the card's client rows in place all the same. The rows are made the
// card's own only there, where another holder than the restore point shares them. The wait
// ends with any change of the card.
TEST_F(SpareSnapshotTest, ASettledCardHoldsNoSpareUntilAChangeIsNear) {
  // Taller than the client area by far, as a large card is: its client rows are a quarter of it.
  constexpr int kTallHeight = 4000;
  struct Case {
    const char* name;
    // Makes the card and its restore point; the card then settles.
    std::function<void()> make;
    // Whether the spare gives the card client rows of its own: where it shares them with another
    // holder than the restore point that the next snapshot lets go.
    bool copies_client_rows;
  };
  // What the clipboard was given, held here too: the system clipboard is another program's to
  // take while the card is left alone.
  decltype(Clipboard().GetBitmap()) copied;
  const Case cases[] = {
      {"a small restore point, as after start-up", [this] { StartCard(kTallHeight); }, false},
      {"a restore point sharing every row (a snapshot just taken)",
       [this] {
         StartCard(kTallHeight);
         form->TakeSnapshot();
       },
       false},
      {"the card brought back by Undo",
       [this] {
         StartCard(kTallHeight);
         form->TakeSnapshot();
         form->Annul1.SetEnabled(true);
         Choose(form->Annul1);
       },
       false},
      {"a restore point sharing every row and the clipboard too",
       [this, &copied] {
         StartCard(kTallHeight);
         form->TakeSnapshot();
         Choose(form->Copy1);
         copied = Clipboard().GetBitmap();
         ASSERT_TRUE(copied.has_value());
       },
       true},
      {"a restore point sharing all but the client rows (after a spray)",
       [this] {
         StartCard(kTallHeight);
         Choose(form->Light1);
       },
       false},
      {"a restore point of half a card of its own",
       [this] {
         StartCard(kTallHeight);
         form->Image53.Picture().SetGraphic(
             std::make_unique<graphics::TBitmap>(CellPixels(kCardWidth, kTallHeight / 2)));
       },
       false},
      {"a restore point sharing no row (after \"Cut Black\")",
       [this] {
         StartCard(kTallHeight);
         Choose(form->Cutx1);
       },
       false},
      {"another card as large as the restore point",
       [this] {
         StartCard(kTallHeight);
         form->Image53.Picture().SetGraphic(
             std::make_unique<graphics::TBitmap>(Surface(kCardWidth, kTallHeight, 0x0000FF)));
       },
       false},
  };
  enum class Near { kTheEffectsMenu, kTheSprayButton };
  for (const Near near : {Near::kTheEffectsMenu, Near::kTheSprayButton}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(near == Near::kTheEffectsMenu ? "the Effects menu" : "the \"(*)\" button");
      SCOPED_TRACE(c.name);
      c.make();
      RunIdleTasks();
      const Surface before = Unshared(CardPixels());
      const std::vector<const Pixel*> unsettled = ClientBands();
      // Settle returns early once the spare waits, and the card left alone longer still makes no
      // spare nor copies a row.
      EXPECT_FALSE(Settle());
      EXPECT_TRUE(form->Spare.WaitsForChange());
      QTest::qWait(3 * int(SpareSnapshot::kSettleMilliseconds));
      RunIdleTasks();
      EXPECT_FALSE(form->Spare.Ready());
      EXPECT_EQ(ClientBands(), unsettled);

      // The spray writes the client rows where the spare left them, and Undo brings the card
      // back.
      if (near == Near::kTheEffectsMenu) {
        PassThroughTheEffectsMenu();
        EXPECT_TRUE(form->Spare.Ready());
        EXPECT_EQ(ClientBands() != unsettled, c.copies_client_rows);
        const std::vector<const Pixel*> bands = ClientBands();
        Choose(form->Light1);
        EXPECT_EQ(ClientBands(), bands);
      } else {
        dialogs.Clear();
        dialogs.Answer(IDCONTINUE);
        dialogs.AnswerColor(graphics::clRed);
        form->Button7.Click();
        EXPECT_EQ(dialogs.Asked().size(), 2u);
        dialogs.Clear();
        EXPECT_FALSE(form->Spare.ExpectingChange());
        // Rows the spare made the card's own are new memory; the others are where they were.
        if (!c.copies_client_rows) EXPECT_EQ(ClientBands(), unsettled);
      }
      EXPECT_FALSE(SamePixels(before, CardPixels()));
      EXPECT_TRUE(SamePixels(before, SnapshotPixels()));
      EXPECT_FALSE(CardPixels().SharesRowWith(SnapshotPixels(), 0));
      EXPECT_TRUE(CardPixels().SharesRowWith(SnapshotPixels(), kTallHeight - 1));
      Choose(form->Annul1);
      EXPECT_TRUE(SamePixels(before, CardPixels()));
      Clipboard().Clear();
      copied.reset();
    }
  }

  // A change of the card while its spare waits ends the wait: the menu then finds no spare of
  // other pixels to make, and the card settles anew.
  StartCard(kTallHeight);
  Choose(form->Cutx1);
  ASSERT_FALSE(Settle());
  ASSERT_TRUE(form->Spare.WaitsForChange());
  form->Image.Canvas().MoveTo(0, 10);
  form->Image.Canvas().LineTo(1199, 10);
  RunIdleTasks();
  EXPECT_FALSE(form->Spare.WaitsForChange());
  EXPECT_FALSE(form->Spare.Ready());
  EXPECT_FALSE(Settle());
  EXPECT_TRUE(form->Spare.WaitsForChange());
  EXPECT_TRUE(ErrorBoxes().empty());
}

// The "(*)" button readies the spare while its question waits; Cancel there changes nothing: the
// card, its restore point and what they share stay, and once the grace period is over the spare
// and the memory readied for a change are gone and the card waits as before.
TEST_F(SpareSnapshotTest, TheSprayButtonCancelledLeavesTheSettledCardAsItWas) {
  StartCard(4000);
  RunIdleTasks();
  ASSERT_FALSE(Settle());
  ASSERT_TRUE(form->Spare.WaitsForChange());
  const Surface before = Unshared(CardPixels());
  const std::vector<const Pixel*> bands = ClientBands();
  const graphics::TGraphic* snapshot = form->Image53.Picture().Graphic();
  dialogs.Clear();
  dialogs.AnswerCancel();
  dialogs.Answer(IDYES);
  form->Button7.Click();
  EXPECT_FALSE(form->Panel2.Enabled());
  EXPECT_FALSE(form->Spare.ExpectingChange());
  EXPECT_TRUE(SamePixels(before, CardPixels()));
  EXPECT_EQ(ClientBands(), bands);
  EXPECT_EQ(form->Image53.Picture().Graphic(), snapshot);
  QTest::qWait(int(SpareSnapshot::kGraceMilliseconds) + 300);
  RunIdleTasks();
  EXPECT_FALSE(form->Spare.Ready());
  EXPECT_TRUE(form->Spare.WaitsForChange());
  EXPECT_EQ(gdi::ReadyMemoryBytes(), 0U);
  // The next press makes the spare again, and its spray writes the client rows in place.
  dialogs.Clear();
  dialogs.Answer(IDCONTINUE);
  dialogs.AnswerColor(graphics::clRed);
  form->Button7.Click();
  EXPECT_EQ(ClientBands(), bands);
  EXPECT_TRUE(SamePixels(before, SnapshotPixels()));
  EXPECT_FALSE(SamePixels(before, CardPixels()));
}

// The clipboard holds the card's pixels when the command starts: it keeps the card as it was.
// Copied before the pause, the card's client rows are made the card's own during the pause and
// the spray writes them in place; copied after it, the spray copies the bands it writes.
TEST_F(SpareSnapshotTest, TheClipboardKeepsTheCardItWasGiven) {
  for (const bool copied_before_the_pause : {true, false}) {
    SCOPED_TRACE(copied_before_the_pause ? "copied before the pause" : "copied after it");
    StartCard();
    if (copied_before_the_pause) Choose(form->Copy1);
    ASSERT_TRUE(SettleAndPassThroughTheEffectsMenu());
    if (!copied_before_the_pause) Choose(form->Copy1);
    const std::vector<const Pixel*> bands = ClientBands();
    Choose(form->Light1);
    EXPECT_EQ(ClientBands() == bands, copied_before_the_pause);
    const Surface before = CellPixels(kCardWidth, kCardHeight);
    const auto copy = Clipboard().GetBitmap();
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(SamePixels(before, *copy));
    EXPECT_TRUE(SamePixels(before, SnapshotPixels()));
    Choose(form->Annul1);
    EXPECT_TRUE(SamePixels(before, CardPixels()));
  }
}

}  // namespace
}  // namespace pintora::testing
