// Large pictures through the clipboard: a card over the toolkit's default decoding limit (128 MiB)
// goes to another program and comes back, and a picture no bitmap can hold is refused with its
// own error before anything is decoded.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QTimer>

#include <chrono>
#include <future>

#include "forms/application.h"
#include "forms/clipboard.h"
#include "forms/clipboard_mime.h"
#include "forms/clipboard_offer.h"
#include "graphics/bitmap.h"
#include "graphics/errors.h"

namespace forms {
namespace {

// 6000 x 5800 pixels at four bytes: 132.7 MiB, over the toolkit's default limit.
constexpr int kLargeWidth = 6000;
constexpr int kLargeHeight = 5800;

// A pixel of the large card, different in every row and column that the checks look at.
[[nodiscard]] gdi::Pixel LargePixel(int x, int y) {
  return static_cast<gdi::Pixel>(((x * 7) & 0xFF) << 16 | ((y * 13) & 0xFF) << 8 |
                                 ((x + y) & 0xFF));
}

[[nodiscard]] gdi::Surface LargeCard() {
  gdi::Surface pixels(kLargeWidth, kLargeHeight);
  for (int y = 0; y < kLargeHeight; ++y) {
    gdi::Pixel* row = pixels.MutableRow(y);
    for (int x = 0; x < kLargeWidth; ++x) row[x] = LargePixel(x, y);
  }
  return pixels;
}

void ExpectLargeCard(const gdi::Surface& pixels) {
  ASSERT_EQ(pixels.width(), kLargeWidth);
  ASSERT_EQ(pixels.height(), kLargeHeight);
  for (int y = 0; y < kLargeHeight; ++y) {
    const gdi::Pixel* row = pixels.Row(y);
    for (int x = 0; x < kLargeWidth; ++x) {
      if ((row[x] & 0x00FFFFFF) != LargePixel(x, y)) {
        FAIL() << "first difference at " << x << "," << y;
      }
    }
  }
}

// Data put on the clipboard as another program's, in one type only.
void OfferAsAnotherProgram(const char* type, QByteArray bytes) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(type), bytes);
  QGuiApplication::clipboard()->setMimeData(data);
}

class LargeClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }
  TClipboard& clipboard_ = Clipboard();
};

// Our Copy read by another program as BMP and as PNG, then offered back by it in that type
// alone, and pasted.
TEST_F(LargeClipboardTest, CardOverTheToolkitsDefaultLimitGoesOutAndComesBackInEachType) {
  const gdi::Surface card = LargeCard();
  for (const char* type : {"image/bmp", "image/png"}) {
    SCOPED_TRACE(type);
    clipboard_.SetBitmap(card);
    const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(type);
    ASSERT_FALSE(bytes.isEmpty());
    OfferAsAnotherProgram(type, bytes);
    ASSERT_TRUE(clipboard_.HasFormat(CF_BITMAP));
    graphics::TBitmap pasted;
    clipboard_.AssignTo(pasted);
    ExpectLargeCard(pasted.Surface());
  }
}

// A bitmap file header that claims 20000 x 20000 pixels, with no pixels behind it.
[[nodiscard]] QByteArray HugeBmpHeader() {
  QByteArray file(54, '\0');
  const auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, 20000);
  put32(22, 20000);
  file[26] = 1;
  file[28] = 24;
  return file;
}

TEST_F(LargeClipboardTest, PictureLargerThanAnyBitmapIsRefusedWithItsSize) {
  const std::pair<const char*, QByteArray> offers[] = {
      {"image/bmp", HugeBmpHeader()},
      // The toolkit reads the size from the header; the pixels are never decoded.
      {"image/x-portable-pixmap", QByteArray("P6\n20000 20000\n255\n")},
  };
  for (const auto& [type, bytes] : offers) {
    SCOPED_TRACE(type);
    OfferAsAnotherProgram(type, bytes);
    EXPECT_TRUE(clipboard_.HasFormat(CF_BITMAP));
    EXPECT_FALSE(clipboard_.GetBitmap().has_value());
    graphics::TBitmap target;
    try {
      clipboard_.AssignTo(target);
      FAIL() << "a picture of 400 million pixels was accepted";
    } catch (const graphics::EClipboardTooLarge& e) {
      EXPECT_EQ(e.Message(), "Das Bild in der Zwischenablage ist zu groß (20000 x 20000 Pixel)");
    }
  }
}

TEST_F(LargeClipboardTest, DamagedPictureIsNoBitmapButNotTooLarge) {
  QByteArray truncated = HugeBmpHeader();
  truncated[18] = 2;  // 2 x 20000 pixels, which the file does not hold
  truncated[19] = truncated[20] = 0;
  OfferAsAnotherProgram("image/bmp", truncated);
  graphics::TBitmap target;
  try {
    clipboard_.AssignTo(target);
    FAIL() << "a truncated bitmap was accepted";
  } catch (const graphics::EClipboardTooLarge&) {
    FAIL() << "a truncated bitmap was reported as too large";
  } catch (const graphics::EClipboardException& e) {
    EXPECT_EQ(e.Message(), "Die Zwischenablage enthält kein Bitmap");
  }
}

