// Speed buttons: radio groups within one parent, the toggle of a group that may be all up,
// plain push buttons, and the glyph's see-through colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/speedbutton.h"
#include "forms/stdctrls.h"
#include "graphics/bitmap.h"

namespace forms {
namespace {

// Add puts each button on one of two panels, and the tests then drive it with SetDown, Click or
// mouse events sent to its widget. Results are read in two ways: from the buttons' Down states and
// from clicks_, which the OnClick handler fills. Since the handler notes Down at the moment it
// runs, a test can tell whether the state changed before the handler was called. The last test
// ignores clicks and counts pixels in a picture of the button.
class SpeedButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    // Looping over the addresses of the members lets the assignment below fill left_ and right_
    // themselves.
    for (auto* panel : {&left_, &right_}) {
      *panel = std::make_unique<TPanel>(nullptr);
      (*panel)->SetBounds(0, 0, 200, 40);
    }
  }

  TSpeedButton& Add(TPanel& parent, int group, bool allow_all_up = false) {
    buttons_.push_back(std::make_unique<TSpeedButton>(nullptr));
    TSpeedButton& b = *buttons_.back();
    b.SetParent(&parent);
    // The index goes in before the all-up flag because the flag is shared by a group: set in this
    // order, it applies to the group just joined.
    b.SetGroupIndex(group);
    b.SetAllowAllUp(allow_all_up);
    // Capturing b by reference is sound because the button lives on the heap: growing buttons_
    // moves the pointers, not the buttons.
    b.OnClick = [this, &b](TObject*) { clicks_.push_back({&b, b.Down()}); };
    return b;
  }

  struct ClickSeen {
    TSpeedButton* button;
    bool down_when_handled;
  };
  // Members are destroyed in reverse order, so the buttons go before the panels they are placed
  // on.
  std::unique_ptr<TPanel> left_;
  std::unique_ptr<TPanel> right_;
  std::vector<std::unique_ptr<TSpeedButton>> buttons_;
  std::vector<ClickSeen> clicks_;
};

// Gives one letter per button in argument order, so "uDuD" means the second and fourth are down.
[[nodiscard]] std::string DownStates(std::initializer_list<const TSpeedButton*> buttons) {
  std::string out;
  for (const TSpeedButton* b : buttons) out += b->Down() ? 'D' : 'u';
  return out;
}

TEST_F(SpeedButtonTest, GroupKeepsExactlyOneButtonDownWithinItsParent) {
  TSpeedButton& line = Add(*left_, 1);
  TSpeedButton& rect = Add(*left_, 1);
  TSpeedButton& ellipse = Add(*left_, 1);
  TSpeedButton& elsewhere = Add(*right_, 1);
  // Both can be down with the same index 1, as their parents differ. SetDown does not run OnClick,
  // which is why only the four clicks below are counted.
  line.SetDown(true);
  elsewhere.SetDown(true);

  struct Step {
    TSpeedButton* clicked;
    const char* expected;  // line, rect, ellipse, elsewhere
  };
  // Each row starts from the state the previous one left, the first from "DuuD". The second row
  // clicks a button that is already down: it stays down.
  const Step steps[] = {
      {&rect, "uDuD"},
      {&rect, "uDuD"},
      {&ellipse, "uuDD"},
      {&line, "DuuD"},
  };
  for (const Step& step : steps) {
    step.clicked->Click();
    EXPECT_EQ(DownStates({&line, &rect, &ellipse, &elsewhere}), step.expected);
  }
  // A down button of such a group cannot be put up by itself.
  line.SetDown(false);
  EXPECT_TRUE(line.Down());
  // Every click ran the handler, which already saw the button down.
  ASSERT_EQ(clicks_.size(), 4u);
  for (const ClickSeen& seen : clicks_) EXPECT_TRUE(seen.down_when_handled);
}

