// A bitmap put on the clipboard with its pixels made on the first read: listing the types and
// asking whether the clipboard is ours make nothing; the first read by us or by another program
// makes the pixels once; a picture replaced before anyone read it is never made and lets go of
// what it kept; a making that runs out of memory is no picture, and the next read tries again.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <memory>
#include <new>

#include "forms/application.h"
#include "forms/clipboard.h"

namespace forms {
namespace {

constexpr int kWidth = 37;
constexpr int kHeight = 23;

[[nodiscard]] gdi::Pixel PixelAt(int x, int y) {
  return gdi::Pixel((x * 7) << 16 | (y * 11) << 8 | 0x5A);
}

[[nodiscard]] gdi::Surface Picture() {
  gdi::Surface pixels(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels.Set(x, y, PixelAt(x, y));
  }
  return pixels;
}

class DeferredClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }

  // A deferred picture whose making is counted, and fails while `fail` is set.
  void PutDeferred() {
    clipboard_.SetBitmapBuiltOnRead({kWidth, kHeight, [this, kept = kept_] {
                                       ++made_;
                                       if (fail_) throw std::bad_alloc();
                                       return Picture();
                                     }});
  }

  TClipboard& clipboard_ = Clipboard();
  int made_ = 0;
  bool fail_ = false;
  // Something the making keeps alive, as the effects keep the restore point.
  std::shared_ptr<int> kept_ = std::make_shared<int>(1);
};

TEST_F(DeferredClipboardTest, MadeOnceAtTheFirstReadAndNotByQuestions) {
  PutDeferred();
  EXPECT_TRUE(clipboard_.HasFormat(CF_BITMAP));
  EXPECT_TRUE(clipboard_.HoldsOwnContent());
  EXPECT_FALSE(clipboard_.HoldsOwnBitmapOf(Picture()));
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->formats().contains("image/png"));
  EXPECT_EQ(made_, 0);

  const std::optional<gdi::Surface> read = clipboard_.GetBitmap();
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->width(), kWidth);
  ASSERT_EQ(read->height(), kHeight);
  EXPECT_EQ(read->At(5, 7), PixelAt(5, 7));
  EXPECT_EQ(made_, 1);
  EXPECT_TRUE(clipboard_.HoldsOwnBitmapOf(*read));
  // Made, it no longer keeps what it was made from.
  EXPECT_EQ(kept_.use_count(), 1);
  (void)clipboard_.GetBitmap();
  EXPECT_EQ(made_, 1);
}

TEST_F(DeferredClipboardTest, AnotherProgramsReadMakesItOnce) {
  PutDeferred();
  for (const char* type : {"image/png", "image/bmp"}) {
    SCOPED_TRACE(type);
    const QByteArray file = QGuiApplication::clipboard()->mimeData()->data(type);
    QImage image;
    ASSERT_TRUE(image.loadFromData(file));
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(image.pixel(5, 7) & 0xFFFFFFu, PixelAt(5, 7));
  }
  EXPECT_EQ(made_, 1);
}

TEST_F(DeferredClipboardTest, ReplacedBeforeAnyReadItIsNeverMade) {
  PutDeferred();
  EXPECT_EQ(kept_.use_count(), 2);
  clipboard_.SetBitmap(gdi::Surface(4, 3, 0x123456));
  EXPECT_EQ(kept_.use_count(), 1);
  const std::optional<gdi::Surface> read = clipboard_.GetBitmap();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width(), 4);
  EXPECT_EQ(made_, 0);
}

TEST_F(DeferredClipboardTest, WithoutMemoryToMakeItThereIsNoPictureUntilTheNextRead) {
  fail_ = true;
  PutDeferred();
  EXPECT_FALSE(clipboard_.GetBitmap().has_value());
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->data("image/png").isEmpty());
  EXPECT_EQ(made_, 2);
  fail_ = false;
  const std::optional<gdi::Surface> read = clipboard_.GetBitmap();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->At(36, 22), PixelAt(36, 22));
  EXPECT_EQ(made_, 3);
}

}  // namespace
}  // namespace forms
