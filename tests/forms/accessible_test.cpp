// What screen readers see of the controls that draw themselves or whose caption is no name:
// speed buttons (role by group, checked state, a press that clicks), up-downs (spin buttons with
// a value and named arrows), fields named by their labels or their own names but never by their
// content, pictures described by their size, scroll boxes, the empty status bar and menus.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>

#include <memory>
#include <string>
#include <vector>

#include "forms/comctrls.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/menus.h"
#include "forms/scrollbox.h"
#include "forms/speedbutton.h"
#include "forms/stdctrls.h"
#include "forms/updown.h"
#include "graphics/bitmap.h"

namespace forms {
namespace {

// Shows a small form, puts controls on it and reads back what Qt's accessibility layer reports for
// their widgets. Add makes and places a control, Iface fetches the interface of its widget, and
// NameOf turns the name into a plain string to compare. Tests change a control through its own
// setters and read role, state, name, value or children through the interface; the press and value
// tests also act through the interface and look at the control. A press arrives through the event
// queue, so clicks are counted after processEvents.
QAccessibleInterface* Iface(const TControl& control) {
  return QAccessible::queryAccessibleInterface(control.Widget());
}

std::string NameOf(QAccessibleInterface* iface) {
  return iface != nullptr ? iface->text(QAccessible::Name).toStdString() : "<none>";
}

std::string NameOf(const TControl& control) {
  return NameOf(Iface(control));
}

class AccessibleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    form.Show();
  }
  // Runs before the members are destroyed, so the form is hidden while its controls still exist.
  void TearDown() override { form.Hide(); }

  // The reference stays valid when later calls grow the vector, since only the pointers move. A
  // control made in a loop round stays on the form until the test ends.
  template <class Control>
  Control& Add(int left, int top, int width, int height) {
    controls_.push_back(std::make_unique<Control>(&form));
    auto& control = static_cast<Control&>(*controls_.back());
    control.SetParent(&form);
    control.SetBounds(left, top, width, height);
    return control;
  }

  // Must be declared ahead of controls_: members are destroyed in reverse order, and the controls
  // name this form as owner and parent.
  TForm form{nullptr};
  // Gone before the form.
  std::vector<std::unique_ptr<TControl>> controls_;
};

TEST_F(AccessibleWindow, SpeedButtonRoleFollowsItsGroup) {
  struct Case {
    const char* what;
    int group;
    bool allow_all_up;
    QAccessible::Role role;
    bool checkable;
  };
  // Group and AllowAllUp decide together. A nonzero group makes the button checkable, but it reads
  // as a radio button only if one of the group has to stay down: group 2 with AllowAllUp is
  // checkable and still a Button.
  const Case cases[] = {
      {"a plain push button", 0, false, QAccessible::Button, false},
      {"one of a radio group", 1, false, QAccessible::RadioButton, true},
      {"a toggle that may be up", 2, true, QAccessible::Button, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& button = Add<TSpeedButton>(8, 8, 25, 25);
    button.SetGroupIndex(c.group);
    button.SetAllowAllUp(c.allow_all_up);
    button.SetAccessibleName("Rectangle");
    QAccessibleInterface* iface = Iface(button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), c.role);
    EXPECT_EQ(iface->state().checkable, c.checkable);
    EXPECT_FALSE(iface->state().checked);
    EXPECT_EQ(NameOf(iface), "Rectangle");
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Exact equality: a checkable button offers press alone, with no toggle action beside it.
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    button.SetGroupIndex(0);
  }
}