TEST_F(SpeedButtonTest, GroupThatMayBeAllUpHoldsAToggle) {
  // Two groups of one button each, so each toggles without touching the other.
  TSpeedButton& pen = Add(*left_, 2, true);
  TSpeedButton& brush = Add(*left_, 3, true);
  pen.Click();
  EXPECT_EQ(DownStates({&pen, &brush}), "Du");
  brush.Click();
  EXPECT_EQ(DownStates({&pen, &brush}), "DD");
  // The second click on pen releases it, and its handler, entry 2 of clicks_, already sees it up.
  pen.Click();
  EXPECT_EQ(DownStates({&pen, &brush}), "uD");
  ASSERT_EQ(clicks_.size(), 3u);
  EXPECT_TRUE(clicks_[0].down_when_handled);
  EXPECT_FALSE(clicks_[2].down_when_handled);
}

TEST_F(SpeedButtonTest, AllowAllUpIsSharedByTheGroup) {
  TSpeedButton& a = Add(*left_, 4);
  TSpeedButton& b = Add(*left_, 4);
  a.SetDown(true);
  b.SetAllowAllUp(true);
  EXPECT_TRUE(a.AllowAllUp());
  // With the flag still false on a, this click would leave it down.
  a.Click();
  EXPECT_EQ(DownStates({&a, &b}), "uu");
}

TEST_F(SpeedButtonTest, PlainButtonNeverStaysDown) {
  TSpeedButton& visual = Add(*left_, 0);
  // Index 0 means no group, so there is no down state to hold; the click below still reaches the
  // handler.
  visual.SetDown(true);
  EXPECT_FALSE(visual.Down());
  visual.Click();
  EXPECT_FALSE(visual.Down());
  ASSERT_EQ(clicks_.size(), 1u);
}

TEST_F(SpeedButtonTest, MouseClickOverTheButtonClicksAndOneReleasedOutsideDoesNot) {
  // A grouped button stays down after a click, so Down shows whether the click counted; a plain
  // one would read up either way.
  TSpeedButton& b = Add(*left_, 5);
  b.SetBounds(0, 0, 25, 25);
  QWidget* widget = b.Widget();
  widget->show();
  // sendEvent delivers at once, so the results can be checked without running an event loop.
  auto send = [widget](QEvent::Type type, Qt::MouseButtons held, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
  // x 40 is past the 25-pixel width, so this release ends the press without a click.
  send(QEvent::MouseButtonRelease, Qt::NoButton, {40, 5});
  EXPECT_FALSE(b.Down());
  EXPECT_TRUE(clicks_.empty());
  send(QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
  send(QEvent::MouseButtonRelease, Qt::NoButton, {6, 6});
  EXPECT_TRUE(b.Down());
  EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(SpeedButtonTest, GlyphsBottomLeftColourIsNotDrawn) {
  TSpeedButton& b = Add(*left_, 0);
  b.SetBounds(0, 0, 25, 25);
  // Magenta all over but a blue square in the middle; the bottom-left pixel is magenta.
  graphics::TBitmap glyph(10, 10);
  glyph.Canvas().Brush().SetColor(0xFF00FF);
  glyph.Canvas().FillRect({0, 0, 10, 10});
  glyph.Canvas().Brush().SetColor(graphics::clBlue);
  // Right and bottom are excluded: columns and rows 3 to 6, 4 x 4 = 16 blue pixels, leaving 84
  // magenta ones.
  glyph.Canvas().FillRect({3, 3, 7, 7});
  b.SetGlyph(glyph);
  b.Widget()->show();
  // RGB32 pixels read as 0xFFRRGGBB, hence the leading FF in the colours compared below.
  const QImage face = b.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int blue = 0;
  int magenta = 0;
  for (int y = 0; y < face.height(); ++y) {
    for (int x = 0; x < face.width(); ++x) {
      blue += face.pixel(x, y) == 0xFF0000FFu;
      magenta += face.pixel(x, y) == 0xFFFF00FFu;
    }
  }
  EXPECT_EQ(blue, 16);
  EXPECT_EQ(magenta, 0);
}

}  // namespace
}  // namespace forms
