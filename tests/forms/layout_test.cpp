// Alignment of bars and the client control, and the stacking of controls within a parent.
#include <gtest/gtest.h>

#include <QWidget>

#include "forms/comctrls.h"
#include "forms/form.h"
#include "forms/stdctrls.h"

namespace forms {
namespace {

// Checks where aligned panels and a status bar end up, and which control lies on top of another.
// The layout tests share one fixture window: they show or resize parts of it, then compare each
// control's position and size, gathered into one comparable value, with the expected numbers. The
// stacking tests build forms of their own and read the order from the underlying widgets instead.
struct Box {
  int left, top, width, height;
  friend bool operator==(const Box&, const Box&) = default;
};
Box BoxOf(const TControl& c) {
  return {c.Left(), c.Top(), c.Width(), c.Height()};
}
// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison prints the
// numbers instead of raw bytes.
void PrintTo(const Box& b, std::ostream* os) {
  *os << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ")";
}

// The editor's window in outline: a 41-pixel toolbar, two left bars of 137 and 80 pixels that
// are shown on demand, an 18-pixel status bar and a drawing area taking the rest of a 659 x 451
// client area.
class AlignedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetClientWidth(659);
    form.SetClientHeight(451);
    toolbar.SetParent(&form);
    toolbar.SetHeight(41);
    toolbar.SetAlign(alTop);
    pen_bar.SetParent(&form);
    pen_bar.SetWidth(137);
    pen_bar.SetVisible(false);
    pen_bar.SetAlign(alLeft);
    brush_bar.SetParent(&form);
    brush_bar.SetWidth(80);
    brush_bar.SetVisible(false);
    brush_bar.SetAlign(alLeft);
    // The area is aligned before the status bar has a parent, so its expected height of 451 - 41 -
    // 18 = 392 also requires the later bar to shrink it.
    area.SetParent(&form);
    area.SetAlign(alClient);
    status.SetParent(&form);
    status.SetHeight(18);
    status.SetAlign(alBottom);
  }
  // Declared first, and therefore destroyed last: the members below take its address in their
  // constructors.
  TForm form{nullptr};
  TPanel toolbar{&form};
  TPanel pen_bar{&form};
  TPanel brush_bar{&form};
  TPanel area{&form};
  TStatusBar status{&form};
};

struct BarCase {
  const char* name;
  bool pen_shown;
  bool brush_shown;
  Box pen;    // only checked when shown
  Box brush;  // only checked when shown
  Box area;
};

TEST_F(AlignedWindow, BarsStandSideBySideAndTheAreaTakesTheRest) {
  // The rows run in order on one window, so the last two also check that space is given back after
  // both bars were shown. With both, the area starts at 137 + 80 = 217 and is 659 - 217 = 442
  // wide.
  const BarCase cases[] = {
      {"no bar", false, false, {}, {}, {0, 41, 659, 392}},
      {"pen bar only", true, false, {0, 41, 137, 392}, {}, {137, 41, 522, 392}},
      {"brush bar only", false, true, {}, {0, 41, 80, 392}, {80, 41, 579, 392}},
      {"both bars", true, true, {0, 41, 137, 392}, {137, 41, 80, 392}, {217, 41, 442, 392}},
      {"pen bar released again", false, true, {}, {0, 41, 80, 392}, {80, 41, 579, 392}},
      {"all released", false, false, {}, {}, {0, 41, 659, 392}},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    pen_bar.SetVisible(c.pen_shown);
    brush_bar.SetVisible(c.brush_shown);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(BoxOf(toolbar), (Box{0, 0, 659, 41}));
    EXPECT_EQ(BoxOf(status), (Box{0, 433, 659, 18}));
    if (c.pen_shown) {
      EXPECT_EQ(BoxOf(pen_bar), c.pen);
    }
    if (c.brush_shown) {
      EXPECT_EQ(BoxOf(brush_bar), c.brush);
    }
    EXPECT_EQ(BoxOf(area), c.area);
    // The control's own numbers could be right while the widget was never moved, so the widget's
    // geometry is compared too.
    EXPECT_EQ(area.Widget()->geometry(),
              QRect(c.area.left, c.area.top, c.area.width, c.area.height));
  }
}

TEST_F(AlignedWindow, ParentResizeAndBarWidthChangeRelayout) {
  brush_bar.Show();
  form.SetClientWidth(800);
  form.SetClientHeight(600);
  EXPECT_EQ(BoxOf(toolbar), (Box{0, 0, 800, 41}));
  EXPECT_EQ(BoxOf(status), (Box{0, 582, 800, 18}));
  // 600 - 41 - 18 leaves 541 rows between toolbar and status bar.
  EXPECT_EQ(BoxOf(brush_bar), (Box{0, 41, 80, 541}));
  EXPECT_EQ(BoxOf(area), (Box{80, 41, 720, 541}));
  brush_bar.SetWidth(100);
  EXPECT_EQ(BoxOf(area), (Box{100, 41, 700, 541}));
}

TEST_F(AlignedWindow, NestedAlignmentFollowsItsParent) {
  TPanel inner(&form);
  inner.SetParent(&area);
  inner.SetHeight(10);
  inner.SetAlign(alBottom);
  // Coordinates are relative to the area, not the form: 392 - 10 = 382. Showing the pen bar later
  // narrows the panel to 522 but leaves its left at 0.
  EXPECT_EQ(BoxOf(inner), (Box{0, 382, 659, 10}));
  pen_bar.Show();
  EXPECT_EQ(BoxOf(inner), (Box{0, 382, 522, 10}));
}

// The index of a widget among its siblings, back to front.
int StackIndex(const TControl& c) {
  // Qt keeps child widgets in stacking order and moves a raised one to the end of the list.
  // Indexes are comparable only between controls whose widgets share a parent.
  return static_cast<int>(c.Widget()->parentWidget()->children().indexOf(c.Widget()));
}

TEST(Stacking, LaterControlsLieInFrontAndWindowedOnesAboveGraphicOnes) {
  TForm form(nullptr);
  TPanel first(&form);
  TLabel label_before(&form);
  TPanel second(&form);
  TLabel label_after(&form);
  // Panels and labels are parented alternately, so plain insertion order would fail the checks:
  // both labels must end up behind the first panel.
  first.SetParent(&form);
  label_before.SetParent(&form);
  second.SetParent(&form);
  label_after.SetParent(&form);
  EXPECT_LT(StackIndex(label_before), StackIndex(label_after));
  EXPECT_LT(StackIndex(label_after), StackIndex(first));
  EXPECT_LT(StackIndex(first), StackIndex(second));
  first.BringToFront();
  EXPECT_LT(StackIndex(second), StackIndex(first));
  EXPECT_LT(StackIndex(label_after), StackIndex(second));
}

TEST(Stacking, HiddenCoverPanelUncoversWhatLiesBelow) {
  TForm form(nullptr);
  form.SetClientWidth(200);
  form.SetClientHeight(100);
  TButton button(&form);
  button.SetParent(&form);
  button.SetBounds(10, 10, 50, 20);
  TPanel cover(&form);
  cover.SetParent(&form);
  cover.SetBounds(0, 0, 200, 100);
  form.Show();
  QWidget* client = form.ClientWidget();
  // The point (20, 20) lies inside both the button and the cover. childAt skips hidden widgets, so
  // the form has to be shown first.
  EXPECT_EQ(client->childAt(20, 20), cover.Widget());
  cover.Hide();
  EXPECT_EQ(client->childAt(20, 20), button.Widget());
  form.Hide();
}

}  // namespace
}  // namespace forms
