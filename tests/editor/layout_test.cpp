// The window as built: every component named once, the palette's extent, the stacking of the
// cover panels and the order of the menus.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "palette_table.h"
#include "support/golden.h"

namespace pintora::testing {
namespace {

using namespace forms;

TEST_F(EditorTest, EveryComponentHasItsOwnName) {
  std::set<std::string> names;
  for (const TComponent* component : form->Components()) {
    EXPECT_FALSE(component->Name().empty());
    EXPECT_TRUE(names.insert(component->Name()).second) << component->Name();
  }
  // 30 palette pictures, 22 thumbnails, 35 bit buttons and the rest of the window.
  EXPECT_GE(names.size(), 200u);
  for (const char* name :
       {"Image1", "Image52", "Image53", "Image54", "BitBtn31",   "BitBtn35",    "cur",
        "ie",     "tx",      "v2",      "cc",      "ED",         "e",           "Start",
        "Timer3", "q1",      "as41",    "Annul1",  "StatusBar1", "ColorDialog1"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
}

// The rows lie 32 pixels apart from 8 down; the last one ends at 969, so the 185-pixel palette
// scrolls.
TEST_F(EditorTest, PaletteRowsReachDownTo969) {
  for (std::size_t i = 1; i < kPaletteRows.size(); ++i) {
    EXPECT_EQ(kPaletteRows[i].top - kPaletteRows[i - 1].top, 32) << kPaletteRows[i].caption;
  }
  EXPECT_EQ(form->ScrollBox2.ContentHeight(), 969);
  std::set<int> sources, buttons;
  for (const PaletteRow& row : kPaletteRows) {
    sources.insert(row.source);
    buttons.insert(row.button);
    EXPECT_EQ(form->ImageNumbered(row.source).Parent(), &form->ScrollBox2);
    EXPECT_EQ(form->BitBtnNumbered(row.button).Caption(), row.caption);
  }
  EXPECT_EQ(sources.size(), 30u);
  EXPECT_EQ(*sources.rbegin(), 30);
  EXPECT_EQ(*buttons.begin(), 2);
  EXPECT_EQ(*buttons.rbegin(), 31);
  // "Brush 11" and "Brush 14" stamp the same pixels.
  EXPECT_EQ(form->Image22.Picture().Width(), 135);
  EXPECT_EQ(form->Image22.Picture().Height(), 65);
  EXPECT_EQ(testsupport::CompareRgb(form->Image22.Picture().Bitmap().Surface(),
                                    form->Image25.Picture().Bitmap().Surface())
                .differing_pixels,
            0);
}

// The cover panels lie in front of everything else in their parents until start-up.
TEST_F(EditorTest, CoversLieInFrontOfWhatTheyCover) {
  for (TPanel* cover : {&form->Panel13, &form->Panel12, &form->Panel11, &form->Panel10}) {
    const auto& siblings = cover->Parent()->Controls();
    ASSERT_FALSE(siblings.empty());
    EXPECT_EQ(siblings.back(), cover) << cover->Name();
    QWidget* widget = cover->Widget();
    const QObjectList& stack = widget->parentWidget()->children();
    EXPECT_EQ(stack.indexOf(widget), stack.size() - 1) << cover->Name();
  }
  EXPECT_EQ(form->Panel13.Parent(), &form->Panel1);
  EXPECT_EQ(form->Panel12.Parent(), &form->PenBar);
  EXPECT_EQ(form->Panel11.Parent(), &form->BrushBar);
  EXPECT_EQ(form->Panel10.Parent(), &form->ScrollBox1);
}

TEST_F(EditorTest, MenusAndItemsInTheirOrder) {
  TMenuItem& bar = form->MainMenu1.Items();
  std::vector<std::string> menus;
  for (int i = 0; i < bar.Count(); ++i) menus.push_back(bar.Items(i)->Caption());
  EXPECT_EQ(menus, (std::vector<std::string>{"&File", "Control", "&Edit", "Color", "Effects",
                                             "Window", "Help"}));
  std::vector<std::string> file;
  for (int i = 0; i < form->File1.Count(); ++i) file.push_back(form->File1.Items(i)->Caption());
  EXPECT_EQ(file, (std::vector<std::string>{"New Card", "&New", "&Open...", "&Save", "Save &as...",
                                            "&Print", "-", "Export as Orvane", "-", "E&xit"}));
  EXPECT_EQ(form->Effects1.Count(), 12);
  EXPECT_EQ(form->Effects1.Items(10), &form->Brush1);
  for (int i = 0; i < bar.Count(); ++i) {
    for (int j = 0; j < bar.Items(i)->Count(); ++j) {
      EXPECT_TRUE(bar.Items(i)->Items(j)->Enabled()) << bar.Items(i)->Items(j)->Name();
    }
  }
}

}  // namespace
}  // namespace pintora::testing
