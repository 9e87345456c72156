// The object editor's preview tick: its seven steps (previews, "Old" keeping remains, the
// object's canvas back to defaults, a zero display size), the clipboard rule (another program's
// content survives every tick; this program's clipboard gets the object picture once, not once
// a second), and the "Visual" overview (scaled pixels of its own, made again only after the card
// changed).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QObject>

#include <functional>
#include <vector>

#include "forms/clipboard.h"
#include "forms/timer.h"
#include "gdi/constants.h"
#include "graphics/metafile.h"
#include "graphics/metafile_canvas.h"
#include "object_fixture.h"
#include "overview.h"

namespace pintora::testing {
namespace {

using namespace forms;

constexpr gdi::Pixel kRed = 0xFF0000;
constexpr gdi::Pixel kBlue = 0x0000FF;
constexpr gdi::Pixel kWhite = 0xFFFFFF;

// A card of four plain quarters, twice the overview's size: the overview shows the same four
// quarters at half size, pixel for pixel.
gdi::Surface Quarters(int width, int height) {
  gdi::Surface card(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2;
      const bool bottom = y >= height / 2;
      card.Set(x, y, right ? (bottom ? 0x00C000 : 0xC00000) : (bottom ? 0x0000C0 : 0x404040));
    }
  }
  return card;
}

// Counts the clipboard's changes, ours and other programs' alike.
class ClipboardChanges {
 public:
  ClipboardChanges() {
    connection_ = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                   [this] { ++count; });
  }
  ~ClipboardChanges() { QObject::disconnect(connection_); }
  int count = 0;

 private:
  QMetaObject::Connection connection_;
};

class ObjectTickTest : public ObjectEditorTest {};

TEST_F(ObjectTickTest, TheFirstTickFillsThePreviewsAndLeavesTheObjectAsItWas) {
  SetCard(Quarters(242, 146));
  const gdi::Surface object = Pattern(16, 17);
  SetObject(object);
  Tick();

  EXPECT_TRUE(SamePixels(DrawnOver(Plain(105, 49, kWhite), object), PixelsOf(form->v)));
  EXPECT_TRUE(SamePixels(object, PixelsOf(form->v2)));
  EXPECT_TRUE(form->v2.Stretch());
  EXPECT_TRUE(form->v.Visible());
  EXPECT_TRUE(form->v2.Visible());
  EXPECT_TRUE(SamePixels(object, ObjectPixels()));

  EXPECT_TRUE(form->Image54.Stretch());
  EXPECT_TRUE(SamePixels(Quarters(121, 73), PixelsOf(form->Image54)));
  EXPECT_TRUE(ErrorBoxes().empty());
}

// "Old" is drawn on without being cleared: a smaller picture leaves the larger one's rest.
TEST_F(ObjectTickTest, TheOldPreviewKeepsWhatALargerEarlierPictureLeft) {
  SetObject(Plain(60, 30, kRed));
  Tick();
  SetObject(Plain(20, 10, kBlue));
  Tick();
  const gdi::Surface expected =
      DrawnOver(DrawnOver(Plain(105, 49, kWhite), Plain(60, 30, kRed)), Plain(20, 10, kBlue));
  EXPECT_TRUE(SamePixels(expected, PixelsOf(form->v)));
  EXPECT_TRUE(SamePixels(Plain(20, 10, kBlue), PixelsOf(form->v2)));
}

// The whitening within the display size never shows, and the settings a cut left on the object
// canvas are gone after the tick. The object is larger than its 100 x 100 display.
TEST_F(ObjectTickTest, TheObjectCanvasIsBackToDefaultsAndItsPixelsUnchanged) {
  const gdi::Surface object = Pattern(120, 130, 3);
  SetObject(object);
  form->ie.Canvas().SetCopyMode(gdi::MERGECOPY);
  form->ie.Canvas().Brush().SetColor(graphics::clRed);
  Tick();
  EXPECT_EQ(form->ie.Canvas().CopyMode(), gdi::SRCCOPY);
  EXPECT_EQ(form->ie.Canvas().Brush().Color(), graphics::clWhite);
  EXPECT_EQ(form->ie.Canvas().Brush().Style(), graphics::bsSolid);
  EXPECT_TRUE(SamePixels(object, ObjectPixels()));
  EXPECT_TRUE(SamePixels(DrawnOver(Plain(105, 49, kWhite), object), PixelsOf(form->v)));
}

