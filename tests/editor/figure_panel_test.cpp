// The figure panel "RAYON": the figure each button draws from the globals (the oracle's
// pictures), the extent from the window's client size, the steps that happen before a failing
// division, Undo after each figure, and the panel's showing and hiding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_fixture.h"
#include "graphics/errors.h"
#include "support/bmp.h"

namespace pintora::testing {
namespace {

using namespace forms;

constexpr graphics::TColor kAzure = 0xFF8000;

class FigurePanelTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // A small window, so that the figures fit on a small card: the extent is taken from the
    // client area, not from the card.
    form->SetClientWidth(60);
    form->SetClientHeight(45);
    BlankCard(50, 40);
  }
  // The up-downs as the user sets them, then the refresh that copies them into the globals.
  void SetValues(int a, int b, int cc) {
    form->a.SetPosition(a);
    form->b.SetPosition(b);
    form->cc.SetPosition(cc);
    ASSERT_TRUE(form->Timer2.Tick());
  }
  static gdi::Surface FigureGolden(const std::string& name) {
    auto pixels = testsupport::ReadBmp(std::string(OBJECTS_GOLDEN_DIR) + "/" + name + ".bmp");
    if (!pixels) {
      ADD_FAILURE() << "golden " << name << " missing";
      return gdi::Surface(1, 1);
    }
    return *pixels;
  }
};

struct FigureCase {
  const char* what;
  int a, b, cc;
  int extent;
  // The oracle's picture of the figure, by the button's name; null: the card stays white.
  const char* golden;
};

// The client area is 60 x 45. (a, b) = (2, 1): the width quotient 30 is the smaller; (1, 1): the
// height 45 is, and the figure runs past the card's bottom; (2, 2): 22, with the radius corner
// 30 beyond it, which draws as the corners swapped; radius x 10 equal to the extent: nothing.
const FigureCase kFigures[] = {
    {"inside", 2, 1, 1, 30, "inside"},
    {"from the origin, beyond the card", 1, 1, 0, 45, "beyond-card"},
    {"radius corner beyond the extent", 2, 2, 3, 22, "swapped"},
    {"empty box", 2, 1, 3, 30, nullptr},
};

struct FigureButton {
  const char* name;
  TButton TForm1::*button;
};
const FigureButton kButtons[] = {
    {"ellipse", &TForm1::Button1}, {"rectangle", &TForm1::Button3}, {"line", &TForm1::Button2}};

