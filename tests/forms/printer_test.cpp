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
  // Without a page, BeginJob reports that there is no printer.
  explicit SheetDevice(std::optional<PrinterPage> page) : page_(page) {}

  // Counts the attempt even when there is no page. A successful start replaces the sheet with a
  // white one, so nothing from an earlier job stays on it.
  std::optional<PrinterPage> BeginJob(const std::string&) override {
    ++begun;
    if (page_) {
      sheet = QImage(page_->width, page_->height, QImage::Format_RGB32);
      sheet.fill(Qt::white);
    }
    return page_;
  }
  // Copies one image pixel to one sheet pixel, unscaled, with the image's top left at the given
  // point. Nothing is clipped here, so the image has to lie within the sheet.
  void DrawImage(const QImage& image, QPoint at) override {
    ++images;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        sheet.setPixel(at.x() + x, at.y() + y, image.pixel(x, y));
  }
  void EndJob() override { ++ended; }
  void AbortJob() override { ++aborted; }

  // Stays a null image until a job has begun with a page.
  QImage sheet;
  int begun = 0;
  int images = 0;
  int ended = 0;
  int aborted = 0;

 private:
  std::optional<PrinterPage> page_;
};

// Larger than the 200 by 200 card in both directions, which leaves white paper to check to its
// right and below it.
constexpr PrinterPage kPage{300, 240, 600};

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { Application->Initialize(); }

  // The printer owns the device and the returned pointer only observes it. It is valid until
  // printer_ is replaced, so a second call in a test ends the first pointer's use.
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
    // FAIL returns from the test, so the checks after the catch run only once the expected error
    // has been seen.
    FAIL() << "a job began without a printer";
  } catch (const EPrinter& e) {
    EXPECT_EQ(e.Message(), "Kein Standarddrucker ausgewählt");
  }
  // The failed start must leave no half-open job: the canvas and EndDoc throw as well, and the
  // device is never told to end.
  EXPECT_FALSE(printer_->Printing());
  EXPECT_THROW((void)printer_->Canvas(), EPrinter);
  EXPECT_THROW(printer_->EndDoc(), EPrinter);
  EXPECT_EQ(device->ended, 0);
}

