// The pen and brush settings: the bar toggles, the style buttons, the width field and the colour
// choices, seen on the card canvas and in the card's pixels. Pixel expectations are goldens the
// GDI oracle rendered from the scripts beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "graphics/canvas.h"
#include "support/bmp.h"

namespace pintora::testing {
namespace {

using graphics::TBrushStyle;
using graphics::TPenStyle;

constexpr graphics::TColor kGreen = Rgb(10, 160, 40);
constexpr graphics::TColor kBlue = Rgb(20, 40, 200);

class PenBrushTest : public DocumentTest {
 protected:
  static gdi::Surface PenBrushGolden(const std::string& name) {
    auto pixels =
        testsupport::ReadBmp(std::filesystem::path(PEN_BRUSH_GOLDEN_DIR) / (name + ".bmp"));
    if (!pixels) {
      ADD_FAILURE() << "golden " << name << " missing";
      return gdi::Surface(1, 1);
    }
    return *pixels;
  }
  // A card of the golden's size in the colour of its bottom-left pixel, which no scene draws on.
  void CardLike(const gdi::Surface& golden) {
    SetCard(gdi::Surface(golden.width(), golden.height(), golden.At(0, golden.height() - 1)));
  }
  void TypeWidth(const std::string& text) { form->PenSize.SetText(text); }
  graphics::TCanvas& Card() { return form->Image.Canvas(); }
};

TEST_F(PenBrushTest, EachBarFollowsItsToggleAndBothSitBesideTheCard) {
  form->Show();
  ASSERT_TRUE(form->Start.Tick());
  ASSERT_FALSE(form->PenBar.Visible());
  ASSERT_FALSE(form->BrushBar.Visible());

  form->PenButton.Click();
  EXPECT_TRUE(form->PenButton.Down());
  EXPECT_TRUE(form->PenBar.Visible());
  EXPECT_FALSE(form->BrushBar.Visible());
  form->BrushButton.Click();
  EXPECT_TRUE(form->BrushBar.Visible());

  // Left aligned in creation order, the pen bar first; the drawing area takes what is left.
  const int width = form->ClientWidth();
  EXPECT_EQ(form->PenBar.Left(), 0);
  EXPECT_EQ(form->BrushBar.Left(), 137);
  EXPECT_EQ(form->ScrollBox1.Left(), 137 + 80);
  EXPECT_EQ(form->ScrollBox1.Width(), width - 137 - 80);
  // The palette and the cursor fields live on the pen bar.
  EXPECT_TRUE(form->ScrollBox2.Showing());
  EXPECT_TRUE(form->Edit2.Showing());

  form->PenButton.Click();
  EXPECT_FALSE(form->PenButton.Down());
  EXPECT_FALSE(form->PenBar.Visible());
  EXPECT_FALSE(form->ScrollBox2.Showing());
  EXPECT_FALSE(form->Edit2.Showing());
  EXPECT_EQ(form->BrushBar.Left(), 0);
  EXPECT_EQ(form->ScrollBox1.Left(), 80);
  form->BrushButton.Click();
  EXPECT_FALSE(form->BrushBar.Visible());
  EXPECT_EQ(form->ScrollBox1.Left(), 0);
}

TEST_F(PenBrushTest, EveryStyleButtonSetsItsStyleOnTheCard) {
  const struct {
    forms::TSpeedButton TForm1::*button;
    TPenStyle style;
  } pens[] = {
      {&TForm1::DashPen, graphics::psDash},       {&TForm1::DotPen, graphics::psDot},
      {&TForm1::DashDotPen, graphics::psDashDot}, {&TForm1::DashDotDotPen, graphics::psDashDotDot},
      {&TForm1::ClearPen, graphics::psClear},     {&TForm1::SolidPen, graphics::psSolid},
  };
  for (const auto& c : pens) {
    (form.get()->*c.button).Click();
    EXPECT_EQ(Card().Pen().Style(), c.style) << (form.get()->*c.button).Name();
  }
  const struct {
    forms::TSpeedButton TForm1::*button;
    TBrushStyle style;
  } brushes[] = {
      {&TForm1::HorizontalBrush, graphics::bsHorizontal},
      {&TForm1::VerticalBrush, graphics::bsVertical},
      {&TForm1::FDiagonalBrush, graphics::bsFDiagonal},
      {&TForm1::BDiagonalBrush, graphics::bsBDiagonal},
      {&TForm1::CrossBrush, graphics::bsCross},
      {&TForm1::DiagCrossBrush, graphics::bsDiagCross},
      {&TForm1::ClearBrush, graphics::bsClear},
      {&TForm1::SolidBrush, graphics::bsSolid},
  };
  for (const auto& c : brushes) {
    (form.get()->*c.button).Click();
    EXPECT_EQ(Card().Brush().Style(), c.style) << (form.get()->*c.button).Name();
  }

  // A sender that is none of the buttons changes nothing.
  form->DotPen.Click();
  form->CrossBrush.Click();
  form->SetPenStyle(&form->CrossBrush);
  form->SetBrushStyle(&form->DotPen);
  form->SetPenStyle(nullptr);
  EXPECT_EQ(Card().Pen().Style(), graphics::psDot);
  EXPECT_EQ(Card().Brush().Style(), graphics::bsCross);
}

TEST_F(PenBrushTest, PenWidthFollowsTheUpDownPosition) {
  const struct {
    const char* text;
    int width;  // the up-down keeps its last position for a text that is no number in range
  } cases[] = {{"7", 7},     {"0", 0},    {"100", 100}, {"abc", 100},
               {"101", 100}, {"-3", 100}, {"", 100},    {"12", 12}};
  for (const auto& c : cases) {
    TypeWidth(c.text);
    EXPECT_EQ(Card().Pen().Width(), c.width) << '"' << c.text << '"';
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

// The oracle draws the same lines as the card: width 1 and 0 dashed, width 3 solid; the gaps are
// white since a fresh canvas is OPAQUE with white.
TEST_F(PenBrushTest, DashedPenIsDashedOnlyUpToWidthOne) {
  const gdi::Surface golden = PenBrushGolden("dash_widths");
  CardLike(golden);
  form->DashPen.Click();
  const struct {
    const char* width;
    int y;
  } lines[] = {{"1", 4}, {"0", 10}, {"3", 18}};
  for (const auto& line : lines) {
    TypeWidth(line.width);
    Card().MoveTo(2, line.y);
    Card().LineTo(46, line.y);
  }
  EXPECT_TRUE(SamePixels(golden, CardPixels()));
}

// The brush chosen for a rectangle leaves the background behind for the dashed line drawn next:
// red gaps after a solid red brush, the card through the gaps after a hatch or the clear brush.
TEST_F(PenBrushTest, DashGapsTakeTheBackgroundTheLastFigureLeft) {
  const struct {
    const char* golden;
    forms::TSpeedButton TForm1::*brush;
  } cases[] = {{"gaps_after_solid", &TForm1::SolidBrush},
               {"gaps_after_horizontal", &TForm1::HorizontalBrush},
               {"gaps_after_null", &TForm1::ClearBrush}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    const gdi::Surface golden = PenBrushGolden(c.golden);
    CardLike(golden);
    form->SolidPen.Click();
    dialogs.AnswerColor(graphics::clRed);
    form->BrushColor.Click();
    (form.get()->*c.brush).Click();
    Card().Rectangle(2, 2, 30, 12);
    form->DashPen.Click();
    Card().MoveTo(2, 18);
    Card().LineTo(46, 18);
    EXPECT_TRUE(SamePixels(golden, CardPixels()));
  }
}

TEST_F(PenBrushTest, ClearBrushWhitensTheColourAndAColourAfterwardsFillsAgain) {
  BlankCard(20, 20);
  dialogs.AnswerColor(kGreen);
  form->BrushColor.Click();
  form->ClearBrush.Click();
  EXPECT_EQ(Card().Brush().Color(), graphics::clWhite);
  form->Timer2Timer(&form->Timer2);
  EXPECT_EQ(form->Panel2.Color(), graphics::clWhite);

  dialogs.AnswerColor(kBlue);
  Choose(form->BrushColorref1);
  EXPECT_TRUE(form->ClearBrush.Down());
  EXPECT_EQ(Card().Brush().Style(), graphics::bsSolid);
  Card().Rectangle(0, 0, 20, 20);
  EXPECT_EQ(CardPixels().At(10, 10) & 0xFFFFFFu, gdi::PixelFromColorRef(kBlue) & 0xFFFFFFu);
}

// The colour dialog opens at the current colour and applies its colour only on OK; the pen bar
// button and the menu item do the same on the pen, the brush bar button and its item on the
// brush.
TEST_F(PenBrushTest, ColourDialogSeedsWithTheColourAndAppliesOnlyOnOk) {
  const struct {
    const char* name;
    std::function<void(TForm1&)> choose;
    bool pen;
  } cases[] = {
      {"PenColor", [](TForm1& f) { f.PenColor.Click(); }, true},
      {"Pen Color ref", [](TForm1& f) { f.PenColorref2.Click(); }, true},
      {"BrushColor", [](TForm1& f) { f.BrushColor.Click(); }, false},
      {"Brush Color ref", [](TForm1& f) { f.BrushColorref1.Click(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BlankCard(10, 10);
    const auto target = [&] { return c.pen ? Card().Pen().Color() : Card().Brush().Color(); };
    const graphics::TColor before = target();
    const auto other = [&] { return c.pen ? Card().Brush().Color() : Card().Pen().Color(); };
    const graphics::TColor untouched = other();
    const std::size_t asked = dialogs.ColorRequests().size();

    dialogs.AnswerColor(kGreen);
    c.choose(*form);
    ASSERT_EQ(dialogs.ColorRequests().size(), asked + 1);
    EXPECT_EQ(dialogs.ColorRequests().back().color, before);
    EXPECT_EQ(target(), kGreen);

    dialogs.AnswerCancel();
    c.choose(*form);
    EXPECT_EQ(dialogs.ColorRequests().back().color, kGreen);
    EXPECT_EQ(target(), kGreen);
    EXPECT_EQ(other(), untouched);
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(PenBrushTest, CustomColoursStayWithTheDialogOnOkAndAreDroppedOnCancel) {
  dialogs.AnswerColor(kGreen, [](forms::TCustomColors& colors) { colors[3] = kBlue; });
  form->PenColor.Click();
  dialogs.AnswerCancel();
  form->BrushColor.Click();
  dialogs.AnswerCancel();
  form->PenColor.Click();
  ASSERT_EQ(dialogs.ColorRequests().size(), 3u);
  EXPECT_EQ(dialogs.ColorRequests()[1].custom_colors[3], kBlue);
  EXPECT_EQ(dialogs.ColorRequests()[2].custom_colors[3], kBlue);
  EXPECT_EQ(form->ColorDialog1.CustomColors()[3], kBlue);
}

// Every replacement of the card picture brings back the default canvas; the buttons and the
// width field keep showing the last choice.
TEST_F(PenBrushTest, ReplacingTheCardBringsBackTheDefaultsButNotTheButtons) {
  const struct {
    const char* name;
    std::function<void(TForm1&)> replace;
    const char* width;  // a new text each time, since only a change of the text sets the width
  } cases[] = {
      {"Undo",
       [](TForm1& f) {
         f.TakeSnapshot();
         f.Annul1.Click();
       },
       "5"},
      {"Catch", [](TForm1& f) { f.Button4.Click(); }, "6"},
      {"New Card",
       [](TForm1& f) {
         f.NewCard1.Click();
         ASSERT_TRUE(f.Timer1.Tick());
       },
       "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BlankCard(40, 30);
    form->DashPen.Click();
    TypeWidth(c.width);
    form->VerticalBrush.Click();
    dialogs.AnswerColor(kGreen);
    form->PenColor.Click();
    dialogs.AnswerColor(kBlue);
    form->BrushColor.Click();
    ASSERT_EQ(Card().Pen().Width(), std::stoi(c.width));

    c.replace(*form);
    const graphics::TCanvas& fresh = Card();
    EXPECT_EQ(fresh.Pen().Color(), graphics::clBlack);
    EXPECT_EQ(fresh.Pen().Width(), 1);
    EXPECT_EQ(fresh.Pen().Style(), graphics::psSolid);
    EXPECT_EQ(fresh.Pen().Mode(), graphics::pmCopy);
    EXPECT_EQ(fresh.Brush().Color(), graphics::clWhite);
    EXPECT_EQ(fresh.Brush().Style(), graphics::bsSolid);
    EXPECT_EQ(fresh.CopyMode(), gdi::SRCCOPY);
    EXPECT_TRUE(form->DashPen.Down());
    EXPECT_FALSE(form->SolidPen.Down());
    EXPECT_TRUE(form->VerticalBrush.Down());
    EXPECT_EQ(form->PenSize.Text(), c.width);
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

// The timers run while the dialog is open. When the New Card load replaces the card in that
// time, the confirmed colour goes to the new card's pen, not to the canvas the dialog was
// seeded from.
TEST_F(PenBrushTest, ColourConfirmedWhileTheCardIsReplacedGoesToTheNewCard) {
  BlankCard(30, 30);
  dialogs.AnswerColor(kGreen);
  form->PenColor.Click();
  form->NewCard1.Click();
  bool loaded = false;
  // Confirmed with OK as it opened: at the seed, the old card's green.
  dialogs.Answer([&](const forms::ModalQuestion&) {
    loaded = form->Timer1.Tick();
    return forms::IDOK;
  });
  form->PenColor.Click();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(form->Image.Picture().Bitmap().Width(), 400);
  EXPECT_EQ(Card().Pen().Color(), kGreen);
  EXPECT_TRUE(ErrorBoxes().empty());
}

// On a metafile card each handler that uses the card canvas reports the platform's error once,
// and the colour handlers report it before any dialog opens. The toggles and "Bruch Color" do
// not use the card canvas.
TEST_F(PenBrushTest, MetafileCardReportsTheErrorOncePerCommand) {
  const std::string message =
      "Ein Bild kann nur ge\xC3\xA4ndert werden, wenn es ein Bitmap enth\xC3\xA4lt.";
  const struct {
    const char* name;
    std::function<void(TForm1&)> command;
    bool fails;
  } cases[] = {
      {"DashPen", [](TForm1& f) { f.DashPen.Click(); }, true},
      {"ClearBrush", [](TForm1& f) { f.ClearBrush.Click(); }, true},
      {"PenSize", [](TForm1& f) { f.PenSize.SetText("4"); }, true},
      {"PenColor", [](TForm1& f) { f.PenColor.Click(); }, true},
      {"Pen Color ref", [](TForm1& f) { f.PenColorref2.Click(); }, true},
      {"BrushColor", [](TForm1& f) { f.BrushColor.Click(); }, true},
      {"Brush Color ref", [](TForm1& f) { f.BrushColorref1.Click(); }, true},
      {"PenButton", [](TForm1& f) { f.PenButton.Click(); }, false},
      {"BrushButton", [](TForm1& f) { f.BrushButton.Click(); }, false},
      {"Bruch Color", [](TForm1& f) { f.Bruch1.Click(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MetafileCard();
    dialogs.Clear();
    c.command(*form);
    const std::vector<std::string> boxes = ErrorBoxes();
    if (c.fails) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], message);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_TRUE(dialogs.ColorRequests().empty());
  }
  EXPECT_TRUE(form->PenBar.Visible());
  EXPECT_TRUE(form->BrushBar.Visible());
}

TEST_F(PenBrushTest, BruchColorPaintsTheWindowCanvasBrushRedAndLeavesTheCard) {
  BlankCard(10, 10);
  Choose(form->Bruch1);
  EXPECT_EQ(form->Canvas().Brush().Color(), graphics::clRed);
  EXPECT_EQ(Card().Brush().Color(), graphics::clWhite);
  EXPECT_EQ(Card().Brush().Style(), graphics::bsSolid);
}

}  // namespace
}  // namespace pintora::testing