// A display 0 pixels wide or high changes nothing of the object, its stamp or its previews.
TEST_F(ObjectTickTest, AZeroDisplaySizeLeavesObjectStampAndPreviewsAlone) {
  const gdi::Surface object = Pattern(16, 17, 5);
  for (const auto& [w1, h1] : {std::pair{0, 50}, std::pair{50, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(std::to_string(w1) + " x " + std::to_string(h1));
    BlankCard(60, 50);
    SetObject(object);
    form->eL.SetPosition(0);
    form->eT.SetPosition(0);
    SetDisplay(w1, h1);
    EXPECT_EQ(form->ie.Width(), 2 * w1);
    EXPECT_EQ(form->ie.Height(), 2 * h1);
    Tick();
    EXPECT_TRUE(SamePixels(object, ObjectPixels()));
    EXPECT_TRUE(SamePixels(DrawnOver(Plain(105, 49, kWhite), object), PixelsOf(form->v)));
    EXPECT_TRUE(SamePixels(object, PixelsOf(form->v2)));
    form->BitBtn2.Click();
    EXPECT_TRUE(SamePixels(DrawnOver(Plain(60, 50, kWhite), object), CardPixels()))
        << "Edit1 stamps the whole object";
  }
}

// What the user copied in another program stays on the clipboard however many ticks run; the
// previews fill from the tick's own copy of the object picture all the same.
TEST_F(ObjectTickTest, AnotherProgramsClipboardContentSurvivesTicks) {
  QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
  ClipboardChanges changes;
  const gdi::Surface object = Pattern(16, 17, 9);
  SetObject(object);
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied elsewhere"));
  EXPECT_EQ(changes.count, 0);
  EXPECT_FALSE(Clipboard().HoldsOwnContent());
  EXPECT_TRUE(SamePixels(DrawnOver(Plain(105, 49, kWhite), object), PixelsOf(form->v)));
  EXPECT_TRUE(SamePixels(object, PixelsOf(form->v2)));
}

// Once this program holds the clipboard (here by Copy), the next tick puts the object picture
// there, so Paste a tick later pastes the object; further ticks publish nothing new until the
// object picture changes.
TEST_F(ObjectTickTest, AfterCopyTheTickPublishesTheObjectOnceAndPastePastesIt) {
  SetCard(Pattern(60, 50, 1));
  const gdi::Surface object = Pattern(16, 17, 2);
  SetObject(object);
  QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
  ClipboardChanges changes;

  Choose(form->Copy1);
  EXPECT_EQ(changes.count, 1);
  Tick();
  EXPECT_EQ(changes.count, 2);
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_EQ(changes.count, 2) << "an unchanged object picture was published again";

  const gdi::Surface card = CardPixels();
  Choose(form->Paste1);
  EXPECT_TRUE(SamePixels(DrawnOver(card, object), CardPixels()));

  const gdi::Surface changed = Pattern(16, 17, 3);
  SetObject(changed);
  Tick();
  EXPECT_EQ(changes.count, 3);
  ASSERT_TRUE(Clipboard().GetBitmap().has_value());
  EXPECT_TRUE(SamePixels(changed, *Clipboard().GetBitmap()));

  // A stamp is this program's content too: the tick replaces it with the object picture.
  form->BitBtn3.Click();
  Tick();
  EXPECT_TRUE(SamePixels(changed, *Clipboard().GetBitmap()));
}

// An object picture that is not a bitmap has no canvas and cannot always go to the clipboard:
// the tick skips those steps instead of opening an error box every second.
TEST_F(ObjectTickTest, AMetafileObjectNeverOpensAnErrorBox) {
  auto metafile = std::make_unique<graphics::TMetafile>();
  {
    graphics::TMetafileCanvas recording(*metafile);
    recording.Rectangle(0, 0, 20, 20);
  }
  form->ie.Picture().SetGraphic(std::move(metafile));
  Choose(form->Copy1);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_TRUE(ErrorBoxes().empty());
  EXPECT_EQ(form->ie.Picture().Graphic()->Kind(), graphics::GraphicKind::kMetafile);
}

// The overview keeps pixels of its own: the card's next drawing copies nothing, an unchanged
// card makes no new overview, a changed one does.
TEST_F(ObjectTickTest, TheOverviewFollowsTheCardOnlyWhenItChanged) {
  SetCard(Quarters(242, 146));
  form->TakeSnapshot();
  // The first drawing after the snapshot gives the card pixels of its own.
  form->Image.Canvas().SetPixel(0, 0, graphics::clWhite);
  Tick();
  const graphics::TGraphic* overview = form->Image54.Picture().Graphic();
  EXPECT_FALSE(PixelsOf(form->Image54).SharesPixelsWith(CardPixels()));
  const gdi::Pixel* card_pixels = CardPixels().Row(0);
  form->Image.Canvas().SetPixel(0, 0, graphics::clBlack);
  EXPECT_EQ(CardPixels().Row(0), card_pixels) << "the card's pixels were copied on drawing";

  // The pixel at (0, 0) is not one the overview samples.
  Tick();
  EXPECT_NE(form->Image54.Picture().Graphic(), overview);
  overview = form->Image54.Picture().Graphic();
  Tick();
  Tick();
  EXPECT_EQ(form->Image54.Picture().Graphic(), overview);

  // A new card of the same size is a change, as Undo back to the snapshot is.
  SetCard(Plain(242, 146, kBlue));
  Tick();
  EXPECT_TRUE(SamePixels(Plain(121, 73, kBlue), PixelsOf(form->Image54)));
  Choose(form->Annul1);
  Tick();
  EXPECT_TRUE(SamePixels(Quarters(121, 73), PixelsOf(form->Image54)));

  MetafileCard();
  Tick();
  ASSERT_NE(form->Image54.Picture().Graphic(), nullptr);
  EXPECT_EQ(form->Image54.Picture().Graphic()->Kind(), graphics::GraphicKind::kMetafile);
  EXPECT_TRUE(ErrorBoxes().empty());
}

// Hand-checked: each overview pixel is the card pixel under the centre of its cell.
TEST(ScaledOverview, TakesTheCardPixelUnderEachCellsCentre) {
  gdi::Surface card(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) card.Set(x, y, gdi::Pixel(10 * y + x));
  }
  const gdi::Surface halved = ScaledOverview(card, 2, 1);
  EXPECT_EQ(halved.At(0, 0), 11u);
  EXPECT_EQ(halved.At(1, 0), 13u);

  const gdi::Surface doubled = ScaledOverview(card, 8, 4);
  const gdi::Pixel row0[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(doubled.At(x, 0), row0[x]);
    EXPECT_EQ(doubled.At(x, 1), row0[x]);
    EXPECT_EQ(doubled.At(x, 3), row0[x] + 10);
  }
  EXPECT_EQ(ScaledOverview(gdi::Surface(0, 0), 3, 2).At(2, 1), 0xFFFFFFu);
  EXPECT_TRUE(ScaledOverview(card, 0, 5).empty());
}

}  // namespace
}  // namespace pintora::testing

