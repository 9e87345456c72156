// The printer's job and page, on a stand-in device that keeps what it was sent, and the error
// without a printer.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinterInfo>

#include "forms/application.h"
#include "forms/printer.h"
#include "graphics/bitmap.h"
#include "graphics/canvas.h"

namespace forms {
namespace {

// Keeps the page it was sent as a white sheet of the printable area's size.
class SheetDevice final : public PrintDevice {
 public:
  explicit SheetDevice(std::optional<PrinterPage> page) : page_(page) {}

  std::optional<PrinterPage> BeginJob(const std::string&) override {
    ++begun;
    if (page_) {
      sheet = QImage(page_->width, page_->height, QImage::Format_RGB32);
      sheet.fill(Qt::white);
    }
    return page_;
  }
  void DrawImage(const QImage& image, QPoint at) override {
    ++images;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        sheet.setPixel(at.x() + x, at.y() + y, image.pixel(x, y));
  }
  void EndJob() override { ++ended; }
  void AbortJob() override { ++aborted; }

  QImage sheet;
  int begun = 0;
  int images = 0;
  int ended = 0;
  int aborted = 0;

 private:
  std::optional<PrinterPage> page_;
};

constexpr PrinterPage kPage{300, 240, 600};

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { Application->Initialize(); }

  SheetDevice* MakePrinter(std::optional<PrinterPage> page) {
    auto device = std::make_unique<SheetDevice>(page);
    SheetDevice* raw = device.get();
    printer_ = std::make_unique<TPrinter>(std::move(device));
    return raw;
  }
  std::unique_ptr<TPrinter> printer_;
};

TEST_F(PrinterTest, WithoutAPrinterBeginDocFailsAndNothingBegins) {
  SheetDevice* device = MakePrinter(std::nullopt);
  try {
    printer_->BeginDoc();
    FAIL() << "a job began without a printer";
  } catch (const EPrinter& e) {
    EXPECT_EQ(e.Message(), "Kein Standarddrucker ausgewählt");
  }
  EXPECT_FALSE(printer_->Printing());
  EXPECT_THROW((void)printer_->Canvas(), EPrinter);
  EXPECT_THROW(printer_->EndDoc(), EPrinter);
  EXPECT_EQ(device->ended, 0);
}

TEST_F(PrinterTest, SystemPrinterMissingGivesTheSameError) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  TPrinter printer(MakeSystemPrintDevice());
  try {
    printer.BeginDoc();
    FAIL() << "a job began without a printer";
  } catch (const EPrinter& e) {
    EXPECT_EQ(e.Message(), "Kein Standarddrucker ausgewählt");
  }
  EXPECT_FALSE(printer.Printing());
}

TEST_F(PrinterTest, CardCopiedToThePageLandsPixelForPixelAtTheTopLeft) {
  SheetDevice* device = MakePrinter(kPage);
  // A 200 x 200 card, red with one blue pixel at its far corner.
  graphics::TBitmap card(200, 200);
  card.Canvas().Brush().SetColor(graphics::clRed);
  card.Canvas().FillRect({0, 0, 200, 200});
  card.Canvas().SetPixel(199, 199, graphics::clBlue);

  printer_->BeginDoc();
  EXPECT_TRUE(printer_->Printing());
  EXPECT_EQ(printer_->PageWidth(), 300);
  EXPECT_EQ(printer_->PageHeight(), 240);
  printer_->Canvas().CopyRect({0, 0, 200, 200}, card.Canvas(), {0, 0, 200, 200});
  printer_->EndDoc();

  EXPECT_FALSE(printer_->Printing());
  EXPECT_EQ(device->ended, 1);
  EXPECT_EQ(device->images, 1);
  const QImage& sheet = device->sheet;
  EXPECT_EQ(sheet.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(sheet.pixel(198, 199), 0xFFFF0000u);
  EXPECT_EQ(sheet.pixel(199, 199), 0xFF0000FFu);
  EXPECT_EQ(sheet.pixel(200, 0), 0xFFFFFFFFu);
  EXPECT_EQ(sheet.pixel(0, 200), 0xFFFFFFFFu);
  EXPECT_EQ(sheet.pixel(299, 239), 0xFFFFFFFFu);
}

TEST_F(PrinterTest, AbortSendsNothing) {
  SheetDevice* device = MakePrinter(kPage);
  printer_->BeginDoc();
  printer_->Canvas().SetPixel(5, 5, graphics::clBlack);
  printer_->Abort();
  EXPECT_FALSE(printer_->Printing());
  EXPECT_TRUE(printer_->Aborted());
  EXPECT_EQ(device->images, 0);
  EXPECT_EQ(device->ended, 0);
  EXPECT_EQ(device->aborted, 1);
}

TEST_F(PrinterTest, AJobLeftOpenByAFailureIsAbandonedByTheNextBeginDoc) {
  SheetDevice* device = MakePrinter(kPage);
  printer_->BeginDoc();
  printer_->Canvas().SetPixel(5, 5, graphics::clBlack);
  // The handler failed here, before EndDoc. The next print starts afresh on a white page.
  printer_->BeginDoc();
  EXPECT_EQ(device->aborted, 1);
  EXPECT_EQ(device->begun, 2);
  printer_->Canvas().SetPixel(7, 8, graphics::clBlack);
  printer_->EndDoc();
  EXPECT_EQ(device->sheet.pixel(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(device->sheet.pixel(7, 8), 0xFF000000u);
}

}  // namespace
}  // namespace forms
