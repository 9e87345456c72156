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

#include "forms/application.h"
#include "forms/clipboard.h"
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

}  // namespace
}  // namespace forms