TEST_F(FigurePanelTest, EachButtonDrawsItsFigureFromTheGlobalsAndUndoTakesItBack) {
  for (const FigureButton& button : kButtons) {
    for (const FigureCase& c : kFigures) {
      SCOPED_TRACE(std::string(button.name) + ": " + c.what);
      BlankCard(50, 40);
      form->TakeSnapshot();
      form->Annul1.SetEnabled(false);
      SetValues(c.a, c.b, c.cc);
      form->BitBtn1.Click();
      ASSERT_TRUE(form->Panel4.Visible());

      (form.get()->*button.button).Click();
      EXPECT_EQ(form->FigureExtent, c.extent);
      const gdi::Surface expected = c.golden
                                        ? FigureGolden(std::string(button.name) + "-" + c.golden)
                                        : gdi::Surface(50, 40, 0xFFFFFF);
      EXPECT_TRUE(SamePixels(expected, CardPixels()));
      EXPECT_EQ(form->Image.Width(), 50);
      EXPECT_EQ(form->Image.Height(), 40);
      EXPECT_FALSE(form->Panel4.Visible());
      EXPECT_TRUE(form->Annul1.Enabled());
      EXPECT_EQ(form->Image.Canvas().Brush().Color(), kAzure);
      EXPECT_EQ(form->Image.Canvas().Pen().Color(), graphics::clBlue);

      Choose(form->Annul1);
      EXPECT_TRUE(SamePixels(gdi::Surface(50, 40, 0xFFFFFF), CardPixels()));
    }
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

// A clear brush turns solid with the new colour; a hatched one keeps its hatching.
TEST_F(FigurePanelTest, TheFigureColourMakesAClearBrushSolid) {
  SetValues(2, 1, 1);
  form->Image.Canvas().Brush().SetStyle(graphics::bsClear);
  form->Button1.Click();
  EXPECT_EQ(form->Image.Canvas().Brush().Style(), graphics::bsSolid);
  EXPECT_TRUE(SamePixels(FigureGolden("ellipse-inside"), CardPixels()));
}

// A zero centre value stops every figure button at the division, with one error box; what came
// before it stays: Undo available, the snapshot of the card as it was, the panel hidden and the
// colours set. Nothing is drawn.
TEST_F(FigurePanelTest, AZeroCentreIsReportedOnceAfterTheStepsBeforeIt) {
  struct Case {
    int a, b;
  };
  int boxes = 0;
  for (const FigureButton& button : kButtons) {
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
      SCOPED_TRACE(std::string(button.name) + " a=" + std::to_string(c.a) +
                   " b=" + std::to_string(c.b));
      form->Image.Canvas().Pen().SetColor(graphics::clRed);
      form->Image.Canvas().Brush().SetColor(graphics::clWhite);
      form->Image.Canvas().SetPixel(5, 5, graphics::clGreen);
      const gdi::Surface before = CardPixels();
      form->Annul1.SetEnabled(false);
      SetValues(c.a, c.b, 1);
      form->BitBtn1.Click();

      (form.get()->*button.button).Click();
      ++boxes;
      ASSERT_EQ(ErrorBoxes().size(), std::size_t(boxes));
      EXPECT_EQ(ErrorBoxes().back(), std::string(graphics::texts::kDivisionByZero) + ".");
      EXPECT_TRUE(SamePixels(before, CardPixels()));
      EXPECT_FALSE(form->Panel4.Visible());
      EXPECT_TRUE(form->Annul1.Enabled());
      EXPECT_EQ(form->Image.Canvas().Brush().Color(), kAzure);
      EXPECT_EQ(form->Image.Canvas().Pen().Color(), graphics::clBlue);

      form->Image.Canvas().SetPixel(6, 6, graphics::clBlack);
      Choose(form->Annul1);
      EXPECT_TRUE(SamePixels(before, CardPixels()));
    }
  }
}

// The buttons read the globals, which follow the up-downs only at the next refresh.
TEST_F(FigurePanelTest, AChangeBeforeTheNextRefreshIsNotYetInEffect) {
  SetValues(2, 1, 1);
  form->a.SetPosition(0);
  form->cc.SetPosition(0);
  form->Button1.Click();
  EXPECT_TRUE(ErrorBoxes().empty());
  EXPECT_TRUE(SamePixels(FigureGolden("ellipse-inside"), CardPixels()));

  ASSERT_TRUE(form->Timer2.Tick());
  form->Button1.Click();
  EXPECT_EQ(ErrorBoxes(),
            std::vector<std::string>{std::string(graphics::texts::kDivisionByZero) + "."});
}

// A metafile card has no canvas: the command stops at the colours, after Undo, snapshot and
// hiding the panel.
TEST_F(FigurePanelTest, AMetafileCardStopsAtTheColours) {
  SetValues(2, 1, 1);
  MetafileCard();
  form->Annul1.SetEnabled(false);
  form->BitBtn1.Click();
  form->Button3.Click();
  EXPECT_EQ(ErrorBoxes(),
            std::vector<std::string>{std::string(graphics::texts::kCannotChangePicture) + "."});
  EXPECT_TRUE(form->Annul1.Enabled());
  EXPECT_FALSE(form->Panel4.Visible());
  EXPECT_EQ(form->Image.Picture().Graphic()->Kind(), graphics::GraphicKind::kMetafile);
}

// "Form Create" and "Cancel" only show and hide the panel; the values survive.
TEST_F(FigurePanelTest, FormCreateAndCancelTouchNeitherCardNorUndo) {
  form->Image.Canvas().SetPixel(3, 3, graphics::clRed);
  const gdi::Surface before = CardPixels();
  form->Annul1.SetEnabled(false);
  SetValues(7, 8, 9);
  form->BitBtn1.Click();
  EXPECT_TRUE(form->Panel4.Visible());
  form->Button5.Click();
  EXPECT_FALSE(form->Panel4.Visible());
  form->BitBtn1.Click();
  EXPECT_TRUE(form->Panel4.Visible());
  EXPECT_EQ(form->a.Position(), 7);
  EXPECT_EQ(form->b.Position(), 8);
  EXPECT_EQ(form->cc.Position(), 9);
  EXPECT_TRUE(SamePixels(before, CardPixels()));
  EXPECT_FALSE(form->Annul1.Enabled());
  EXPECT_EQ(form->Image.Canvas().Brush().Color(), graphics::clWhite);
}

}  // namespace
}  // namespace pintora::testing
