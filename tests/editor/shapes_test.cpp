// The shape tools: scripted drags against the GDI oracle's pixels, the status bar, the part a
// move repaints, a press on a metafile card, the mouse buttons and the two fixed figures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "forms/handler.h"
#include "support/bmp.h"
#include "support/golden.h"

namespace pintora::testing {
namespace {

using namespace forms;

struct Drag {
  const char* name;
  TPoint press;
  std::vector<TPoint> moves;
  TPoint release;
};

// The same drags as the oracle scripts in shape_golden/<tool>_<drag>.gdi.
const Drag kDrags[] = {
    {"down_right", {6, 5}, {{20, 14}, {38, 26}, {33, 22}}, {33, 22}},
    {"release_elsewhere", {6, 5}, {{20, 14}, {38, 26}, {33, 22}}, {42, 28}},
    {"up_left", {40, 27}, {{20, 12}, {9, 6}}, {9, 6}},
    {"click", {17, 11}, {}, {17, 11}},
};

struct Tool {
  const char* name;
  TSpeedButton TForm1::*button;
  TShapeTool tool;
};

const Tool kTools[] = {
    {"line", &TForm1::LineButton, stLine},
    {"rectangle", &TForm1::RectangleButton, stRectangle},
    {"ellipse", &TForm1::EllipseButton, stEllipse},
    {"roundrect", &TForm1::RoundRectButton, stRoundRect},
};

class ShapeTest : public EditorTest {
 protected:
  // The card of the oracle scripts: two colour halves, a green pen and a purple brush.
  void ScriptCard() {
    BlankCard(48, 32);
    graphics::TCanvas& canvas = form->Image.Canvas();
    canvas.Brush().SetColor(Rgb(0x33, 0x66, 0x99));
    canvas.FillRect({0, 0, 24, 32});
    canvas.Brush().SetColor(Rgb(0xCC, 0x99, 0x33));
    canvas.FillRect({24, 0, 48, 32});
    canvas.Pen().SetColor(Rgb(0x20, 0xA0, 0x40));
    canvas.Brush().SetColor(Rgb(0x80, 0x40, 0xC0));
  }
  void Press(TPoint p, TMouseButton button = mbLeft) {
    Fire(form->Image.OnMouseDown, &form->Image, button, TShiftState(), p.x, p.y);
  }
  void Move(TPoint p) { Fire(form->Image.OnMouseMove, &form->Image, TShiftState(), p.x, p.y); }
  void Release(TPoint p, TMouseButton button = mbLeft) {
    Fire(form->Image.OnMouseUp, &form->Image, button, TShiftState(), p.x, p.y);
  }
  void Run(const Drag& drag) {
    Press(drag.press);
    for (TPoint p : drag.moves) Move(p);
    Release(drag.release);
  }
};

TEST_F(ShapeTest, EachToolDrawsTheOraclePixelsForScriptedDrags) {
  for (const Tool& tool : kTools) {
    for (const Drag& drag : kDrags) {
      const std::string name = std::string(tool.name) + "_" + drag.name;
      SCOPED_TRACE(name);
      SetUp();
      (form.get()->*tool.button).Click();
      ASSERT_EQ(form->ShapeTool, tool.tool);
      ScriptCard();
      Run(drag);
      EXPECT_FALSE(form->Dragging);
      EXPECT_EQ(form->Image.Canvas().Pen().Mode(), graphics::pmCopy);
      const auto golden = testsupport::ReadBmp(std::string(SHAPE_GOLDEN_DIR) + "/" + name + ".bmp");
      ASSERT_TRUE(golden.has_value());
      const auto diff = testsupport::CompareRgb(*golden, CardPixels());
      EXPECT_EQ(diff.differing_pixels, 0) << diff.description;
      if (diff.differing_pixels != 0) {
        testsupport::WriteBmp(::testing::TempDir() + name + ".actual.bmp", CardPixels(), 24);
      }
      EXPECT_TRUE(host.Asked().empty());
    }
  }
}

TEST_F(ShapeTest, StatusBarShowsTheOriginAndThePointer) {
  ScriptCard();
  Move({3, 4});
  EXPECT_EQ(form->StatusBar1.Panels()[0].Text(), "");
  EXPECT_EQ(form->StatusBar1.Panels()[1].Text(), "Current: (3, 4)");
  Press({6, 5});
  EXPECT_EQ(form->StatusBar1.Panels()[0].Text(), "Origin: (6, 5)");
  Move({-7, 40});
  EXPECT_EQ(form->StatusBar1.Panels()[1].Text(), "Current: (-7, 40)");
  EXPECT_EQ(form->TrackPt, (TPoint{-7, 40}));
  EXPECT_EQ(form->AnchorPt, (TPoint{6, 5}));
  EXPECT_EQ(form->Image.Canvas().Pen().Mode(), graphics::pmNotXor);
}

// A move takes the old band away and draws the new one: only the union of their boxes changes,
// and that is the part of the card that is repainted.
TEST_F(ShapeTest, MoveRepaintsOnlyTheUnionOfTheOldAndNewBands) {
  struct Case {
    TShapeTool tool;
    TSpeedButton TForm1::*button;
    TPoint anchor, old_track, new_track;
    gdi::Rect dirty;
  };
  const Case cases[] = {
      {stRectangle, &TForm1::RectangleButton, {10, 10}, {50, 40}, {40, 60}, {10, 10, 50, 60}},
      {stEllipse, &TForm1::EllipseButton, {100, 80}, {110, 85}, {90, 70}, {90, 70, 110, 85}},
      // Far from the card's origin and small: nothing near the top-left corner is repainted.
      {stRectangle,
       &TForm1::RectangleButton,
       {150, 120},
       {160, 130},
       {155, 125},
       {150, 120, 160, 130}},
  };
  for (const Case& c : cases) {
    SetUp();
    (form.get()->*c.button).Click();
    BlankCard(200, 150);
    Press(c.anchor);
    Move(c.old_track);
    (void)form->Image.Picture().Bitmap().Surface();
    auto& surface = const_cast<gdi::Surface&>(CardPixels());
    (void)surface.TakeDirty();
    Move(c.new_track);
    const gdi::Rect dirty = surface.dirty();
    EXPECT_EQ(dirty.left, c.dirty.left);
    EXPECT_EQ(dirty.top, c.dirty.top);
    EXPECT_EQ(dirty.right, c.dirty.right);
    EXPECT_EQ(dirty.bottom, c.dirty.bottom);
  }
}

// A line band dragged across a large card lists what each move changed as a chain of small
// boxes: every changed pixel is in one, and they hold at most four times the changed pixels.
TEST_F(ShapeTest, LineDragListsEveryChangedPixelAndLittleElse) {
  form->LineButton.Click();
  BlankCard(1100, 850);
  Press({50, 50});
  Move({1050, 800});
  const TPoint moves[] = {{1050, 700}, {900, 820}, {60, 800}, {1080, 60}};
  for (const TPoint& to : moves) {
    SCOPED_TRACE(::testing::Message() << to.x << ", " << to.y);
    auto& surface = const_cast<gdi::Surface&>(CardPixels());
    const gdi::Surface before = surface;
    (void)surface.TakeDirty();
    Move(to);
    const gdi::DirtyList& listed = surface.dirty_list();
    std::int64_t changed = 0;
    for (std::int32_t y = 0; y < surface.height(); ++y) {
      const gdi::Pixel* a = before.Row(y);
      const gdi::Pixel* b = surface.Row(y);
      for (std::int32_t x = 0; x < surface.width(); ++x) {
        if (a[x] == b[x]) continue;
        ++changed;
        bool covered = false;
        for (const gdi::Rect& r : listed.rects()) covered = covered || r.Contains(x, y);
        ASSERT_TRUE(covered) << x << ", " << y;
      }
    }
    ASSERT_GT(changed, 1000);
    EXPECT_LE(listed.Area(), 4 * changed);
  }
}

TEST_F(ShapeTest, PressOnAMetafileCardReportsOnceAndLeavesNoDrag) {
  MetafileCard();
  Press({5, 5});
  EXPECT_FALSE(form->Dragging);
  for (int i = 0; i < 5; ++i) Move({6 + i, 7});
  Release({10, 7});
  ASSERT_EQ(host.Asked().size(), 1u);
  EXPECT_EQ(host.Asked()[0].text, "Ein Bild kann nur geändert werden, wenn es ein Bitmap enthält.");
  EXPECT_EQ(form->StatusBar1.Panels()[1].Text(), "Current: (10, 7)");
}

// Only the left button captures the mouse: a right-button release outside the card does not
// reach it, and the drag goes on until a button is released over the card.
TEST_F(ShapeTest, OnlyTheLeftButtonFollowsTheMouseOutsideTheCard) {
  ASSERT_TRUE(form->Start.Tick());
  form->SetWindowState(wsNormal);
  BlankCard(100, 80);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
  QWidget* card = form->Image.Widget();

  QTest::mousePress(card, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_TRUE(form->Dragging);
  QTest::mouseRelease(card, Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
  EXPECT_TRUE(form->Dragging);
  QTest::mouseRelease(card, Qt::RightButton, Qt::NoModifier, QPoint(40, 30));
  EXPECT_FALSE(form->Dragging);

  QTest::mousePress(card, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseRelease(card, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
  EXPECT_FALSE(form->Dragging);
  // The line ran towards the release point and left the card.
  EXPECT_EQ(form->Image.Canvas().Pixel(10, 10), graphics::clBlack);
  EXPECT_EQ(form->Image.Canvas().Pixel(79, 79), graphics::clBlack);
  form->Hide();
}

// FNV-1a over the red, green and blue bytes of every card pixel, row by row: the form in which
// a golden too large to commit as a picture is kept.
std::uint64_t CardHash(graphics::TCanvas& canvas, int width, int height) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const graphics::TColor c = canvas.Pixel(x, y);
      for (const unsigned byte : {c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu}) {
        hash = (hash ^ byte) * 0x100000001b3u;
      }
    }
  }
  return hash;
}

// A right-button drag released outside the card is still under way when the card becomes a
// metafile: the next move over the card reports the failure once and ends the drag, so the
// moves and the release after it report nothing, and the status bar follows the pointer again.
TEST_F(ShapeTest, DragUnderWayWhenTheCardBecomesAMetafileReportsOnceAndEnds) {
  ASSERT_TRUE(form->Start.Tick());
  form->SetWindowState(wsNormal);
  BlankCard(100, 80);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
  QWidget* card = form->Image.Widget();
  QTest::mousePress(card, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseRelease(card, Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
  ASSERT_TRUE(form->Dragging);
  MetafileCard();
  card = form->Image.Widget();
  // The pointer moves over the card with no button held.
  auto move = [&card](QPoint at) {
    QMouseEvent event(QEvent::MouseMove, at, card->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(card, &event);
  };
  for (int i = 0; i < 4; ++i) move(QPoint(5 + i, 6));
  EXPECT_FALSE(form->Dragging);
  QTest::mousePress(card, Qt::RightButton, Qt::NoModifier, QPoint(9, 9));
  QTest::mouseRelease(card, Qt::RightButton, Qt::NoModifier, QPoint(9, 9));
  // The press on the metafile card is an error of its own, reported once as well.
  ASSERT_EQ(host.Asked().size(), 2u);
  for (const auto& asked : host.Asked()) {
    EXPECT_EQ(asked.text, "Ein Bild kann nur geändert werden, wenn es ein Bitmap enthält.");
  }
  EXPECT_FALSE(form->Dragging);
  move(QPoint(12, 11));
  EXPECT_EQ(form->StatusBar1.Panels()[1].Text(), "Current: (12, 11)");
  EXPECT_EQ(host.Asked().size(), 2u);
  form->Hide();
}

TEST_F(ShapeTest, SpeedButton1DrawsTheFigureFromTheWindowSizeAndKeepsTheTool) {
  form->EllipseButton.Click();
  // A card large enough that the frame, the ellipse and the cross all fall on it, partly.
  constexpr int kWidth = 1000;
  constexpr int kHeight = 1300;
  BlankCard(kWidth, kHeight);
  form->Annul1.SetEnabled(false);
  form->SpeedButton1.Click();
  EXPECT_TRUE(form->Annul1.Enabled());
  for (TSpeedButton* tool :
       {&form->LineButton, &form->RectangleButton, &form->EllipseButton, &form->RoundRectButton}) {
    EXPECT_FALSE(tool->Down()) << tool->Name();
  }
  EXPECT_EQ(form->ShapeTool, stEllipse);
  ASSERT_EQ(form->ClientWidth(), 659);
  ASSERT_EQ(form->ClientHeight(), 451);
  graphics::TCanvas& canvas = form->Image.Canvas();
  // A few pixels of each part, then the whole card against the oracle's rendering of
  // shape_golden/speedbutton1_figure.gdi (its hash).
  EXPECT_EQ(canvas.Pixel(649, 441), graphics::clBlack) << "frame corner at (cw - 10, ch - 10)";
  EXPECT_EQ(canvas.Pixel(648, 441), graphics::clWhite);
  EXPECT_EQ(canvas.Pixel(999, 441), graphics::clBlack) << "frame ends before x = 1000";
  EXPECT_EQ(canvas.Pixel(999, 999), graphics::clWhite) << "inside the ellipse, drawn after it";
  EXPECT_EQ(canvas.Pixel(639, 1215), graphics::clBlack) << "leftmost point of the ellipse";
  EXPECT_EQ(canvas.Pixel(329, 0), graphics::clBlack);
  EXPECT_EQ(canvas.Pixel(658, 225), graphics::clBlack);
  EXPECT_EQ(canvas.Pixel(659, 225), graphics::clWhite);
  EXPECT_EQ(CardHash(canvas, kWidth, kHeight), 0x6d61b240f816b48cu);
}

TEST_F(ShapeTest, CatchDrawsTheTwoSquaresAndBringsBackTheDefaultPen) {
  BlankCard(150, 150);
  form->Image.Canvas().Pen().SetColor(Rgb(0, 200, 0));
  form->Image.Canvas().Pen().SetWidth(5);
  form->Annul1.SetEnabled(false);
  form->Button4.Click();
  EXPECT_TRUE(form->Annul1.Enabled());
  EXPECT_TRUE(host.Asked().empty());
  graphics::TCanvas& canvas = form->Image.Canvas();
  EXPECT_EQ(canvas.Pen().Color(), graphics::clBlack);
  EXPECT_EQ(canvas.Pen().Width(), 1);
  EXPECT_EQ(form->Image.Width(), 150);
  struct Probe {
    int x, y;
    graphics::TColor color;
  };
  const Probe probes[] = {
      {0, 0, graphics::clBlack},     {99, 50, graphics::clBlack},   {50, 99, graphics::clBlack},
      {50, 50, graphics::clRed},     {1, 1, graphics::clRed},       {100, 50, graphics::clWhite},
      {100, 100, graphics::clBlack}, {149, 100, graphics::clBlack}, {120, 120, graphics::clBlue},
      {149, 149, graphics::clBlue},  {101, 101, graphics::clBlue},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(canvas.Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace pintora::testing
