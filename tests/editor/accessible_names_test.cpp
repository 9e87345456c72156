// The window as a screen reader sees it: every control has a role of its own and a name, the
// glyph buttons carry what they choose, and the fields are named by their labels, not their text.
#include <gtest/gtest.h>

#include <QAccessible>

#include <string>

#include "editor_fixture.h"

namespace pintora::testing {
namespace {

using namespace forms;

std::string NameOf(const TControl& control) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control.Widget());
  return iface != nullptr ? iface->text(QAccessible::Name).toStdString() : "<none>";
}

TEST_F(EditorTest, EveryControlHasARoleAndAName) {
  int controls = 0;
  for (TComponent* component : form->Components()) {
    auto* control = dynamic_cast<TControl*>(component);
    if (control == nullptr || control->Widget() == nullptr) continue;
    ++controls;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control->Widget());
    ASSERT_NE(iface, nullptr) << control->Name();
    // A plain client area is what the toolkit makes of a widget it knows nothing about.
    EXPECT_NE(iface->role(), QAccessible::Client) << control->Name();
    // A label's name is the text it shows, which may be empty.
    if (dynamic_cast<TLabel*>(control) == nullptr) {
      EXPECT_FALSE(NameOf(*control).empty()) << control->Name();
    }
  }
  EXPECT_GE(controls, 150);
}

TEST_F(EditorTest, GlyphButtonsAreNamedByWhatTheyChoose) {
  const std::pair<const TControl*, const char*> cases[] = {
      {&form->LineButton, "Line"},
      {&form->RectangleButton, "Rectangle"},
      {&form->RoundRectButton, "Rounded rectangle"},
      {&form->PenButton, "Pen bar"},
      {&form->DashDotDotPen, "Dash-dot-dot pen"},
      {&form->FDiagonalBrush, "Forward diagonal hatch"},
      {&form->DiagCrossBrush, "Diagonal cross hatch"},
      {&form->BrushColor, "Brush color"},
      {&form->SpeedButton2, "Visual"},
      {&form->Image, "Card"},
      {&form->Image5, "Texture 1 picture"},
      {&form->Image52, "Texture 7 picture"},
      {&form->cc, "Radius"},
  };
  for (const auto& [control, name] : cases) EXPECT_EQ(NameOf(*control), name) << control->Name();
}

TEST_F(EditorTest, FieldsAreNamedByTheirLabelsNotTheirText) {
  form->Timer2Timer(&form->Timer2);
  const std::pair<const TEdit*, std::string> cases[] = {
      {&form->PenSize, "Pen width"}, {&form->Edit2, "Left:1"},   {&form->Edit3, "Top:1"},
      {&form->ED, "Total:"},         {&form->Edit4, "Center X"}, {&form->Edit5, "Center Y"},
      {&form->Edit6, "Radius:"},
  };
  for (const auto& [field, name] : cases) {
    EXPECT_EQ(NameOf(*field), name) << field->Name();
    EXPECT_NE(NameOf(*field), field->Text()) << field->Name();
  }
  // The label follows the cursor; the field's name with it.
  form->eL.SetPosition(7);
  form->Timer2Timer(&form->Timer2);
  form->Timer2Timer(&form->Timer2);
  EXPECT_EQ(NameOf(form->Edit2), "Left:7");
}

}  // namespace
}  // namespace pintora::testing