TEST_F(AccessibleWindow, PressClicksTheButtonOnceTheCallerHasReturned) {
  auto& line = Add<TSpeedButton>(8, 8, 25, 25);
  auto& rectangle = Add<TSpeedButton>(40, 8, 25, 25);
  // Both share group 1 and line starts down, so one press has to lower rectangle and raise line;
  // the last two checks read both.
  for (TSpeedButton* b : {&line, &rectangle}) b->SetGroupIndex(1);
  line.SetDown(true);
  int clicks = 0;
  bool down_when_clicked = false;
  rectangle.OnClick = [&](TObject*) {
    ++clicks;
    // Read inside the handler, because the button must already be down when OnClick runs, not just
    // afterwards.
    down_when_clicked = rectangle.Down();
  };
  Iface(rectangle)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks, 0) << "the click ran inside the screen reader's call";
  QApplication::processEvents();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(down_when_clicked);
  EXPECT_TRUE(Iface(rectangle)->state().checked);
  EXPECT_FALSE(Iface(line)->state().checked);
}

TEST_F(AccessibleWindow, PressDoesNothingOnADisabledOrHiddenButton) {
  auto& button = Add<TSpeedButton>(8, 8, 25, 25);
  int clicks = 0;
  button.OnClick = [&](TObject*) { ++clicks; };
  QAccessibleActionInterface* actions = Iface(button)->actionInterface();
  button.SetEnabled(false);
  actions->doAction(QAccessibleActionInterface::pressAction());
  // Flushed before the state changes again; a press still queued would otherwise meet an enabled
  // button and count.
  QApplication::processEvents();
  // Enabled again first, so that being hidden is the only thing that can stop the second press.
  button.SetEnabled(true);
  button.SetVisible(false);
  actions->doAction(QAccessibleActionInterface::pressAction());
  QApplication::processEvents();
  EXPECT_EQ(clicks, 0);
  // With both states restored the same interface must click, which shows that the zero above came
  // from the button's state and not from a press that never works.
  button.SetVisible(true);
  actions->doAction(QAccessibleActionInterface::pressAction());
  QApplication::processEvents();
  EXPECT_EQ(clicks, 1);
}

TEST_F(AccessibleWindow, UpDownIsASpinButtonWithItsValueAndNamedArrows) {
  struct Case {
    TUDOrientation orientation;
    const char* next;
    const char* previous;
  };
  for (const Case& c : {Case{udVertical, "Pen width up", "Pen width down"},
                        Case{udHorizontal, "Pen width right", "Pen width left"}}) {
    SCOPED_TRACE(c.next);
    auto& updown = Add<TUpDown>(8, 8, 20, 21);
    updown.SetOrientation(c.orientation);
    updown.SetMin(0);
    updown.SetMax(100);
    updown.SetPosition(7);
    updown.SetAccessibleName("Pen width");
    QAccessibleInterface* iface = Iface(updown);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::SpinBox);
    EXPECT_EQ(NameOf(iface), "Pen width");
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 7);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    ASSERT_EQ(iface->childCount(), 2);
    // The children are the arrows in the order the up-down made them: next, then previous.
    EXPECT_EQ(NameOf(iface->child(0)), c.next);
    EXPECT_EQ(NameOf(iface->child(1)), c.previous);
    // The value interface fetched earlier is live: an arrow press takes 7 to 8 there, and setting
    // 30 through it moves the control's own position.
    updown.Press(btNext);
    EXPECT_EQ(value->currentValue().toInt(), 8);
    value->setCurrentValue(30);
    EXPECT_EQ(updown.Position(), 30);
  }
}

TEST_F(AccessibleWindow, FieldIsNamedByItsLabelOrItsOwnNameNeverByItsText) {
  auto& field = Add<TEdit>(8, 24, 41, 21);
  field.SetText("1");
  EXPECT_EQ(NameOf(field), "") << "a field without a label or a name of its own";

  auto& label = Add<TLabel>(8, 8, 30, 13);
  label.SetCaption("Left:1");
  label.SetFocusControl(&field);
  EXPECT_EQ(NameOf(field), "Left:1");
  // The refresh rewrites the label and the field: the name follows the label only.
  label.SetCaption("Left:2");
  field.SetText("2");
  EXPECT_EQ(NameOf(field), "Left:2");
  // Besides lending its text, the label must be reported as a related object, exactly once and as
  // the label's own widget.
  const auto relations = Iface(field)->relations(QAccessible::Label);
  ASSERT_EQ(relations.size(), 1);
  EXPECT_EQ(relations.front().first->object(), label.Widget());

  // A doubled ampersand is one shown ampersand, in the name as on the screen.
  label.SetCaption("Fish && Chips:");
  EXPECT_EQ(NameOf(field), "Fish & Chips:");
  EXPECT_EQ(NameOf(label), "Fish & Chips:");

  auto& other = Add<TEdit>(60, 24, 41, 21);
  other.SetAccessibleName("Pen width");
  // Set after the name, so a field that let its content replace the name would answer "5" here.
  other.SetText("5");
  EXPECT_EQ(NameOf(other), "Pen width");
}

