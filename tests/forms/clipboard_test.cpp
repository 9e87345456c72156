// The clipboard with pictures. Under Qt's offscreen platform the system clipboard lives inside
// this process only, so "another program" is played by putting data on QGuiApplication's
// clipboard directly, as a foreign program's data would arrive.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "forms/application.h"
#include "forms/clipboard.h"
#include "graphics/bitmap.h"
#include "graphics/errors.h"
#include "graphics/metafile.h"
#include "graphics/metafile_canvas.h"
#include "graphics/picture.h"

namespace forms {
namespace {

// A graphic of a given kind that is not a bitmap: the icon and metafile cases.
class FakeGraphic final : public graphics::TGraphic {
 public:
  FakeGraphic(graphics::GraphicKind kind, std::vector<std::uint8_t> bytes)
      : kind_(kind), bytes_(std::move(bytes)) {}
  graphics::GraphicKind Kind() const override { return kind_; }
  std::int32_t Width() const override { return 8; }
  std::int32_t Height() const override { return 8; }
  void Draw(graphics::TCanvas&, const gdi::Rect&) const override {}
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<FakeGraphic>(*this); }
  void Assign(const TGraphic&) override {}
  void LoadFromStream(std::span<const std::uint8_t>) override {}
  void SaveToStream(std::vector<std::uint8_t>& out) const override { out = bytes_; }

 private:
  graphics::GraphicKind kind_;
  std::vector<std::uint8_t> bytes_;
};

// Three columns and two rows of distinct colours, as surface pixels 0x00RRGGBB.
constexpr gdi::Pixel kPixels[2][3] = {{0x00FF0000, 0x0000FF00, 0x000000FF},
                                      {0x00123456, 0x00FFFFFF, 0x00000000}};

[[nodiscard]] graphics::TBitmap SmallBitmap() {
  gdi::Surface pixels(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) pixels.Set(x, y, kPixels[y][x]);
  return graphics::TBitmap(std::move(pixels));
}

void ExpectSmallBitmap(const gdi::Surface& pixels) {
  ASSERT_EQ(pixels.width(), 3);
  ASSERT_EQ(pixels.height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(pixels.At(x, y) & 0x00FFFFFF, kPixels[y][x]) << "pixel " << x << "," << y;
}

void ExpectSmallImage(const QImage& image) {
  ASSERT_EQ(image.width(), 3);
  ASSERT_EQ(image.height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(image.pixel(x, y), 0xFF000000u | kPixels[y][x]) << "pixel " << x << "," << y;
}

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    system_ = QGuiApplication::clipboard();
    system_->clear();
  }
  QClipboard* system_ = nullptr;
  TClipboard& clipboard_ = Clipboard();
};

TEST_F(ClipboardTest, BitmapComesBackAsTheSamePixelsAndStaysIndependent) {
  graphics::TBitmap original = SmallBitmap();
  clipboard_.Assign(original);
  // Drawing on the original afterwards must not reach the clipboard's copy.
  original.Canvas().SetPixel(0, 0, graphics::clWhite);

  EXPECT_TRUE(clipboard_.HasFormat(CF_BITMAP));
  EXPECT_FALSE(clipboard_.HasFormat(CF_METAFILEPICT));
  EXPECT_FALSE(clipboard_.HasFormat(CF_PALETTE));
  graphics::TBitmap back;
  clipboard_.AssignTo(back);
  ExpectSmallBitmap(back.Surface());
}

TEST_F(ClipboardTest, BitmapIsOfferedToOtherProgramsAsPngBmpAndQtImage) {
  graphics::TPicture picture;
  const graphics::TBitmap bitmap = SmallBitmap();
  picture.AssignGraphic(&bitmap);
  clipboard_.Assign(picture);

  const QMimeData* data = system_->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasImage());
  ExpectSmallImage(qvariant_cast<QImage>(data->imageData()));
  for (const char* type : {"image/png", "image/bmp"}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(type)));
    ExpectSmallImage(QImage::fromData(data->data(QString::fromLatin1(type))));
  }
}

// The BMP another program reads is the whole file, every byte of it written: headers, the rows
// bottom-up and their padding (the array it is written into is never cleared first). Once for
// the small picture, once for a picture large enough to be written on several threads.
TEST_F(ClipboardTest, BmpOfferedIsTheWholeFileByteForByte) {
  const auto header = [](std::int32_t width, std::int32_t height, std::uint32_t image) {
    QByteArray h("BM");
    const auto put = [&h](std::uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) h.append(char(v >> (8 * i)));
    };
    put(54 + image, 4), put(0, 4), put(54, 4), put(40, 4), put(std::uint32_t(width), 4);
    put(std::uint32_t(height), 4), put(1, 2), put(24, 2), put(0, 4), put(image, 4);
    put(3780, 4), put(3780, 4), put(0, 4), put(0, 4);
    return h;
  };
  struct Case {
    const char* what;
    graphics::TBitmap bitmap;
    QByteArray file;
  };
  std::vector<Case> cases;
  // Rows of 9 bytes padded to 12, the bottom row first.
  cases.push_back({"3 x 2", SmallBitmap(),
                   header(3, 2, 24) + QByteArray::fromHex("563412ffffff000000000000"
                                                          "0000ff00ff00ff0000000000")});
  constexpr std::int32_t kWidth = 2001, kHeight = 1500;
  gdi::Surface large(kWidth, kHeight);
  QByteArray rows;
  for (std::int32_t y = 0; y < kHeight; ++y) {
    const gdi::Pixel colour = y == 0 ? 0x00112233 : 0x00ABCDEF;
    for (std::int32_t x = 0; x < kWidth; ++x) large.Set(x, y, colour);
  }
  // 6003 bytes a row and one of padding; the top row (the last in the file) differs.
  for (std::int32_t y = kHeight - 1; y >= 0; --y) {
    const QByteArray pixel = QByteArray::fromHex(y == 0 ? "332211" : "efcdab");
    rows += pixel.repeated(kWidth) + QByteArray(1, '\0');
  }
  cases.push_back({"2001 x 1500", graphics::TBitmap(std::move(large)),
                   header(kWidth, kHeight, std::uint32_t(rows.size())) + rows});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clipboard_.Assign(c.bitmap);
    const QMimeData* data = system_->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray served = data->data(QStringLiteral("image/bmp"));
    ASSERT_EQ(served.size(), c.file.size());
    EXPECT_TRUE(served == c.file);
  }
}

