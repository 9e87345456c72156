// What runs each time the event loop is about to wait: views on screen turn drawing into
// repaints, hidden ones are left alone until they show, scroll boxes follow children that grew,
// and a wait in which nothing changed repaints and moves nothing.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QPaintEvent>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/idle.h"
#include "forms/image.h"
#include "forms/image_view.h"
#include "forms/scrollbox.h"
#include "graphics/bitmap.h"

namespace forms {
namespace {

// Runs the event loop through several waits.
void SpinEventLoop() {
  QEventLoop loop;
  QTimer::singleShot(40, &loop, &QEventLoop::quit);
  loop.exec();
}

// Counts the events of one kind that a widget gets.
class EventCounter final : public QObject {
 public:
  explicit EventCounter(std::vector<QEvent::Type> types) : types_(std::move(types)) {}
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    for (QEvent::Type type : types_) count += event->type() == type ? 1 : 0;
    return false;
  }

 private:
  std::vector<QEvent::Type> types_;
};

class IdleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    parent_ = std::make_unique<QWidget>();
    parent_->resize(80, 60);
    image_ = std::make_unique<TImage>(nullptr);
    image_->Widget()->setParent(parent_.get());
    image_->SetBounds(0, 0, 40, 30);
    image_->Picture().SetGraphic(std::make_unique<graphics::TBitmap>(40, 30));
    image_->Widget()->show();
    parent_->show();
    SpinEventLoop();
  }
  void TearDown() override {
    image_.reset();
    parent_.reset();
  }

  [[nodiscard]] gdi::Rect ChangedPart() {
    return static_cast<graphics::TBitmap*>(image_->Picture().Graphic())->Surface().dirty();
  }

  std::unique_ptr<QWidget> parent_;
  std::unique_ptr<TImage> image_;
};

TEST_F(IdleTest, WaitsWithNothingChangedRepaintNothing) {
  EventCounter paints({QEvent::Paint});
  image_->Widget()->installEventFilter(&paints);
  parent_->installEventFilter(&paints);
  SpinEventLoop();
  EXPECT_EQ(paints.count, 0);
}

TEST_F(IdleTest, HiddenViewKeepsTheChangeUntilItShowsAndThenPaintsIt) {
  EventCounter paints({QEvent::Paint});
  image_->Widget()->installEventFilter(&paints);
  image_->Widget()->hide();
  image_->Canvas().Brush().SetColor(graphics::clBlue);
  image_->Canvas().FillRect({3, 4, 10, 12});
  SpinEventLoop();
  EXPECT_EQ(paints.count, 0);
  EXPECT_EQ(ChangedPart(), (gdi::Rect{3, 4, 10, 12}));

  image_->Widget()->show();
  SpinEventLoop();
  EXPECT_GE(paints.count, 1);
  EXPECT_TRUE(ChangedPart().IsEmpty());
  QImage screen(parent_->size(), QImage::Format_RGB32);
  parent_->render(&screen);
  EXPECT_EQ(screen.pixel(3, 4), 0xFF0000FFu);
  EXPECT_EQ(screen.pixel(10, 12), 0xFFFFFFFFu);
}

TEST_F(IdleTest, ScrollBoxFollowsAChildThatGrewAndOtherwiseTouchesNoBar) {
  TScrollBox box(nullptr);
  box.SetBounds(0, 0, 100, 80);
  TImage child(nullptr);
  child.SetParent(&box);
  child.SetBounds(0, 0, 50, 50);
  box.Widget()->show();
  SpinEventLoop();
  ASSERT_FALSE(box.HorzScrollBarVisible());

  EventCounter changes({QEvent::Move, QEvent::Resize, QEvent::Show, QEvent::Hide});
  for (QObject* bar : box.Widget()->children()) bar->installEventFilter(&changes);
  SpinEventLoop();
  EXPECT_EQ(changes.count, 0);

  // Grown behind the box's back, as a picture's AutoSize does: the next wait shows the bar.
  child.Widget()->resize(300, 50);
  child.SetBounds(0, 0, 300, 50);
  SpinEventLoop();
  EXPECT_TRUE(box.HorzScrollBarVisible());
  EXPECT_FALSE(box.VertScrollBarVisible());
  const int bar = box.Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  EXPECT_EQ(box.ClientHeight(), 80 - bar);
}