TEST_F(AccessibleWindow, PictureIsAnImageDescribedByItsSize) {
  auto& image = Add<TImage>(0, 0, 100, 100);
  image.SetAccessibleName("Card");
  QAccessibleInterface* iface = Iface(image);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Graphic);
  EXPECT_EQ(NameOf(iface), "Card");
  EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), "No picture");

  auto bitmap = std::make_unique<graphics::TBitmap>();
  bitmap->SetSize(400, 300);
  image.Picture().SetGraphic(std::move(bitmap));
  EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), "400 × 300 pixels");
  // Resizes the bitmap the image already holds, without a new SetGraphic: the description has to
  // be worked out at each read, not stored when the picture is assigned.
  image.Picture().Bitmap().SetSize(200, 100);
  EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), "200 × 100 pixels");

  // A description given by the program wins over the size text, even with a picture present.
  image.SetAccessibleDescription("The map card");
  EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), "The map card");
}

TEST_F(AccessibleWindow, ScrollBoxIsANamedPaneWithNamedBars) {
  auto& box = Add<TScrollBox>(0, 0, 120, 80);
  box.SetAccessibleName("Palette");
  QAccessibleInterface* iface = Iface(box);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Pane);
  EXPECT_EQ(NameOf(iface), "Palette");
  int bars = 0;
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    // The box may have other children, and the order of the bars is not assumed, so they are
    // picked by role.
    if (child->role() != QAccessible::ScrollBar) continue;
    ++bars;
    EXPECT_TRUE(NameOf(child) == "Horizontal scroll bar" || NameOf(child) == "Vertical scroll bar")
        << NameOf(child);
  }
  // Without this count the loop would also pass with no bars at all.
  EXPECT_EQ(bars, 2);
}

TEST_F(AccessibleWindow, BevelIsASeparator) {
  auto& bevel = Add<TBevel>(8, 8, 200, 60);
  ASSERT_NE(Iface(bevel), nullptr);
  EXPECT_EQ(Iface(bevel)->role(), QAccessible::Separator);
}

TEST_F(AccessibleWindow, EmptyStatusBarAndMenusHaveNames) {
  auto& bar = Add<TStatusBar>(0, 180, 300, 19);
  // The panel has a width but no text, so the bar falls back to a fixed name until a panel says
  // something.
  bar.Panels().Add().SetWidth(150);
  EXPECT_EQ(NameOf(bar), "Status bar");
  bar.Panels()[0].SetText("Origin: (1, 2)");
  EXPECT_EQ(NameOf(bar), "Origin: (1, 2)");

  TMainMenu menu(&form);
  TMenuItem file(&form);
  file.SetCaption("&File");
  TMenuItem exit(&form);
  exit.SetCaption("E&xit");
  // Having a child is what gives the File item a submenu to ask for below.
  file.Add(&exit);
  menu.Add(&file);
  form.SetMenu(&menu);
  QMenu* submenu = file.Action()->menu();
  ASSERT_NE(submenu, nullptr);
  EXPECT_EQ(NameOf(QAccessible::queryAccessibleInterface(submenu)), "File");
  // The menu and its items are locals and go before the fixture's form, so the form has to let go
  // of them here.
  form.SetMenu(nullptr);
}

}  // namespace
}  // namespace forms
