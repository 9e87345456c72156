// Mouse input goes to the control under the pointer and to no control around it.
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/stdctrls.h"

namespace forms {
namespace {

// A form holding an outer panel, an inner panel on it and a label on the inner panel; every
// control writes what it sees into one log.
class NestedControls : public ::testing::Test {
 protected:
  // The handlers are hooked up before Show, and each SetBounds is relative to the parent: inner at
  // (20, 20) on outer, label at (10, 10) on inner.
  void SetUp() override {
    form.SetClientWidth(200);
    form.SetClientHeight(150);
    outer.SetParent(&form);
    outer.SetBounds(10, 10, 180, 130);
    inner.SetParent(&outer);
    inner.SetBounds(20, 20, 120, 80);
    label.SetParent(&inner);
    // Turned off before the bounds and the caption are set, so that the 40 by 20 size does not
    // depend on the text.
    label.SetAutoSize(false);
    label.SetBounds(10, 10, 40, 20);
    label.SetCaption("Label");
    Watch(form, "form");
    Watch(outer, "outer");
    Watch(inner, "inner");
    Watch(label, "label");
    form.Show();
  }
  void TearDown() override { form.Hide(); }

  // The lambdas copy the name, because the reference ends with the call, and hold this, so the
  // fixture must outlive the events.
  void Watch(TControl& control, const std::string& name) {
    control.OnClick = [this, name](TObject*) { log.push_back(name + " click"); };
    control.OnMouseDown = [this, name](TObject*, TMouseButton, TShiftState, int, int) {
      log.push_back(name + " down");
    };
    control.OnMouseMove = [this, name](TObject*, TShiftState, int, int) {
      log.push_back(name + " move");
    };
    control.OnMouseUp = [this, name](TObject*, TMouseButton, TShiftState, int, int) {
      log.push_back(name + " up");
    };
  }

  // Declared before the controls that are given its address, so it is constructed first and
  // destroyed last.
  TForm form{nullptr};
  TPanel outer{&form};
  TPanel inner{&form};
  TLabel label{&form};
  std::vector<std::string> log;
};

TEST_F(NestedControls, EachEventReachesOnlyTheControlUnderThePointer) {
  struct Case {
    const char* name;
    TControl* target;
    Qt::MouseButton button;
    std::vector<std::string> expected;
  };
  // The click comes between the move and the up, and the right and middle buttons give no click at
  // all.
  const Case cases[] = {
      {"inner panel, left",
       &inner,
       Qt::LeftButton,
       {"inner down", "inner move", "inner click", "inner up"}},
      {"label, left",
       &label,
       Qt::LeftButton,
       {"label down", "label move", "label click", "label up"}},
      {"outer panel, left",
       &outer,
       Qt::LeftButton,
       {"outer down", "outer move", "outer click", "outer up"}},
      {"inner panel, right", &inner, Qt::RightButton, {"inner down", "inner move", "inner up"}},
      {"label, middle", &label, Qt::MiddleButton, {"label down", "label move", "label up"}},
  };
  for (const Case& c : cases) {
    // The log is shared by the cases, so entries of the case before would spoil the comparison.
    log.clear();
    QWidget* widget = c.target->Widget();
    // (5, 5) is in the target's own coordinates and clear of its child, which starts at (20, 20)
    // on outer and at (10, 10) on inner.
    QTest::mousePress(widget, c.button, {}, QPoint(5, 5));
    QTest::mouseMove(widget, QPoint(6, 6));
    QTest::mouseRelease(widget, c.button, {}, QPoint(6, 6));
    // Comparing the whole log also catches an extra entry from a surrounding control and a wrong
    // order.
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace forms
