// Whose content the clipboard holds: this program's own (what its last Assign put there) or
// another program's, and whether its own bitmap is a given picture. Under Qt's offscreen
// platform "another program" is played by putting data on QGuiApplication's clipboard directly.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "forms/application.h"
#include "forms/clipboard.h"
#include "graphics/bitmap.h"
#include "graphics/metafile.h"
#include "graphics/metafile_canvas.h"

namespace forms {
namespace {

class ClipboardOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    QGuiApplication::clipboard()->clear();
  }
  TClipboard& clipboard_ = Clipboard();
};

TEST_F(ClipboardOwnerTest, OwnContentIsWhatThisProgramPutThereLast) {
  EXPECT_FALSE(clipboard_.HoldsOwnContent());

  clipboard_.Assign(graphics::TBitmap(4, 3));
  EXPECT_TRUE(clipboard_.HoldsOwnContent());

  QGuiApplication::clipboard()->setText(QStringLiteral("text from elsewhere"));
  EXPECT_FALSE(clipboard_.HoldsOwnContent());

  graphics::TMetafile metafile;
  {
    graphics::TMetafileCanvas recording(metafile);
    recording.Rectangle(0, 0, 5, 5);
  }
  clipboard_.Assign(metafile);
  EXPECT_TRUE(clipboard_.HoldsOwnContent());

  // Another program's image is no content of ours, though it is a bitmap.
  QGuiApplication::clipboard()->setImage(QImage(4, 3, QImage::Format_RGB32));
  EXPECT_FALSE(clipboard_.HoldsOwnContent());
  EXPECT_TRUE(clipboard_.HasFormat(CF_BITMAP));
}

TEST_F(ClipboardOwnerTest, OwnBitmapOfIsTrueOnlyForTheSamePixelsUnchanged) {
  graphics::TBitmap picture(6, 5);
  clipboard_.Assign(picture);
  EXPECT_TRUE(clipboard_.HoldsOwnBitmapOf(picture.Surface()));

  const graphics::TBitmap copy = picture;
  EXPECT_TRUE(clipboard_.HoldsOwnBitmapOf(copy.Surface()));

  // A white bitmap of the same size holds the same colours, but is another picture.
  const graphics::TBitmap same_looking(6, 5);
  EXPECT_FALSE(clipboard_.HoldsOwnBitmapOf(same_looking.Surface()));

  picture.Canvas().SetPixel(2, 2, graphics::clRed);
  EXPECT_FALSE(clipboard_.HoldsOwnBitmapOf(picture.Surface()));
  EXPECT_TRUE(clipboard_.HoldsOwnBitmapOf(copy.Surface())) << "the clipboard's pixels changed";

  QGuiApplication::clipboard()->setText(QStringLiteral("text from elsewhere"));
  EXPECT_FALSE(clipboard_.HoldsOwnBitmapOf(copy.Surface()));
}

}  // namespace
}  // namespace forms
