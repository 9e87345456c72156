// Scroll boxes: bars when the content outgrows the visible area, children that keep their place
// on the content while Left and Top read in visible coordinates, and clicks on the empty box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStyle>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "forms/application.h"
#include "forms/image.h"
#include "forms/scrollbox.h"

namespace forms {
namespace {

class ScrollBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    box_ = std::make_unique<TScrollBox>(nullptr);
    box_->SetBounds(0, 0, 100, 80);
    child_ = std::make_unique<TImage>(nullptr);
    child_->SetParent(box_.get());
    box_->Widget()->show();
  }
  void TearDown() override {
    child_.reset();
    box_.reset();
  }

  std::unique_ptr<TScrollBox> box_;
  std::unique_ptr<TImage> child_;
};

TEST_F(ScrollBoxTest, BarsShowWhenTheContentIsLargerThanTheVisibleArea) {
  struct Case {
    int width;
    int height;
    bool horizontal;
    bool vertical;
  };
  const int bar = box_->Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const Case cases[] = {
      {100, 80, false, false},
      {101, 50, true, false},
      {50, 81, false, true},
      // One bar takes room that the other direction then lacks.
      {100 - bar + 1, 81, true, true},
      {101, 80 - bar + 1, true, true},
      {100 - bar + 1, 80, false, false},
      {300, 300, true, true},
  };
  for (const Case& c : cases) {
    child_->SetBounds(0, 0, c.width, c.height);
    box_->UpdateScrollBars();
    EXPECT_EQ(box_->HorzScrollBarVisible(), c.horizontal) << c.width << "x" << c.height;
    EXPECT_EQ(box_->VertScrollBarVisible(), c.vertical) << c.width << "x" << c.height;
    EXPECT_EQ(box_->ClientWidth(), 100 - (c.vertical ? bar : 0));
    EXPECT_EQ(box_->ClientHeight(), 80 - (c.horizontal ? bar : 0));
  }
}

TEST_F(ScrollBoxTest, ScrolledChildKeepsItsContentPlaceAndReadsInVisibleCoordinates) {
  child_->SetBounds(0, 0, 300, 50);
  TImage marker(nullptr);
  marker.SetParent(box_.get());
  marker.SetBounds(20, 5, 33, 33);

  box_->SetHorzScrollPosition(40);
  EXPECT_EQ(box_->HorzScrollPosition(), 40);
  EXPECT_EQ(child_->Left(), -40);
  EXPECT_EQ(marker.Left(), -20);
  EXPECT_EQ(marker.Widget()->x(), -20);
  // Put back to the same visible place while scrolled: on the content it now lies 40 further.
  marker.SetLeft(20);
  box_->SetHorzScrollPosition(0);
  EXPECT_EQ(child_->Left(), 0);
  EXPECT_EQ(marker.Left(), 60);
  // The scroll position cannot pass the content's end, and shrinking content scrolls back.
  box_->SetHorzScrollPosition(1000);
  EXPECT_EQ(box_->HorzScrollPosition(), 300 - box_->ClientWidth());
  child_->SetBounds(child_->Left(), 0, 150, 50);
  box_->UpdateScrollBars();
  EXPECT_EQ(box_->HorzScrollPosition(), 150 - box_->ClientWidth());
  marker.SetParent(nullptr);
}

// Where a person sees the thumb of a bar: the longest run of the button colour along the bar's
// middle line between the two arrow buttons, as (start, length) in pixels of the track. The track
// around it is a checked pattern, so it never forms such a run.
struct SeenThumb {
  int start = -1;
  int length = 0;
};

SeenThumb ThumbAsSeen(QScrollBar& bar) {
  const QImage image = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const bool horizontal = bar.orientation() == Qt::Horizontal;
  const int extent = horizontal ? image.width() : image.height();
  const int across = horizontal ? image.height() : image.width();
  // The arrow buttons are as long as the bar is thick.
  const int first = across;
  const int last = extent - across;
  const QRgb face = bar.palette().color(QPalette::Button).rgb();
  SeenThumb best;
  int run_start = -1;
  for (int i = first; i <= last; ++i) {
    const bool on =
        i < last && (horizontal ? image.pixel(i, across / 2) : image.pixel(across / 2, i)) == face;
    if (on && run_start < 0) run_start = i;
    if (!on && run_start >= 0) {
      if (i - run_start > best.length) best = {run_start - first, i - run_start};
      run_start = -1;
    }
  }
  return best;
}