TEST_F(PrinterTest, SystemPrinterMissingGivesTheSameError) {
  // With a default printer present, BeginDoc would start a real job.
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
  // The far corner shows scaling or a shift by one: the card covers 0 to 199, so the blue pixel
  // must land at (199, 199) with red still at (198, 199).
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
  // QImage gives pixels as 0xAARRGGBB, so red is 0xFFFF0000 and blue 0xFF0000FF.
  EXPECT_EQ(sheet.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(sheet.pixel(198, 199), 0xFFFF0000u);
  EXPECT_EQ(sheet.pixel(199, 199), 0xFF0000FFu);
  // Column 200 and row 200 are the first ones past the card and must still be white paper.
  EXPECT_EQ(sheet.pixel(200, 0), 0xFFFFFFFFu);
  EXPECT_EQ(sheet.pixel(0, 200), 0xFFFFFFFFu);
  EXPECT_EQ(sheet.pixel(299, 239), 0xFFFFFFFFu);
}

TEST_F(PrinterTest, AbortSendsNothing) {
  SheetDevice* device = MakePrinter(kPage);
  printer_->BeginDoc();
  // Something is drawn first, because a blank page sends no image anyway and would prove nothing
  // about Abort.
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
  // The second BeginDoc aborts the open job before starting its own, hence one abort and two
  // begins.
  EXPECT_EQ(device->aborted, 1);
  EXPECT_EQ(device->begun, 2);
  printer_->Canvas().SetPixel(7, 8, graphics::clBlack);
  printer_->EndDoc();
  // The sheet is fresh for each job, so black at (5, 5) could only come from drawing that the
  // printer carried over from the abandoned job.
  EXPECT_EQ(device->sheet.pixel(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(device->sheet.pixel(7, 8), 0xFF000000u);
}

// Keeps the images it was sent without making a sheet, so that a page at printer resolution
// costs the test nothing.
class RecordingDevice final : public PrintDevice {
 public:
  explicit RecordingDevice(PrinterPage page) : page_(page) {}
  std::optional<PrinterPage> BeginJob(const std::string&) override { return page_; }
  // Keeps the image together with its place on the page, so a test can check both how much was
  // sent and where it belongs.
  void DrawImage(const QImage& image, QPoint at) override { sent.push_back({image, at}); }
  void EndJob() override { ++ended; }
  void AbortJob() override {}

  std::vector<std::pair<QImage, QPoint>> sent;
  int ended = 0;

 private:
  PrinterPage page_;
};

// A4 at 1200 dpi: a page bitmap of this area would take 530 MiB.
constexpr PrinterPage kA4At1200Dpi{9921, 14031, 1200};

// Takes over the fixture's set-up and printer_, and differs in the device it puts behind the
// printer.
class PrinterPageTest : public PrinterTest {
 protected:
  // As with MakePrinter, the printer owns the device, and the pointer is good while printer_ holds
  // that printer.
  RecordingDevice* MakeRecordingPrinter(PrinterPage page) {
    auto device = std::make_unique<RecordingDevice>(page);
    RecordingDevice* raw = device.get();
    printer_ = std::make_unique<TPrinter>(std::move(device));
    return raw;
  }
};

TEST_F(PrinterPageTest, OnlyTheCardIsSentAtTheTopLeftOfALargePage) {
  RecordingDevice* device = MakeRecordingPrinter(kA4At1200Dpi);
  graphics::TBitmap card(200, 150);
  card.Canvas().Brush().SetColor(graphics::clRed);
  card.Canvas().FillRect({0, 0, 200, 150});
  // Different colours in two bottom corners tell a mirrored or flipped image from a correct one.
  card.Canvas().SetPixel(199, 149, graphics::clBlue);
  card.Canvas().SetPixel(0, 149, graphics::clLime);

  printer_->BeginDoc();
  EXPECT_EQ(printer_->PageWidth(), 9921);
  EXPECT_EQ(printer_->PageHeight(), 14031);
  printer_->Canvas().CopyRect({0, 0, 200, 150}, card.Canvas(), {0, 0, 200, 150});
  printer_->EndDoc();

  ASSERT_EQ(device->sent.size(), 1u);
  const auto& [image, at] = device->sent[0];
  EXPECT_EQ(at, QPoint(0, 0));
  // The image has the card's size, not the page's 9921 by 14031.
  EXPECT_EQ(image.size(), QSize(200, 150));
  EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(199, 149), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(0, 149), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(198, 148), 0xFFFF0000u);
  EXPECT_EQ(device->ended, 1);
}

TEST_F(PrinterPageTest, DrawingFurtherOutGrowsThePageAndKeepsWhatWasDrawn) {
  RecordingDevice* device = MakeRecordingPrinter(kA4At1200Dpi);
  graphics::TBitmap card(20, 10);
  card.Canvas().Brush().SetColor(graphics::clBlue);
  card.Canvas().FillRect({0, 0, 20, 10});

  printer_->BeginDoc();
  // This reference is used across the growth below, so the canvas object has to stay the same one
  // while its page gets larger.
  graphics::TCanvas& page = printer_->Canvas();
  page.CopyRect({0, 0, 20, 10}, card.Canvas(), {0, 0, 20, 10});
  page.Pen().SetColor(graphics::clRed);
  // Row 30 lies below the ten rows copied so far, but moving the pen draws nothing yet.
  page.MoveTo(5, 30);
  // Paper not drawn on reads white inside the page and invalid beyond it.
  EXPECT_EQ(page.Pixel(100, 100), graphics::clWhite);
  // Columns run from 0 to 9920, so 9921 is the first one off the page.
  EXPECT_EQ(page.Pixel(9921, 0), static_cast<graphics::TColor>(gdi::CLR_INVALID));
  // The line needs more page: the pen and the position set before the growth still hold.
  page.LineTo(40, 30);
  // Column 50 is the furthest right that is drawn, and row 30 of the line the furthest down, so
  // the image needs at least 51 by 31 pixels.
  page.SetPixel(50, 5, graphics::clLime);
  printer_->EndDoc();

  ASSERT_EQ(device->sent.size(), 1u);
  const auto& [image, at] = device->sent[0];
  EXPECT_EQ(at, QPoint(0, 0));
  EXPECT_GE(image.width(), 51);
  EXPECT_GE(image.height(), 31);
  // Bounded by what drawing reached, with the pen's margin at most.
  EXPECT_LE(image.width(), 51 + 4);
  EXPECT_LE(image.height(), 31 + 4);
  EXPECT_EQ(image.pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(19, 9), 0xFF0000FFu);
  // Column 20 is the first past the card: paper gained by growing must be white.
  EXPECT_EQ(image.pixel(20, 9), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(5, 30), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(39, 30), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(40, 30), 0xFFFFFFFFu);  // the end point is not drawn
  EXPECT_EQ(image.pixel(50, 5), 0xFF00FF00u);
}

TEST_F(PrinterPageTest, DrawingBeyondThePageIsCutAtItsEdgeAndABlankPageSendsNoImage) {
  RecordingDevice* device = MakeRecordingPrinter(kPage);
  printer_->BeginDoc();
  (void)printer_->Canvas();
  // Asking for the canvas without drawing leaves the page blank, yet the job still ends normally
  // on the device.
  printer_->EndDoc();
  EXPECT_TRUE(device->sent.empty());
  EXPECT_EQ(device->ended, 1);

  printer_->BeginDoc();
  printer_->Canvas().Brush().SetColor(graphics::clBlack);
  // The page is 300 by 240, so of this rectangle only 50 by 40 pixels remain, from (250, 200) to
  // the page's corner.
  printer_->Canvas().FillRect({250, 200, 100000, 100000});
  printer_->EndDoc();
  // The blank job before sent nothing, so the one image belongs to this job.
  ASSERT_EQ(device->sent.size(), 1u);
  const auto& [image, at] = device->sent[0];
  // The image starts where the drawing starts, not at the page's corner, and its place on the page
  // travels beside it.
  EXPECT_EQ(at, QPoint(250, 200));
  EXPECT_EQ(image.size(), QSize(kPage.width - 250, kPage.height - 200));
}

}  // namespace
}  // namespace forms