// While a worker encodes, the thread that waits for it keeps running the event loop: here a
// timer of the program fires meanwhile and puts another picture on the clipboard, as the object
// editor's tick does. The waiting program still gets the first picture, the program reads the
// new one at once, and the system clipboard takes it once the request is answered.
class OfferWaitTest : public LargeClipboardTest {
 protected:
  void TearDown() override {
    SetWorkerGateForTest(nullptr);
    LargeClipboardTest::TearDown();
  }
};

[[nodiscard]] gdi::Surface Filled(int width, int height, gdi::Pixel colour) {
  return gdi::Surface(width, height, colour);
}

TEST_F(OfferWaitTest, EventLoopRunsWhileTheWorkerEncodesAndAChangeMadeThenWaitsForTheAnswer) {
  // The worker waits until the loop has run the program's timer (or gives up after a while, and
  // the checks below fail).
  std::promise<void> timer_ran;
  std::shared_future<void> opened = timer_ran.get_future().share();
  SetWorkerGateForTest([opened] { (void)opened.wait_for(std::chrono::seconds(20)); });

  QClipboard* system = QGuiApplication::clipboard();
  system->setMimeData(
      new BitmapMimeData(Filled(30, 20, 0x00FF0000), OfferThreading::kAlwaysWorker));
  bool served_meanwhile = false;
  QTimer::singleShot(0, [&] {
    served_meanwhile = OfferBeingServed();
    clipboard_.SetBitmap(Filled(5, 4, 0x000000FF));
    // Held back from the system clipboard, but what the program itself reads.
    const std::optional<gdi::Surface> now = clipboard_.GetBitmap();
    EXPECT_TRUE(now && now->width() == 5 && now->At(0, 0) == 0x000000FF);
    timer_ran.set_value();
  });

  const QByteArray bmp = system->mimeData()->data(QStringLiteral("image/bmp"));
  EXPECT_TRUE(served_meanwhile);
  const QImage first = QImage::fromData(bmp);
  ASSERT_EQ(first.size(), QSize(30, 20));
  EXPECT_EQ(first.pixel(29, 19), 0xFFFF0000u);
  // Until the answer is sent, the system clipboard keeps the data it is sent from; then the
  // held-back picture goes there.
  EXPECT_EQ(dynamic_cast<const BitmapMimeData*>(system->mimeData())->pixels().width(), 30);
  QCoreApplication::processEvents();
  const auto* now = dynamic_cast<const BitmapMimeData*>(system->mimeData());
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->pixels().width(), 5);
  EXPECT_FALSE(OfferBeingServed());
}

// Another program takes the clipboard over while our answer is being made: the toolkit deletes
// our data then, and the answer must still come out whole without touching it.
TEST_F(OfferWaitTest, ClipboardTakenOverDuringTheWaitStillGetsItsAnswer) {
  std::promise<void> taken_over;
  std::shared_future<void> opened = taken_over.get_future().share();
  SetWorkerGateForTest([opened] { (void)opened.wait_for(std::chrono::seconds(20)); });

  QClipboard* system = QGuiApplication::clipboard();
  system->setMimeData(new BitmapMimeData(Filled(8, 6, 0x00336699), OfferThreading::kAlwaysWorker));
  QTimer::singleShot(0, [&] {
    system->setText(QStringLiteral("another program"));
    taken_over.set_value();
  });
  const QByteArray png = system->mimeData()->data(QStringLiteral("image/png"));
  const QImage image = QImage::fromData(png, "PNG");
  ASSERT_EQ(image.size(), QSize(8, 6));
  EXPECT_EQ(image.pixel(7, 5), 0xFF336699u);
  EXPECT_EQ(system->text(), QStringLiteral("another program"));
}

// On the worker and on the caller's thread alike, every type comes out as the same picture.
TEST_F(OfferWaitTest, EachTypeFromTheWorkerIsThePicture) {
  gdi::Surface pixels(70, 90);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 70; ++x) pixels.Set(x, y, LargePixel(x * 37, y * 11));
  for (const OfferThreading threading :
       {OfferThreading::kAlwaysWorker, OfferThreading::kNeverWorker}) {
    BitmapMimeData data(pixels, threading);
    const auto expect_picture = [&](const QImage& image) {
      ASSERT_EQ(image.size(), QSize(70, 90));
      for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 70; ++x)
          ASSERT_EQ(image.pixel(x, y), 0xFF000000u | pixels.At(x, y)) << x << "," << y;
    };
    expect_picture(qvariant_cast<QImage>(data.imageData()));
    for (const char* type : {"image/png", "image/bmp", "image/x-portable-pixmap"}) {
      SCOPED_TRACE(type);
      expect_picture(QImage::fromData(data.data(QString::fromLatin1(type))));
    }
    // Asked for as bytes, the image type is served as PNG.
    expect_picture(QImage::fromData(data.data(QStringLiteral("application/x-qt-image")), "PNG"));
    EXPECT_TRUE(data.data(QStringLiteral("image/x-no-such-type")).isEmpty());
  }
}

}  // namespace
}  // namespace forms