// The hook runs the tasks only after something they look at may have changed. A quiet wait runs
// none; each kind of change brings exactly the waits that follow it up to date, and a further
// quiet wait runs none again.
struct WakeCase {
  const char* name;
  std::function<void(TImage& image, TScrollBox& box)> change;
};

TEST_F(IdleTest, WaitsRunTheTasksOnlyAfterAChange) {
  TScrollBox box(nullptr);
  box.SetBounds(0, 0, 100, 80);
  TImage child(nullptr);
  child.SetParent(&box);
  child.SetBounds(0, 0, 50, 50);
  box.Widget()->show();
  SpinEventLoop();

  const WakeCase cases[] = {
      {"drawing on a shown picture",
       [](TImage& image, TScrollBox&) {
         image.Canvas().FillRect({1, 1, 5, 5});
       }},
      {"drawing on a picture of no view",
       [](TImage&, TScrollBox&) {
         graphics::TBitmap loose(8, 8);
         loose.Canvas().FillRect({0, 0, 4, 4});
       }},
      {"a child that moved", [](TImage&, TScrollBox& box) { box.Controls()[0]->SetLeft(7); }},
      {"a child that grew", [](TImage&, TScrollBox& box) { box.Controls()[0]->SetWidth(60); }},
      {"a child that hid", [](TImage&, TScrollBox& box) { box.Controls()[0]->Hide(); }},
      {"a child that showed", [](TImage&, TScrollBox& box) { box.Controls()[0]->Show(); }},
      {"a child aligned", [](TImage&, TScrollBox& box) { box.Controls()[0]->SetAlign(alTop); }},
      {"a child taken out",
       [](TImage&, TScrollBox& box) { box.Controls()[0]->SetParent(nullptr); }},
  };
  for (const WakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const long before = IdleRuns();
    SpinEventLoop();
    EXPECT_EQ(IdleRuns(), before) << "a quiet wait ran the tasks";
    c.change(*image_, box);
    EXPECT_TRUE(RunIdleTasksIfDue());
    // A task may move controls itself (a box whose client area changed realigns its children),
    // which brings one more run, never an endless chain.
    int more = 0;
    while (more < 5 && RunIdleTasksIfDue()) ++more;
    EXPECT_LT(more, 5) << "the tasks keep waking themselves";
    const long after_change = IdleRuns();
    SpinEventLoop();
    EXPECT_EQ(IdleRuns(), after_change);
    if (c.name == cases[0].name) {
      EXPECT_TRUE(ChangedPart().IsEmpty());
    }
  }
  // Taken out by the last case: the box is empty, and its bars have gone.
  EXPECT_FALSE(box.HorzScrollBarVisible());
  child.SetParent(&box);
}

// A drawing made while the tasks were quiet still reaches the screen through the event loop.
TEST_F(IdleTest, DrawingAfterQuietWaitsIsRepainted) {
  SpinEventLoop();
  EventCounter paints({QEvent::Paint});
  image_->Widget()->installEventFilter(&paints);
  image_->Canvas().Brush().SetColor(graphics::clRed);
  image_->Canvas().FillRect({2, 2, 6, 6});
  SpinEventLoop();
  EXPECT_GE(paints.count, 1);
  EXPECT_TRUE(ChangedPart().IsEmpty());
  QImage screen(parent_->size(), QImage::Format_RGB32);
  parent_->render(&screen);
  EXPECT_EQ(screen.pixel(2, 2), 0xFFFF0000u);
}

// A task may end another while the tasks run (a view deleting a panel's views): the ended one
// does not run, and a task made meanwhile runs in the same pass.
TEST(IdleTaskTest, TasksEndedOrMadeWhileTheTasksRunAreSafe) {
  std::vector<std::string> ran;
  std::unique_ptr<IdleTask> second;
  std::unique_ptr<IdleTask> made;
  IdleTask first([&] {
    ran.push_back("first");
    second.reset();
    if (!made) made = std::make_unique<IdleTask>([&] { ran.push_back("made"); });
  });
  second = std::make_unique<IdleTask>([&] { ran.push_back("second"); });
  RunIdleTasks();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "made"}));
  ran.clear();
  RunIdleTasks();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "made"}));
}

}  // namespace
}  // namespace forms
