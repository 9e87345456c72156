// The placement cursor and the palette stamps: where a stamp lands (columns and rows 0 and 100,
// overhanging the card), each button's own picture, the Control menu's letters, Reset Cursor,
// Undo after stamps, a metafile card, and the view switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

#include "document_fixture.h"
#include "forms/clipboard.h"
#include "gdi/constants.h"
#include "palette_table.h"

namespace pintora::testing {
namespace {

using namespace forms;

class PlacementTest : public DocumentTest {
 protected:
  // The cursor as the user sets it: the up-downs, then the refresh tick.
  void MoveCursor(int column, int row) {
    form->eL.SetPosition(column);
    form->eT.SetPosition(row);
    ASSERT_TRUE(form->Timer2.Tick());
  }
  // Whether the card shows the picture with its top-left pixel at (x, y), cut at the card's
  // edges, and the rest of the card white.
  ::testing::AssertionResult StampedAt(const gdi::Surface& picture, int x, int y) {
    gdi::Surface expected(form->Image.Width(), form->Image.Height(), 0xFFFFFF);
    for (int py = 0; py < picture.height(); ++py) {
      for (int px = 0; px < picture.width(); ++px) {
        if (x + px < expected.width() && y + py < expected.height()) {
          expected.Set(x + px, y + py, picture.At(px, py) & 0xFFFFFF);
        }
      }
    }
    return SamePixels(expected, CardPixels());
  }
  // A letter typed on the shown window, as the keyboard delivers it to whatever has the focus;
  // the menu's shortcut takes it there.
  void Type(char letter) {
    if (!form->Widget()->isVisible()) {
      form->Show();
      QApplication::setActiveWindow(form->Widget());
      ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    }
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : form->Widget(), static_cast<Qt::Key>(letter));
  }
  const gdi::Surface& Palette(int image) {
    return form->ImageNumbered(image).Picture().Bitmap().Surface();
  }
};

// "Texture 1" is 126 x 302: at the card's corner, overhanging to the right and bottom, and at
// column or row 100, which lies beyond a card narrower than 1000 pixels.
TEST_F(PlacementTest, AStampLandsAtTenTimesTheCursorAndIsCutAtTheCardsEdges) {
  struct Case {
    int column, row;
    int x, y;
  };
  const Case cases[] = {{0, 0, 0, 0},      {1, 1, 10, 10},    {30, 5, 300, 50},
                        {0, 100, 0, 1000}, {100, 0, 1000, 0}, {100, 100, 1000, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + ", " + std::to_string(c.row));
    BlankCard(350, 250);
    form->Annul1.SetEnabled(false);
    MoveCursor(c.column, c.row);
    form->BitBtn3.Click();
    EXPECT_TRUE(StampedAt(Palette(5), c.x, c.y));
    EXPECT_EQ(form->Image.Width(), 350);
    EXPECT_EQ(form->Image.Height(), 250);
    EXPECT_TRUE(form->Annul1.Enabled());
  }
  // On a card of 1200 x 1100 the stamp at (100, 100) shows.
  BlankCard(1200, 1100);
  MoveCursor(100, 100);
  form->BitBtn3.Click();
  EXPECT_TRUE(StampedAt(Palette(5), 1000, 1000));
}

// Each button stamps its own row's picture at its full size, not the 33 x 33 view, and leaves
// that picture on the clipboard.
TEST_F(PlacementTest, EachPaletteButtonStampsItsRowsPicture) {
  // Button and source picture of each row, as the palette shows them.
  const std::pair<int, int> rows[] = {{3, 5},   {4, 3},   {5, 2},   {6, 6},   {7, 7},   {8, 8},
                                      {9, 9},   {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14},
                                      {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}, {20, 20},
                                      {21, 21}, {22, 22}, {23, 23}, {24, 24}, {25, 25}, {26, 26},
                                      {27, 27}, {28, 28}, {29, 4},  {30, 29}, {31, 30}};
  MoveCursor(2, 3);
  for (const auto& [button, image] : rows) {
    SCOPED_TRACE("BitBtn" + std::to_string(button));
    BlankCard(460, 380);
    form->BitBtnNumbered(button).Click();
    const gdi::Surface& picture = Palette(image);
    EXPECT_GT(picture.width(), 0);
    EXPECT_TRUE(StampedAt(picture, 20, 30));
    const auto on_clipboard = Clipboard().GetBitmap();
    ASSERT_TRUE(on_clipboard.has_value());
    EXPECT_TRUE(SamePixels(picture, *on_clipboard));
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(PlacementTest, Brush11AndBrush14StampTheSamePixels) {
  BlankCard(200, 100);
  MoveCursor(1, 1);
  form->BitBtn22.Click();
  const gdi::Surface brush11 = CardPixels();
  BlankCard(200, 100);
  form->BitBtn25.Click();
  EXPECT_TRUE(SamePixels(brush11, CardPixels()));
  EXPECT_FALSE(SamePixels(gdi::Surface(200, 100, 0xFFFFFF), CardPixels()));
}

// "Edit1" stamps what the object image holds now and leaves it in Image1 and tx.
TEST_F(PlacementTest, Edit1StampsTheObjectPictureOfTheMoment) {
  gdi::Surface object(5, 4, 0x00FF00);
  object.Set(0, 0, 0xFF0000);
  form->ie.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(object));
  BlankCard(50, 50);
  MoveCursor(1, 2);
  form->BitBtn2.Click();
  EXPECT_TRUE(StampedAt(object, 10, 20));
  EXPECT_TRUE(SamePixels(object, Palette(1)));
  EXPECT_TRUE(SamePixels(object, form->tx.Picture().Bitmap().Surface()));
}

// After an effect left BLACKNESS on the card canvas, a stamp paints a black box of the
// picture's size.
TEST_F(PlacementTest, AStampCombinesByTheCopyModeLeftOnTheCard) {
  BlankCard(100, 100);
  MoveCursor(1, 1);
  form->Image.Canvas().SetCopyMode(gdi::BLACKNESS);
  form->BitBtn23.Click();  // "Brush 12", 38 x 20
  EXPECT_TRUE(StampedAt(gdi::Surface(38, 20, 0x000000), 10, 10));
}

TEST_F(PlacementTest, TwoStampsAndUndoRemoveBoth) {
  BlankCard(200, 200);
  Choose(form->Protected1);
  form->Annul1.SetEnabled(false);
  MoveCursor(0, 0);
  form->BitBtn4.Click();
  MoveCursor(5, 5);
  form->BitBtn5.Click();
  ASSERT_FALSE(SamePixels(gdi::Surface(200, 200, 0xFFFFFF), CardPixels()));
  ASSERT_TRUE(form->Annul1.Enabled());
  Choose(form->Annul1);
  EXPECT_TRUE(SamePixels(gdi::Surface(200, 200, 0xFFFFFF), CardPixels()));
}

// On a metafile card a stamp draws nothing and reports nothing; Undo is available and the
// clipboard holds the palette picture.
TEST_F(PlacementTest, AStampOnAMetafileCardReportsNothing) {
  MetafileCard();
  form->Annul1.SetEnabled(false);
  form->BitBtn4.Click();
  EXPECT_TRUE(ErrorBoxes().empty());
  EXPECT_TRUE(form->Annul1.Enabled());
  EXPECT_EQ(form->Image.Picture().Graphic()->Kind(), graphics::GraphicKind::kMetafile);
  const auto on_clipboard = Clipboard().GetBitmap();
  ASSERT_TRUE(on_clipboard.has_value());
  EXPECT_TRUE(SamePixels(Palette(3), *on_clipboard));
}

// D, A, S and W step the up-downs within 0 to 100, also at the ends; nothing else follows
// before the refresh tick.
TEST_F(PlacementTest, TheControlLettersStepTheCursorWithinItsRange) {
  struct Case {
    char key;
    int column_before, row_before;
    int column_after, row_after;
  };
  const Case cases[] = {
      {'D', 4, 4, 5, 4},     {'A', 4, 4, 3, 4}, {'S', 4, 4, 4, 5},     {'W', 4, 4, 4, 3},
      {'D', 100, 0, 100, 0}, {'A', 0, 0, 0, 0}, {'S', 0, 100, 0, 100}, {'W', 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " at " + std::to_string(c.column_before) + ", " +
                 std::to_string(c.row_before));
    MoveCursor(c.column_before, c.row_before);
    Type(c.key);
    EXPECT_EQ(form->eL.Position(), c.column_after);
    EXPECT_EQ(form->eT.Position(), c.row_after);
    EXPECT_EQ(form->Globals.CursorCol, c.column_before);
    EXPECT_EQ(form->Globals.CursorRow, c.row_before);
  }
}

// Reset Cursor puts the marker where the refresh keeps it and leaves the cursor itself alone,
// so a stamp before the next tick still lands at ten times the cursor.
TEST_F(PlacementTest, ResetCursorMovesTheMarkerOnly) {
  MoveCursor(3, 2);
  form->cur.SetLeft(200);
  form->cur.SetTop(-40);
  Type('R');
  EXPECT_EQ(form->cur.Left(), 15);
  EXPECT_EQ(form->cur.Top(), 5);
  EXPECT_EQ(form->Globals.CursorCol, 3);
  EXPECT_EQ(form->Globals.CursorRow, 2);
  BlankCard(400, 400);
  form->BitBtn23.Click();
  EXPECT_TRUE(StampedAt(Palette(23), 30, 20));
}

TEST_F(PlacementTest, VisualAndProtectedSwitchTheViewUnderThePalette) {
  ASSERT_TRUE(form->Panel6.Visible());
  ASSERT_FALSE(form->ScrollBox3.Visible());
  for (int round = 0; round < 2; ++round) {
    form->SpeedButton3.Click();
    EXPECT_FALSE(form->Panel6.Visible());
    EXPECT_TRUE(form->ScrollBox3.Visible());
  }
  for (int round = 0; round < 2; ++round) {
    form->SpeedButton2.Click();
    EXPECT_TRUE(form->Panel6.Visible());
    EXPECT_FALSE(form->ScrollBox3.Visible());
  }
}

}  // namespace
}  // namespace pintora::testing
