// The printer: one job at a time on the system's default printer, each page drawn on a canvas at
// the printer's own device resolution and sent as an image, one device pixel per canvas pixel,
// at the top-left corner of the printable area. Only the part drawn on is sent, and only that
// part takes memory.
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "forms/printer_errors.h"
#include "forms/printer_page.h"

namespace graphics {
class TCanvas;
}

namespace forms {

// The printable area of a job in device pixels, and the device's resolution.
struct PrinterPage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int dots_per_inch = 0;
};

// Where print jobs go: the system's default printer, or a stand-in in tests.
class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  // Opens a job; nothing when there is no printer to print on.
  [[nodiscard]] virtual std::optional<PrinterPage> BeginJob(const std::string& title) = 0;
  // Puts the image on the current page with its top-left corner at the given device pixel of
  // the printable area.
  virtual void DrawImage(const QImage& image, QPoint at) = 0;
  // Ends the job, which sends its page.
  virtual void EndJob() = 0;
  // Abandons the job; nothing is printed.
  virtual void AbortJob() = 0;
};

// The system's default printer through Qt's print support.
[[nodiscard]] std::unique_ptr<PrintDevice> MakeSystemPrintDevice();

class TPrinter {
 public:
  explicit TPrinter(std::unique_ptr<PrintDevice> device);
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  [[nodiscard]] const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // Begins a job with one white page. Without a printer raises EPrinter "Kein Standarddrucker
  // ausgewählt" and nothing begins. A job still open (a handler failed between BeginDoc and
  // EndDoc) is abandoned first, so that one failure does not block every later print.
  void BeginDoc();
  // Sends what was drawn on the page and ends the job.
  void EndDoc();
  // Abandons the job.
  void Abort();
  [[nodiscard]] bool Printing() const { return printing_; }
  [[nodiscard]] bool Aborted() const { return aborted_; }

  // The page canvas, in device pixels; only while printing (EPrinter otherwise). Its pixels
  // reach only as far as drawing does from the page's top-left corner.
  [[nodiscard]] graphics::TCanvas& Canvas();
  [[nodiscard]] std::int32_t PageWidth() const { return page_info_.width; }
  [[nodiscard]] std::int32_t PageHeight() const { return page_info_.height; }

 private:
  std::unique_ptr<PrintDevice> device_;
  std::string title_;
  bool printing_ = false;
  bool aborted_ = false;
  PrinterPage page_info_;
  std::optional<TPrinterPage> page_;
};

// The program's printer, on the system's default printer.
[[nodiscard]] TPrinter& Printer();

}  // namespace forms
