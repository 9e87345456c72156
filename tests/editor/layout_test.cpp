// The window as built: every component named once, the palette's extent, the stacking of the
// cover panels and the order of the menus.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "palette_table.h"
#include "support/golden.h"

namespace pintora::testing {
namespace {

using namespace forms;

// The set does the uniqueness check: inserting a name that is already there returns false, so the
// second holder of a name fails and is printed. An empty name fails on its own line, and a second
// empty one fails both checks.
TEST_F(EditorTest, EveryComponentHasItsOwnName) {
  std::set<std::string> names;
  for (const TComponent* component : form->Components()) {
    EXPECT_FALSE(component->Name().empty());
    EXPECT_TRUE(names.insert(component->Name()).second) << component->Name();
  }
  // 30 palette pictures, 22 thumbnails, 35 bit buttons and the rest of the window.
  EXPECT_GE(names.size(), 200u);
  // The lookup is exact, including case, so "cur" or "ED" must be spelled as the component reports
  // it.
  for (const char* name :
       {"Image1", "Image52", "Image53", "Image54", "BitBtn31",   "BitBtn35",    "cur",
        "ie",     "tx",      "v2",      "cc",      "ED",         "e",           "Start",
        "Timer3", "q1",      "as41",    "Annul1",  "StatusBar1", "ColorDialog1"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
}

// The palette as the window has it, against the window's design, control by control: each row's
// source picture and thumbnail at left 8, 33 x 33, and its stamp button beside it; the last row
// ends at 969, so the 185-pixel palette scrolls.
TEST_F(EditorTest, PaletteRowsReachDownTo969) {
  // The numbers are written out per row because they follow no single formula. Source pictures run
  // 1, 5, 3, 2, 6 and so on, with 4 only near the end, while the buttons count steadily from 2 to
  // 31.
  struct Row {
    // Tops step by 32 although the pictures are 33 high, so each row overlaps the next by one
    // pixel.
    int top;
    int source;
    int thumbnail;  // 0: none
    int button;
    int button_left;
    // The button's offset from the row's top varies: the row at 168 has its button at 176, 8
    // lower, but the row at 200 has it at 210, 10 lower.
    int button_top;
    int button_height;
    const char* caption;
  };
  // clang-format off
  const Row rows[] = {
      {8, 1, 31, 2, 44, 16, 17, "Edit1"},          {40, 5, 0, 3, 44, 48, 17, "Texture 1"},
      {72, 3, 0, 4, 44, 80, 17, "Texture 2"},      {104, 2, 0, 5, 44, 112, 17, "Texture 3"},
      {136, 6, 32, 6, 44, 144, 17, "Texture 4"},   {168, 7, 33, 7, 43, 176, 17, "Texture 5"},
      {200, 8, 34, 8, 43, 210, 15, "Texture 6"},   {232, 9, 52, 9, 43, 240, 17, "Texture 7"},
      {264, 10, 35, 10, 43, 274, 17, "Texture 8"}, {296, 11, 36, 11, 43, 306, 17, "Texture 9"},
      {328, 12, 37, 12, 43, 338, 17, "Brush 1"},   {360, 13, 38, 13, 43, 370, 17, "Brush 2"},
      {392, 14, 39, 14, 43, 402, 17, "Brush 3"},   {424, 15, 40, 15, 43, 434, 17, "Brush 4"},
      {456, 16, 41, 16, 43, 466, 17, "Brush 5"},   {488, 17, 42, 17, 43, 498, 17, "Brush 6"},
      {520, 18, 43, 18, 43, 530, 17, "Brush 7"},   {552, 19, 44, 19, 43, 562, 17, "Brush 8"},
      {584, 20, 45, 20, 43, 594, 17, "Brush 9"},   {616, 21, 46, 21, 43, 626, 17, "Brush 10"},
      {648, 22, 47, 22, 43, 658, 17, "Brush 11"},  {680, 23, 48, 23, 43, 690, 17, "Brush 12"},
      {712, 24, 49, 24, 43, 722, 17, "Brush 13"},  {744, 25, 50, 25, 43, 754, 17, "Brush 14"},
      {776, 26, 51, 26, 43, 786, 17, "Brush 15"},  {808, 27, 0, 27, 43, 818, 17, "Brush 16"},
      {840, 28, 0, 28, 43, 848, 17, "Brush 17"},   {872, 4, 0, 29, 43, 880, 17, "Large1"},
      {904, 29, 0, 30, 43, 912, 17, "Large2"},     {936, 30, 0, 31, 43, 944, 17, "Large3"},
  };
  // clang-format on
  std::map<std::string, TControl*> by_name;
  // The cast drops components that are not controls. A repeated name would silently replace the
  // earlier entry, so the lookup relies on names being unique.
  for (TComponent* component : form->Components()) {
    if (auto* control = dynamic_cast<TControl*>(component)) by_name[control->Name()] = control;
  }
  // It returns a reference and so cannot answer "not found"; the exception ends the test and
  // carries the missing name. Using find also avoids the null entry that operator[] would insert.
  auto control = [&](const std::string& name) -> TControl& {
    auto found = by_name.find(name);
    if (found == by_name.end()) throw std::runtime_error("no control " + name);
    return *found->second;
  };
  // These are EXPECT checks, so one wrong coordinate does not hide the others, and each failure
  // prints the control's name.
  auto expect_place = [](TControl& c, int left, int top, int width, int height) {
    EXPECT_EQ(c.Parent()->Name(), "ScrollBox2") << c.Name();
    EXPECT_EQ(c.Left(), left) << c.Name();
    EXPECT_EQ(c.Top(), top) << c.Name();
    EXPECT_EQ(c.Width(), width) << c.Name();
    EXPECT_EQ(c.Height(), height) << c.Name();
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    expect_place(control("Image" + std::to_string(row.source)), 8, row.top, 33, 33);
    // A thumbnail must cover exactly the same rectangle as its row's source picture. Without the
    // guard, a row with 0 would look up "Image0".
    if (row.thumbnail != 0) {
      expect_place(control("Image" + std::to_string(row.thumbnail)), 8, row.top, 33, 33);
    }
    TControl& button = control("BitBtn" + std::to_string(row.button));
    expect_place(button, row.button_left, row.button_top, 49, row.button_height);
    EXPECT_EQ(button.Caption(), row.caption);
  }
  // The last row starts at 936 and its picture is 33 high, which gives 969; its button ends
  // earlier, at 944 + 17 = 961.
  EXPECT_EQ(form->ScrollBox2.ContentHeight(), 969);
  // "Brush 11" and "Brush 14" stamp the same pixels.
  EXPECT_EQ(form->Image22.Picture().Width(), 135);
  EXPECT_EQ(form->Image22.Picture().Height(), 65);
  // Image22 and Image25 are the source pictures of those two rows in the table.
  EXPECT_EQ(testsupport::CompareRgb(form->Image22.Picture().Bitmap().Surface(),
                                    form->Image25.Picture().Bitmap().Surface())
                .differing_pixels,
            0);
}

// The cover panels lie in front of everything else in their parents until start-up.
TEST_F(EditorTest, CoversLieInFrontOfWhatTheyCover) {
  for (TPanel* cover : {&form->Panel13, &form->Panel12, &form->Panel11, &form->Panel10}) {
    // The order is checked twice, in the parent's own control list and in Qt's child list, where
    // later siblings are drawn on top. The list must not be empty, since back() on an empty one is
    // undefined.
    const auto& siblings = cover->Parent()->Controls();
    ASSERT_FALSE(siblings.empty());
    EXPECT_EQ(siblings.back(), cover) << cover->Name();
    QWidget* widget = cover->Widget();
    const QObjectList& stack = widget->parentWidget()->children();
    EXPECT_EQ(stack.indexOf(widget), stack.size() - 1) << cover->Name();
  }
  // The loop accepts whatever parent a cover has, so the parents are pinned separately here.
  EXPECT_EQ(form->Panel13.Parent(), &form->Panel1);
  EXPECT_EQ(form->Panel12.Parent(), &form->PenBar);
  EXPECT_EQ(form->Panel11.Parent(), &form->BrushBar);
  EXPECT_EQ(form->Panel10.Parent(), &form->ScrollBox1);
}

TEST_F(EditorTest, MenusAndItemsInTheirOrder) {
  TMenuItem& bar = form->MainMenu1.Items();
  std::vector<std::string> menus;
  // Captions are compared with their "&" accelerator marks, and whole lists at once, so a missing,
  // extra or swapped entry fails.
  for (int i = 0; i < bar.Count(); ++i) menus.push_back(bar.Items(i)->Caption());
  EXPECT_EQ(menus, (std::vector<std::string>{"&File", "Control", "&Edit", "Color", "Effects",
                                             "Window", "Help"}));
  std::vector<std::string> file;
  for (int i = 0; i < form->File1.Count(); ++i) file.push_back(form->File1.Items(i)->Caption());
  EXPECT_EQ(file, (std::vector<std::string>{"New Card", "&New", "&Open...", "&Save", "Save &as...",
                                            "&Print", "-", "Export as Orvane", "-", "E&xit"}));
  EXPECT_EQ(form->Effects1.Count(), 12);
  // Positions count from 0, so this is the eleventh of the twelve entries.
  EXPECT_EQ(form->Effects1.Items(10), &form->Brush1);
  // Only the direct entries of each menu are visited, not those of nested submenus.
  for (int i = 0; i < bar.Count(); ++i) {
    for (int j = 0; j < bar.Items(i)->Count(); ++j) {
      EXPECT_TRUE(bar.Items(i)->Items(j)->Enabled()) << bar.Items(i)->Items(j)->Name();
    }
  }
}

}  // namespace
}  // namespace pintora::testing
