// The object editor's commands: "Color-tr Cut" (cancelled, a chosen colour, the dialog's start
// colour with and without a tick between, a tick during the dialog, a metafile card), "Stretsh
// Image", "Copy Visuel", Open and Save as with their errors, OK and Cancel with the palette's
// thumbnail, and the panel's buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "forms/clipboard.h"
#include "gdi/constants.h"
#include "graphics/errors.h"
#include "graphics/metafile.h"
#include "graphics/metafile_canvas.h"
#include "object_fixture.h"

namespace pintora::testing {
namespace {

using namespace forms;

constexpr gdi::Pixel kRed = 0xFF0000;
constexpr gdi::Pixel kBlue = 0x0000FF;
constexpr gdi::Pixel kWhite = 0xFFFFFF;

// The top-left part of the pixels, each combined with the colour by AND (MERGECOPY with a solid
// brush of that colour).
gdi::Surface CornerThrough(const gdi::Surface& card, int width, int height, gdi::Pixel color) {
  gdi::Surface part(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) part.Set(x, y, card.At(x, y) & color);
  }
  return part;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

class ObjectCommandsTest : public ObjectEditorTest {
 protected:
  void SetUp() override {
    ObjectEditorTest::SetUp();
    SetCard(Pattern(80, 60, 11));
    SetObject(Plain(30, 20, kWhite));
  }
  // A bitmap file of these pixels, written by the picture classes.
  std::string BitmapFile(const std::string& name, const gdi::Surface& pixels) {
    graphics::TBitmap(pixels).SaveToFile(File(name).string());
    return File(name).string();
  }
};

TEST_F(ObjectCommandsTest, ColourCutCancelledCopiesTheCardsCornerUnchanged) {
  Tick();
  const gdi::Surface card = CardPixels();
  form->Annul1.SetEnabled(false);
  dialogs.AnswerCancel();
  form->Button9.Click();
  EXPECT_TRUE(SamePixels(CornerThrough(card, 30, 20, kWhite), ObjectPixels()));
  ASSERT_EQ(dialogs.ColorRequests().size(), 1u);
  EXPECT_EQ(dialogs.ColorRequests()[0].color, graphics::clWhite);
  EXPECT_EQ(form->ie.Canvas().CopyMode(), gdi::MERGECOPY);
  EXPECT_TRUE(SamePixels(card, CardPixels()));
  EXPECT_FALSE(form->Annul1.Enabled());
  EXPECT_TRUE(ErrorBoxes().empty());
}

// The chosen colour stays on the object canvas until the next tick: a second cut starts its
// dialog there and filters through it again, a cut after a tick starts at white.
TEST_F(ObjectCommandsTest, ColourCutFiltersThroughTheChosenColourUntilTheNextTick) {
  const gdi::Surface card = CardPixels();
  dialogs.AnswerColor(graphics::clRed);
  form->Button9.Click();
  EXPECT_TRUE(SamePixels(CornerThrough(card, 30, 20, kRed), ObjectPixels()));
  EXPECT_EQ(form->ie.Canvas().Brush().Color(), graphics::clRed);

  dialogs.AnswerCancel();
  form->Button9.Click();
  ASSERT_EQ(dialogs.ColorRequests().size(), 2u);
  EXPECT_EQ(dialogs.ColorRequests()[1].color, graphics::clRed);
  EXPECT_TRUE(SamePixels(CornerThrough(card, 30, 20, kRed), ObjectPixels()));

  Tick();
  dialogs.AnswerColor(0x00FF00);
  form->Button9.Click();
  ASSERT_EQ(dialogs.ColorRequests().size(), 3u);
  EXPECT_EQ(dialogs.ColorRequests()[2].color, graphics::clWhite);
  // Each cut filters the card itself, not what an earlier cut left.
  EXPECT_TRUE(SamePixels(CornerThrough(card, 30, 20, 0x00FF00), ObjectPixels()));
}

// A tick inside the colour dialog replaces the object picture and its canvas; the cut goes on
// with the new canvas and the card copied again, so the result is as without the tick.
TEST_F(ObjectCommandsTest, ATickDuringTheColourDialogDoesNotDisturbTheCut) {
  const gdi::Surface card = CardPixels();
  dialogs.AnswerColor(graphics::clRed, [this](TCustomColors&) { Tick(); });
  form->Button9.Click();
  EXPECT_TRUE(SamePixels(CornerThrough(card, 30, 20, kRed), ObjectPixels()));
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(ObjectCommandsTest, ColourCutOnAMetafileCardStopsAtItsFirstCopy) {
  MetafileCard();
  form->Button9.Click();
  EXPECT_EQ(ErrorBoxes(),
            std::vector<std::string>{std::string(graphics::texts::kCannotChangePicture) + "."});
  EXPECT_TRUE(Clipboard().GetMetafile().has_value());
  EXPECT_EQ(form->ie.Canvas().CopyMode(), gdi::MERGECOPY);
  EXPECT_TRUE(dialogs.ColorRequests().empty());
  EXPECT_TRUE(SamePixels(Plain(30, 20, kWhite), ObjectPixels()));
}

TEST_F(ObjectCommandsTest, StretchKeepsThePictureAndGivesItADefaultCanvas) {
  const gdi::Surface object = Pattern(30, 20, 4);
  SetObject(object);
  form->ie.Canvas().SetCopyMode(gdi::MERGECOPY);
  form->Button10.Click();
  EXPECT_TRUE(form->ie.Stretch());
  EXPECT_TRUE(SamePixels(object, ObjectPixels()));
  EXPECT_EQ(form->ie.Canvas().CopyMode(), gdi::SRCCOPY);
}

// "Copy Visuel" after opening a smaller picture: the "Old" preview, with the earlier picture's
// remains, becomes the object picture.
TEST_F(ObjectCommandsTest, CopyVisuelAfterASmallerPictureKeepsTheEarlierOnesRemains) {
  SetObject(Plain(60, 30, kRed));
  Tick();
  dialogs.AnswerFile(BitmapFile("small.bmp", Plain(20, 10, kBlue)));
  form->Button8.Click();
  Tick();
  form->Button12.Click();
  EXPECT_TRUE(form->ie.Stretch());
  const gdi::Surface expected =
      DrawnOver(DrawnOver(Plain(105, 49, kWhite), Plain(60, 30, kRed)), Plain(20, 10, kBlue));
  EXPECT_TRUE(SamePixels(expected, ObjectPixels()));
  EXPECT_TRUE(ErrorBoxes().empty());
}

// Open turns Stretch off, loads the bitmap, names it the current file and shows it in "New";
// the card's Save then asks for a name instead of writing the card over the object's file.
TEST_F(ObjectCommandsTest, OpenLoadsTheObjectAndTheCardsSaveDoesNotOverwriteIt) {
  const gdi::Surface object = Pattern(25, 15, 6);
  const std::string name = BitmapFile("object.bmp", object);
  form->ie.SetStretch(true);
  dialogs.AnswerFile(name);
  form->Button8.Click();
  EXPECT_FALSE(form->ie.Stretch());
  EXPECT_TRUE(SamePixels(object, ObjectPixels()));
  EXPECT_TRUE(SamePixels(object, PixelsOf(form->v2)));
  EXPECT_TRUE(form->v2.Stretch());
  EXPECT_EQ(form->DocumentPath, name);
  EXPECT_EQ(form->DocumentPathOwner, TForm1::TPathOwner::ObjectEditor);

  dialogs.AnswerCancel();
  Choose(form->Save1);
  EXPECT_EQ(dialogs.FileRequests().size(), 2u);
  EXPECT_TRUE(SamePixels(object, ReadBackBmp(name)));
}

TEST_F(ObjectCommandsTest, OpenCancelledStillRefreshesTheNewPreview) {
  const gdi::Surface object = Pattern(12, 9, 8);
  SetObject(object);
  form->DocumentPath = File("card.bmp").string();
  form->ie.SetStretch(true);
  dialogs.AnswerCancel();
  form->Button8.Click();
  EXPECT_FALSE(form->ie.Stretch());
  EXPECT_TRUE(SamePixels(object, PixelsOf(form->v2)));
  EXPECT_EQ(form->DocumentPath, File("card.bmp").string());
}

// Each failure shows one box; the object picture, the file name and "New" stay as they were.
// A metafile is refused like a damaged bitmap: as the object picture it would make every
// preview tick fail.
TEST_F(ObjectCommandsTest, OpenOfAFileItCannotUseReportsOnceAndKeepsTheObject) {
  WriteBytes(File("picture.xyz"), "BM");
  WriteBytes(File("damaged.bmp"), std::string("BM\x10\0\0\0\0\0\0\0\x7f\0\0\0", 14));
  graphics::TMetafile metafile;
  {
    graphics::TMetafileCanvas recording(metafile);
    recording.Rectangle(0, 0, 20, 20);
  }
  metafile.SaveToFile(File("drawing.wmf").string());
  struct Case {
    std::string file;
    std::string box;
  };
  const Case cases[] = {
      {File("missing.bmp").string(),
       graphics::FormatText(graphics::texts::kCannotOpenFile, {File("missing.bmp").string()})},
      {File("picture.xyz").string(),
       graphics::FormatText(graphics::texts::kUnknownExtension, {"xyz"})},
      {File("damaged.bmp").string(), std::string(graphics::texts::kInvalidBitmap)},
      {File("drawing.wmf").string(), std::string(graphics::texts::kInvalidBitmap)},
  };
  const gdi::Surface object = Pattern(30, 20, 12);
  SetObject(object);
  Tick();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    dialogs.Clear();
    form->DocumentPath = File("card.bmp").string();
    form->ie.SetStretch(true);
    const graphics::TGraphic* shown = form->v2.Picture().Graphic();
    dialogs.AnswerFile(c.file);
    form->Button8.Click();
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{c.box + "."});
    EXPECT_TRUE(SamePixels(object, ObjectPixels()));
    EXPECT_EQ(form->ie.Picture().Graphic()->Kind(), graphics::GraphicKind::kBitmap);
    EXPECT_FALSE(form->ie.Stretch());
    EXPECT_EQ(form->v2.Picture().Graphic(), shown);
    EXPECT_EQ(form->DocumentPath, File("card.bmp").string());
    Tick();
    EXPECT_EQ(ErrorBoxes().size(), 1u);
  }
}

// Save as writes under exactly the name given, extension or not, and replaces an existing file
// without a question.
TEST_F(ObjectCommandsTest, SaveAsWritesUnderTheNameGivenAndReplacesWithoutAQuestion) {
  const gdi::Surface object = Pattern(30, 20, 13);
  SetObject(object);
  WriteBytes(File("over.bmp"), "an older file");
  for (const char* name : {"object", "over.bmp"}) {
    SCOPED_TRACE(name);
    dialogs.AnswerFile(File(name).string());
    form->Button11.Click();
    EXPECT_TRUE(SamePixels(object, ReadBackBmp(File(name))));
    EXPECT_EQ(form->DocumentPath, File(name).string());
    EXPECT_EQ(form->DocumentPathOwner, TForm1::TPathOwner::ObjectEditor);
  }
  EXPECT_FALSE(std::filesystem::exists(File("object.bmp")));
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(ObjectCommandsTest, SaveAsCancelledOrToAPlaceThatCannotBeWritten) {
  form->DocumentPath = File("card.bmp").string();
  dialogs.AnswerCancel();
  form->Button11.Click();
  EXPECT_EQ(form->DocumentPath, File("card.bmp").string());
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  const std::string unwritable = File("no-folder/object.bmp").string();
  dialogs.AnswerFile(unwritable);
  form->Button11.Click();
  EXPECT_EQ(ErrorBoxes(),
            std::vector<std::string>{
                graphics::FormatText(graphics::texts::kCannotCreateFile, {unwritable}) + "."});
  EXPECT_EQ(form->DocumentPath, unwritable);
}

// Cancel keeps the edited object for "Edit1" but not for the thumbnail; OK hands it to both.
TEST_F(ObjectCommandsTest, EditOneStampsTheEditedObjectAfterCancelWhileTheThumbnailWaitsForOk) {
  const gdi::Surface thumbnail = PixelsOf(form->Image31);
  BlankCard(60, 50);
  form->Button6.Click();
  EXPECT_TRUE(form->e.Visible());
  const gdi::Surface edited = Pattern(16, 17, 14);
  SetObject(edited);
  form->BitBtn32.Click();
  EXPECT_FALSE(form->e.Visible());
  form->BitBtn2.Click();
  EXPECT_TRUE(SamePixels(DrawnOver(Plain(60, 50, kWhite), edited), CardPixels()));
  EXPECT_TRUE(SamePixels(thumbnail, PixelsOf(form->Image31)));

  form->Button6.Click();
  form->BitBtn33.Click();
  EXPECT_FALSE(form->e.Visible());
  EXPECT_TRUE(SamePixels(edited, PixelsOf(form->Image1)));
  EXPECT_TRUE(SamePixels(edited, PixelsOf(form->Image31)));
  EXPECT_TRUE(form->Image31.Stretch());
}

TEST_F(ObjectCommandsTest, OldAndNewSwitchThePreviewShown) {
  form->BitBtn34.Click();
  EXPECT_TRUE(form->v.Visible());
  EXPECT_FALSE(form->v2.Visible());
  form->BitBtn35.Click();
  EXPECT_TRUE(form->v2.Visible());
  EXPECT_FALSE(form->v.Visible());
}

}  // namespace
}  // namespace pintora::testing
