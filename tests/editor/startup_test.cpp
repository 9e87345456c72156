// Creation, the start-up step, the standard card load and its failure, the random source and the
// window commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "forms/application.h"
#include "palette_table.h"
#include "support/bmp.h"
#include "support/golden.h"

namespace pintora::testing {
namespace {

using namespace forms;
namespace fs = std::filesystem;

// Takes an editor window through creation, its first timer steps and its window commands. The
// tests fire the timers by calling Tick instead of waiting, so each picks the order of the steps
// itself. Message boxes go to a scripted host, which gives the prepared answers and records the
// questions in Asked. The card's path is relative, so whether a load succeeds depends on the
// working directory.
constexpr const char* kStandardCard = "Data/Land1/Edit1.bmp";

TEST_F(EditorTest, CreationLeavesTheWindowCoveredWithABlankCard) {
  EXPECT_EQ(form->Caption(), "Vellmoor Orvane Editor 02");
  EXPECT_EQ(form->Image.Width(), 200);
  EXPECT_EQ(form->Image.Height(), 200);
  EXPECT_EQ(form->Image.Canvas().Pixel(199, 199), graphics::clWhite);
  EXPECT_EQ(form->Image.Canvas().PenPos(), (gdi::Point{0, 0}));
  // The casts give the braced list one element type, which the range-for needs to deduce it.
  for (TControl* cover :
       {static_cast<TControl*>(&form->Panel13), static_cast<TControl*>(&form->Panel10),
        static_cast<TControl*>(&form->Panel11), static_cast<TControl*>(&form->Panel12)}) {
    EXPECT_TRUE(cover->Visible()) << cover->Name();
  }
  EXPECT_EQ(form->Image53.Picture().Graphic(), nullptr);
  EXPECT_EQ(form->Globals.ObjectWidth, 100);
  EXPECT_EQ(form->Globals.ObjectHeight, 100);
  EXPECT_EQ(form->Globals.FigureRadius, 300);
  EXPECT_EQ(form->Globals.CursorCol, 0);
  EXPECT_TRUE(form->DocumentPath.empty());
  // Creation leaves the card load and the start-up step to these timers; the tests below fire them
  // by Tick.
  for (TTimer* timer : {&form->Timer1, &form->Start, &form->Timer2, &form->Timer3}) {
    EXPECT_TRUE(timer->Enabled()) << timer->Name();
  }
  EXPECT_EQ(form->Timer2.Interval(), 10u);
}

// The aligned areas: the two bars side by side along the left edge below the toolbar, the card
// area taking the rest.
TEST_F(EditorTest, BarsStandSideBySideAndTheCardAreaTakesTheRest) {
  form->PenBar.Show();
  form->BrushBar.Show();
  EXPECT_EQ(form->Panel1.Height(), 41);
  EXPECT_EQ(form->PenBar.Left(), 0);
  EXPECT_EQ(form->PenBar.Top(), 41);
  // The pen bar is 137 wide and the brush bar 80, so the card area begins at 137 + 80 = 217 and
  // keeps 659 - 217 = 442 of the width.
  EXPECT_EQ(form->BrushBar.Left(), 137);
  EXPECT_EQ(form->ScrollBox1.Left(), 217);
  EXPECT_EQ(form->ScrollBox1.Width(), 659 - 217);
  EXPECT_EQ(form->StatusBar1.Top(), 451 - 18);
  // Hiding a bar realigns the rest at once: the brush bar moves from 137 to 0 and the card area
  // from 217 to 80.
  form->PenBar.Hide();
  EXPECT_EQ(form->BrushBar.Left(), 0);
  EXPECT_EQ(form->ScrollBox1.Left(), 80);
}

TEST_F(EditorTest, ShortcutsAreStoredAsKeyAndModifierBits) {
  // A plain letter is stored as its character code, 68 for D. The five larger values add the
  // modifier bit 16384, so 16469 is 16384 + 85, the letter U with the modifier.
  const std::vector<std::pair<TMenuItem*, TShortCut>> cases = {
      {&form->Height1, 68},       {&form->Left1, 65},        {&form->Top1, 83},
      {&form->Top2, 87},          {&form->ResetCursor1, 82}, {&form->Annul1, 16469},
      {&form->Protected1, 16464}, {&form->Cut1, 16472},      {&form->Copy1, 16451},
      {&form->Paste1, 16470}};
  for (const auto& [item, shortcut] : cases) EXPECT_EQ(item->ShortCut(), shortcut) << item->Name();
}

TEST_F(EditorTest, StartUpUncoversFillsTheThumbnailsAndRunsOnce) {
  // Tick returns whether the timer fired. A disabled timer gives false, which is how the end of
  // this test sees that the step cannot repeat.
  ASSERT_TRUE(form->Start.Tick());
  for (TControl* hidden :
       {static_cast<TControl*>(&form->Panel13), static_cast<TControl*>(&form->Panel10),
        static_cast<TControl*>(&form->Panel11), static_cast<TControl*>(&form->Panel12),
        static_cast<TControl*>(&form->Image1)}) {
    EXPECT_FALSE(hidden->Visible()) << hidden->Name();
  }
  EXPECT_EQ(form->WindowState(), wsMaximized);
  EXPECT_FALSE(form->Start.Enabled());
  // The object image holds the 16 x 17 "Edit1" picture; tx took ie's control size.
  EXPECT_EQ(form->ie.Picture().Width(), 16);
  EXPECT_EQ(form->ie.Picture().Height(), 17);
  EXPECT_EQ(form->tx.Height(), form->ie.Height());
  EXPECT_EQ(form->tx.Width(), form->ie.Width());
  int thumbnails = 0;
  for (const PaletteRow& row : kPaletteRows) {
    TImage& source = form->ImageNumbered(row.source);
    // A thumbnail number of 0 marks a row without one. The count checked after the loop keeps a
    // table of such rows from passing with nothing compared.
    if (row.thumbnail == 0) continue;
    ++thumbnails;
    TImage& thumbnail = form->ImageNumbered(row.thumbnail);
    EXPECT_TRUE(thumbnail.Stretch()) << thumbnail.Name();
    // The thumbnail holds the source's pixels unscaled, so the two bitmaps can be compared one to
    // one.
    const auto diff = testsupport::CompareRgb(source.Picture().Bitmap().Surface(),
                                              thumbnail.Picture().Bitmap().Surface());
    EXPECT_EQ(diff.differing_pixels, 0) << thumbnail.Name() << " " << diff.description;
    EXPECT_EQ(thumbnail.Left(), source.Left());
    EXPECT_EQ(thumbnail.Top(), source.Top());
  }
  EXPECT_EQ(thumbnails, 22);
  // The blank card was the card of that moment.
  EXPECT_EQ(form->Image53.Picture().Width(), 200);
  EXPECT_EQ(form->Image53.Width(), 200);

  // Its timer is off, so the step never runs again.
  EXPECT_FALSE(form->Start.Tick());
  EXPECT_TRUE(host.Asked().empty());
}

// Timer1 and Start fire about together; in either order the snapshot ends up holding the loaded
// card, as an independent copy.
TEST_F(EditorTest, SnapshotAfterStartUpHoldsTheLoadedCardInEitherOrder) {
  const auto expected = testsupport::ReadBmp(kStandardCard);
  ASSERT_TRUE(expected.has_value()) << "run in the editor's build folder";
  for (const bool card_first : {true, false}) {
    // Called again by hand so that each order starts afresh: both steps switch their timers off,
    // and a second Tick on the same window would return false.
    SetUp();
    if (card_first) {
      ASSERT_TRUE(form->Timer1.Tick());
      ASSERT_TRUE(form->Start.Tick());
    } else {
      // In this order the start-up step has already stored the blank 200 x 200 card, so the load
      // has to replace that snapshot.
      ASSERT_TRUE(form->Start.Tick());
      ASSERT_TRUE(form->Timer1.Tick());
    }
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_EQ(form->Image.Width(), expected->width());
    EXPECT_EQ(form->Image.Height(), expected->height());
    EXPECT_EQ(form->Image53.Width(), expected->width());
    EXPECT_EQ(form->Image53.Height(), expected->height());
    const auto diff =
        testsupport::CompareRgb(*expected, form->Image53.Picture().Bitmap().Surface());
    EXPECT_EQ(diff.differing_pixels, 0) << diff.description;
    // Drawing on the card leaves the snapshot as it was.
    form->Image.Canvas().Rectangle(0, 0, 50, 50);
    EXPECT_EQ(testsupport::CompareRgb(*expected, form->Image53.Picture().Bitmap().Surface())
                  .differing_pixels,
              0);
    EXPECT_TRUE(host.Asked().empty());
  }
}

TEST_F(EditorTest, MissingStandardCardIsReportedOnceAndNotRetried) {
  const fs::path here = fs::current_path();
  const fs::path empty = fs::temp_directory_path() / "pintora-no-card";
  fs::create_directories(empty);
  fs::current_path(empty);
  // Switched off first, so that finding it enabled at the end proves the step before the load ran.
  form->Annul1.SetEnabled(false);
  // Starts as true, so the check below also fails if the box never appears.
  bool timer_running_while_reported = true;
  // The callback runs while the box is open. A timer still enabled then could fire from a real
  // box's message loop and open a second one.
  host.Answer([&](const ModalQuestion&) {
    timer_running_while_reported = form->Timer1.Enabled();
    return IDOK;
  });

  EXPECT_TRUE(form->Timer1.Tick());
  EXPECT_FALSE(form->Timer1.Tick());
  // Restored before the assertions: a failing ASSERT returns at once and would leave the later
  // tests in the empty folder.
  fs::current_path(here);

  ASSERT_EQ(host.Asked().size(), 1u);
  const ModalQuestion& box = host.Asked()[0];
  EXPECT_EQ(box.kind, ModalQuestion::Kind::MessageBox);
  EXPECT_NE(box.text.find("kann nicht geöffnet werden"), std::string::npos) << box.text;
  EXPECT_EQ(box.text.back(), '.');
  EXPECT_EQ(box.flags, MB_OK | MB_ICONSTOP);
  EXPECT_FALSE(timer_running_while_reported);
  // The blank card, no snapshot, and Undo enabled by the step that ran before the load.
  EXPECT_EQ(form->Image.Width(), 200);
  EXPECT_EQ(form->Image.Canvas().Pixel(100, 100), graphics::clWhite);
  EXPECT_EQ(form->Image53.Picture().Graphic(), nullptr);
  EXPECT_TRUE(form->Annul1.Enabled());
}

// Hand-computed from state = state * 22695477 + 1 with the seed 1000000000.
TEST_F(EditorTest, RandomBelowFollowsTheSeededSequence) {
  EXPECT_EQ(form->Random.State(), kClockSeconds);
  struct Case {
    std::int32_t n;
    std::int32_t value;
    std::uint64_t state_after;
  };
  // The products wrap at 64 bits. Each value is bits 32 to 62 of the new state modulo n: in the
  // row for 100, state >> 32 is 3419870373, its low 31 bits are 1272386725, and modulo 100 that
  // gives 25.
  const Case cases[] = {
      {0, 0, 1000000000u},         // no draw
      {1, 0, 22695477000000001u},  // a draw all the same
      {100, 25, 14688231410922473526u},
      {7, 4, 11785714084798392111u},
      {1000, 374, 2185311031972277948u},
      {2147483647, 891948718, 3830890576240047341u},
      {3, 1, 12264834154976635666u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(form->RandomBelow(c.n), c.value) << "n = " << c.n;
    EXPECT_EQ(form->Random.State(), c.state_after) << "n = " << c.n;
  }
  // A second window made within the same second draws the same sequence.
  TForm1 twin(nullptr);
  twin.DoCreate();
  // With this n the 31 bits come through unreduced, so the two draws show the states listed above
  // for n = 1 and n = 100.
  EXPECT_EQ(twin.RandomBelow(2147483647), 5284202);
  EXPECT_EQ(twin.RandomBelow(2147483647), 1272386725);
}

TEST_F(EditorTest, ResultChangesNothingTheUserSees) {
  form->Show();
  const int width = form->Width();
  // A modal result ends only a form shown modally; this one is open through Show, so the value is
  // stored and the window stays.
  for (int i = 0; i < 3; ++i) form->Result1.Click();
  EXPECT_EQ(form->ModalResult(), mrOk);
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(form->Widget()->isVisible());
  EXPECT_EQ(form->Width(), width);
  EXPECT_TRUE(host.Asked().empty());
  form->Hide();
}

TEST_F(EditorTest, AboutAsksOkOrCancelWithoutIconAndChangesNothing) {
  BlankCard(40, 30);
  // A marked pixel and a status text give the comparisons something to lose; clearing an already
  // blank card would go unnoticed.
  form->Image.Canvas().SetPixel(3, 4, 0x123456);
  form->StatusBar1.Panels()[1].SetText("Current: (3, 4)");
  form->eL.SetPosition(7);
  // What the user sees of the editor, before and after each answer.
  const auto seen = [this] {
    std::vector<std::string> state = {
        form->Caption(),
        std::to_string(form->Width()) + "x" + std::to_string(form->Height()),
        std::to_string(form->Visible()),
        std::to_string(form->Annul1.Enabled()),
        std::to_string(form->eL.Position()) + "," + std::to_string(form->eT.Position()),
        form->StatusBar1.Panels()[0].Text(),
        form->StatusBar1.Panels()[1].Text(),
        std::to_string(static_cast<int>(form->ShapeTool)),
        form->DocumentPath,
        std::to_string(form->Image.Width()) + "x" + std::to_string(form->Image.Height()),
    };
    return state;
  };
  const std::vector<std::string> before = seen();
  // The state list records only the card's size, so its pixels are kept and compared apart.
  gdi::Surface card_before = CardPixels();
  for (const int answer : {IDOK, IDCANCEL}) {
    // Drops the box of the previous round, so that exactly one question belongs to this answer.
    host.Clear();
    host.Answer(answer);
    form->About1.Click();
    EXPECT_EQ(seen(), before) << "answer " << answer;
    EXPECT_EQ(testsupport::CompareRgb(card_before, CardPixels()).differing_pixels, 0);
    ASSERT_EQ(host.Asked().size(), 1u);
    const ModalQuestion& box = host.Asked()[0];
    EXPECT_EQ(box.caption, "About: Vellmoor Orvane Editor");
    EXPECT_EQ(box.flags, MB_OKCANCEL);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(box.text.rfind("(Copy and Paste the object) Orvane Editor ", 0), 0u) << box.text;
  }
}

TEST_F(EditorTest, ShowWindowMinimisesThroughTheWindowsOwnHandle) {
  form->Show();
  form->q1.Click();
  EXPECT_TRUE(form->Widget()->isMinimized());
  // The form's own state does not follow a change made through the handle: the widget is minimised
  // while WindowState still reads wsNormal.
  EXPECT_EQ(form->WindowState(), wsNormal);
  form->Hide();
}

// Exit closes the main window at once, which ends the program; nothing asks to save.
TEST(EditorWindow, ExitClosesTheMainWindowAndEndsTheProgram) {
  ScriptedModalHost host;
  Application->SetModalHost(&host);
  Application->ResetForTest();
  TForm1* main_window = nullptr;
  // The first form created after a reset becomes the main form, and only closing that one ends the
  // program.
  Application->CreateForm(main_window);
  for (TTimer* timer :
       {&main_window->Timer1, &main_window->Start, &main_window->Timer2, &main_window->Timer3}) {
    // With the timers off, neither the card load nor the start-up step can add a box to Asked,
    // which must stay empty.
    timer->SetEnabled(false);
  }
  main_window->Show();
  // Changes the card, so there would be something to ask about saving.
  main_window->Image.Canvas().Rectangle(10, 10, 50, 50);
  main_window->Exit1.Click();
  EXPECT_FALSE(main_window->Widget()->isVisible());
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(host.Asked().empty());
  Application->ResetForTest();
  // The host is a local object, so the application must let go of it before the test returns.
  Application->SetModalHost(nullptr);
}

}  // namespace
}  // namespace pintora::testing
