/*
 * Carries a print job from an in-memory page to Qt's printing. TPrinter keeps the job's state and
 * refuses drawing or ending outside a job; the device behind it holds the QPrinter and its painter
 * only while a job is open. Drawing gathers on the page, and EndDoc hands the changed part to the
 * device as one image before closing the job.
 */
#include "forms/printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "forms/clipboard_mime.h"

namespace forms {
namespace {

class SystemPrintDevice final : public PrintDevice {
 public:
  std::optional<PrinterPage> BeginJob(const std::string& title) override {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return std::nullopt;
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer_->setDocName(QString::fromStdString(title));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
      Reset();
      throw EPrinter(texts::kPrinterFailed);
    }
    const int dpi = printer_->resolution();
    const QRect area = printer_->pageLayout().paintRectPixels(dpi);
    return PrinterPage{area.width(), area.height(), dpi};
  }

  void DrawImage(const QImage& image, QPoint at) override {
    // The painter's origin is the printable area's corner and its unit the device pixel.
    if (painter_) painter_->drawImage(at, image);
  }

  void EndJob() override {
    if (painter_) painter_->end();
    Reset();
  }

  void AbortJob() override {
    // Aborting comes first, since ending the painter on a live job would finish it and let it
    // print.
    if (printer_) printer_->abort();
    if (painter_ && painter_->isActive()) painter_->end();
    Reset();
  }

 private:
  void Reset() {
    // The painter goes before the printer it paints on.
    painter_.reset();
    printer_.reset();
  }

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace

std::unique_ptr<PrintDevice> MakeSystemPrintDevice() {
  return std::make_unique<SystemPrintDevice>();
}

TPrinter::TPrinter(std::unique_ptr<PrintDevice> device) : device_(std::move(device)) {}

TPrinter::~TPrinter() {
  if (printing_) device_->AbortJob();
}

void TPrinter::BeginDoc() {
  if (printing_) Abort();
  // On failure printing_ stays false, so a later EndDoc or Canvas raises.
  std::optional<PrinterPage> page = device_->BeginJob(title_);
  if (!page) throw EPrinter(texts::kNoDefaultPrinter);
  page_info_ = *page;
  page_.reset();
  printing_ = true;
  aborted_ = false;
}

void TPrinter::EndDoc() {
  if (!printing_) throw EPrinter(texts::kNotPrinting);
  if (page_) {
    // Paper is white already: only the part drawn on goes to the printer.
    const gdi::Surface& pixels = page_->Drawn();
    // A dirty area from (10, 20) to (110, 70) is drawn with its corner at (10, 20).
    const gdi::Rect drawn = pixels.dirty().Intersect(pixels.bounds());
    if (!drawn.IsEmpty()) {
      device_->DrawImage(OpaqueImageFromSurface(pixels, drawn), QPoint(drawn.left, drawn.top));
    }
  }
  page_.reset();
  // Cleared before the device call, so an exception there leaves no job open here.
  printing_ = false;
  device_->EndJob();
}

void TPrinter::Abort() {
  if (!printing_) throw EPrinter(texts::kNotPrinting);
  page_.reset();
  printing_ = false;
  aborted_ = true;
  device_->AbortJob();
}

graphics::TCanvas& TPrinter::Canvas() {
  if (!printing_) throw EPrinter(texts::kNotPrinting);
  // Made on first use; a job that never asks for its canvas sends no image.
  if (!page_) page_.emplace(page_info_.width, page_info_.height);
  return page_->Canvas();
}

TPrinter& Printer() {
  static TPrinter printer(MakeSystemPrintDevice());
  return printer;
}

}  // namespace forms