TEST_F(ScrollBoxTest, ThumbIsSeenWhereTheContentIsScrolled) {
  // A card a little wider and taller than the box: long thumbs, short stretches of track.
  box_->SetBounds(0, 0, 400, 300);
  child_->SetBounds(0, 0, 480, 400);
  child_->Widget()->show();
  box_->UpdateScrollBars();
  QApplication::processEvents();
  auto* horizontal = box_->Widget()->findChildren<QScrollBar*>()[0];
  auto* vertical = box_->Widget()->findChildren<QScrollBar*>()[1];
  if (horizontal->orientation() != Qt::Horizontal) std::swap(horizontal, vertical);
  ASSERT_TRUE(horizontal->isVisible() && vertical->isVisible());

  struct Case {
    const char* where;
    int x;
    int y;
  };
  const Case cases[] = {{"top left", 0, 0}, {"bottom right", 10000, 10000}, {"middle", 40, 50}};
  for (const Case& c : cases) {
    box_->SetHorzScrollPosition(c.x);
    box_->SetVertScrollPosition(c.y);
    for (QScrollBar* bar : {horizontal, vertical}) {
      const bool across = bar == horizontal;
      const int position = across ? box_->HorzScrollPosition() : box_->VertScrollPosition();
      const int content = across ? 480 : 400;
      const int visible = across ? box_->ClientWidth() : box_->ClientHeight();
      const int thickness = across ? bar->height() : bar->width();
      const int track = (across ? bar->width() : bar->height()) - 2 * thickness;
      const SeenThumb thumb = ThumbAsSeen(*bar);
      // The thumb stands for the visible part of the content, placed as the scroll position
      // places that part; its two-pixel edges are not of the face colour.
      const double expected_start = double(track) * position / content;
      const double expected_length = double(track) * visible / content;
      EXPECT_NEAR(thumb.start, expected_start, 4) << c.where << (across ? " across" : " down");
      EXPECT_NEAR(thumb.length, expected_length, 6) << c.where << (across ? " across" : " down");
    }
  }
}

TEST_F(ScrollBoxTest, WheelScrollsTheContent) {
  child_->SetBounds(0, 0, 50, 300);
  child_->Widget()->show();
  box_->UpdateScrollBars();
  // Where a turn of the wheel over the box or its children arrives once the toolkit has passed
  // it up from the children, which do not take it.
  QWidget* viewport = box_->ClientWidget();
  const QPoint at(10, 10);
  QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  EXPECT_GT(box_->VertScrollPosition(), 0);
  EXPECT_EQ(child_->Top(), -box_->VertScrollPosition());
  EXPECT_EQ(box_->HorzScrollPosition(), 0);
}

TEST_F(ScrollBoxTest, ChildOutlivesTheBox) {
  // A window's members may go in any order; the box's widget takes the child's widget along.
  child_->SetBounds(0, 0, 300, 50);
  box_.reset();
  EXPECT_EQ(child_->Parent(), nullptr);
  EXPECT_EQ(child_->Widget(), nullptr);
  child_->SetAutoSize(true);
  EXPECT_EQ(child_->Width(), 300);
  child_.reset();
}

TEST_F(ScrollBoxTest, ClickOnTheBoxCountsOnlyWhereNoChildLies) {
  child_->SetBounds(0, 0, 30, 30);
  child_->Widget()->show();
  int box_clicks = 0;
  int child_clicks = 0;
  box_->OnClick = [&](TObject*) { ++box_clicks; };
  child_->OnClick = [&](TObject*) { ++child_clicks; };
  auto click = [](QWidget* target, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, held,
                        Qt::NoModifier);
      QApplication::sendEvent(target, &event);
    }
  };
  click(box_->ClientWidget(), {60, 50});
  EXPECT_EQ(box_clicks, 1);
  click(child_->Widget(), {10, 10});
  EXPECT_EQ(child_clicks, 1);
  EXPECT_EQ(box_clicks, 1);
}

}  // namespace
}  // namespace forms