TEST_F(ClipboardTest, ImageCopiedByAnotherProgramIsABitmap) {
  QImage foreign(3, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) foreign.setPixel(x, y, 0xFF000000u | kPixels[y][x]);

  // Once as an image object, once only as PNG bytes, as programs offer them.
  system_->setImage(foreign);
  EXPECT_TRUE(clipboard_.HasFormat(CF_BITMAP));
  graphics::TBitmap from_image;
  clipboard_.AssignTo(from_image);
  ExpectSmallBitmap(from_image.Surface());

  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(foreign.save(&buffer, "PNG"));
  auto* data = new QMimeData;
  data->setData(QStringLiteral("image/png"), png);
  system_->setMimeData(data);
  EXPECT_TRUE(clipboard_.HasFormat(CF_BITMAP));
  graphics::TBitmap from_png;
  clipboard_.AssignTo(from_png);
  ExpectSmallBitmap(from_png.Surface());
}

TEST_F(ClipboardTest, IconIsRefusedAndTheClipboardKeepsWhatItHeld) {
  clipboard_.Assign(SmallBitmap());
  const FakeGraphic icon(graphics::GraphicKind::kIcon, {});
  try {
    clipboard_.Assign(icon);
    FAIL() << "an icon was accepted";
  } catch (const graphics::EClipboardException& e) {
    EXPECT_EQ(e.Message(), "Zwischenablage unterstützt keine Symbole");
  }
  graphics::TBitmap back;
  clipboard_.AssignTo(back);
  ExpectSmallBitmap(back.Surface());
}

TEST_F(ClipboardTest, MetafileIsOfferedAsAMetafileAndNotAsABitmap) {
  const std::vector<std::uint8_t> wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x01, 0x02};
  clipboard_.Assign(SmallBitmap());
  clipboard_.Assign(FakeGraphic(graphics::GraphicKind::kMetafile, wmf));

  EXPECT_FALSE(clipboard_.HasFormat(CF_BITMAP));
  EXPECT_TRUE(clipboard_.HasFormat(CF_METAFILEPICT));
  EXPECT_FALSE(clipboard_.GetBitmap().has_value());
  graphics::TBitmap target;
  EXPECT_THROW(clipboard_.AssignTo(target), graphics::EClipboardException);
  EXPECT_EQ(clipboard_.GetMetafile(), wmf);
  const QMimeData* data = system_->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->hasImage());
  for (const char* type : {kWmfMimeType, kOwnWmfMimeType}) {
    const QByteArray bytes = data->data(QString::fromLatin1(type));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), wmf) << type;
  }
}

TEST_F(ClipboardTest, RecordedMetafileGoesThereAsItsWmfFile) {
  graphics::TMetafile metafile;
  metafile.SetWidth(20);
  metafile.SetHeight(20);
  {
    graphics::TMetafileCanvas recording(metafile);
    recording.Brush().SetColor(graphics::clRed);
    recording.Rectangle(0, 0, 10, 10);
  }
  graphics::TPicture picture;
  picture.AssignGraphic(&metafile);
  clipboard_.Assign(picture);
  EXPECT_FALSE(clipboard_.HasFormat(CF_BITMAP));
  const std::optional<std::vector<std::uint8_t>> bytes = clipboard_.GetMetafile();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, metafile.WmfBytes());
  // The bytes are a metafile that reads back.
  graphics::TMetafile back;
  back.LoadFromStream(*bytes);
  EXPECT_EQ(back.Width(), 20);
}

TEST_F(ClipboardTest, TextOrNothingIsNoBitmap) {
  EXPECT_FALSE(clipboard_.HasFormat(CF_BITMAP));
  system_->setText(QStringLiteral("Vellmoor"));
  EXPECT_FALSE(clipboard_.HasFormat(CF_BITMAP));
  EXPECT_TRUE(clipboard_.HasFormat(CF_TEXT));
  graphics::TBitmap target = SmallBitmap();
  EXPECT_THROW(clipboard_.AssignTo(target), graphics::EClipboardException);
  ExpectSmallBitmap(target.Surface());
  // An empty picture empties the clipboard.
  clipboard_.Assign(graphics::TPicture());
  EXPECT_FALSE(clipboard_.HasFormat(CF_TEXT));
}

}  // namespace
}  // namespace forms