namespace pintora::testing {
namespace {

// A tick that finds everything as the last one left it does nothing and lets Timer3 rest; each
// change of something the tick reads makes the next tick do its work again, with the same
// result a tick always had.
TEST_F(ObjectTickTest, ATickWithNothingChangedRestsAndEachInputChangeBringsTheWorkBack) {
  SetCard(Quarters(242, 146));
  SetObject(Pattern(30, 20));
  Tick();
  struct Change {
    const char* name;
    std::function<void()> make;
    // What the tick's work shows afterwards.
    std::function<void()> check;
  };
  const std::vector<Change> changes = {
      {"a pixel of the object", [&] { form->ie.Canvas().SetPixel(3, 4, graphics::clBlack); },
       [&] { EXPECT_EQ(PixelsOf(form->v).At(3, 4), 0u); }},
      {"the object canvas's brush (Color-tr Cut's colour)",
       [&] { form->ie.Canvas().Brush().SetColor(graphics::clRed); },
       [&] { EXPECT_EQ(form->ie.Canvas().Brush().Color(), graphics::clWhite); }},
      {"the object canvas's copy mode", [&] { form->ie.Canvas().SetCopyMode(gdi::MERGECOPY); },
       [&] { EXPECT_EQ(form->ie.Canvas().CopyMode(), gdi::SRCCOPY); }},
      {"a new object picture", [&] { SetObject(Plain(12, 12, kRed)); },
       [&] { EXPECT_TRUE(SamePixels(Plain(12, 12, kRed), PixelsOf(form->ie))); }},
      {"the card", [&] { SetCard(Plain(242, 146, kBlue)); },
       [&] { EXPECT_TRUE(SamePixels(Plain(121, 73, kBlue), PixelsOf(form->Image54))); }},
      {"the clipboard, taken by this program's Copy", [&] { Choose(form->Copy1); },
       [&] {
         EXPECT_TRUE(Clipboard().HoldsOwnBitmapOf(ObjectPixels())) << "the object is not there";
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // Nothing changed since the last tick: no work, the timer rests, the previews stay.
    WakeRestingTimers();
    const graphics::TGraphic* preview = form->v2.Picture().Graphic();
    Tick();
    EXPECT_TRUE(form->Timer3.Resting());
    EXPECT_EQ(form->v2.Picture().Graphic(), preview) << "a tick with nothing changed worked";

    change.make();
    WakeRestingTimers();
    Tick();
    EXPECT_FALSE(form->Timer3.Resting());
    EXPECT_NE(form->v2.Picture().Graphic(), preview) << "the tick did not make the preview anew";
    change.check();
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

}  // namespace
}  // namespace pintora::testing
