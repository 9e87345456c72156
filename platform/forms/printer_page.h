// The printer's page: a canvas of the printable area's size in device pixels whose pixels are
// made only as far as drawing reaches from the page's top-left corner. A 200 x 200 card printed
// at 1200 dpi takes 200 x 200 pixels, not the half gigabyte of the whole sheet.
#pragma once

#include <cstdint>
#include <memory>

#include "gdi/surface.h"
#include "graphics/canvas.h"

namespace forms {

class PrinterPageTarget;

class TPrinterPage {
 public:
  // A white page of the given size; nothing is allocated until something is drawn.
  TPrinterPage(std::int32_t width, std::int32_t height);
  ~TPrinterPage();
  TPrinterPage(const TPrinterPage&) = delete;
  TPrinterPage& operator=(const TPrinterPage&) = delete;

  [[nodiscard]] graphics::TCanvas& Canvas() { return *canvas_; }
  // What was drawn: the page's pixels from its top-left corner to the farthest right and bottom
  // edge any drawing could reach; empty when nothing was drawn. The rest of the page is white.
  [[nodiscard]] const gdi::Surface& Drawn() const;

 private:
  PrinterPageTarget* target_ = nullptr;  // owned by the canvas
  std::unique_ptr<graphics::TCanvas> canvas_;
};

}  // namespace forms
